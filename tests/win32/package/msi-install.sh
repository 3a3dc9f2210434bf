#!/usr/bin/env bash
# The Windows Installer package under Wine, in a prefix of the test's own,
# as an administrator deploys it: a silent install puts the program in the
# Program Files folder and the shortcut in the Start menu's Programs folder,
# with an entry in the installed-programs list; the installed program starts
# on a virtual display (Xvfb), shows its window and ends with Admin > Exit
# and exit code 0; a package of a later version replaces it (one entry, the
# new version) and the older package then refuses to install; a silent
# uninstall leaves no file, shortcut or registry key of it.
#
#   msi-install.sh MSI_FACTS LATER_MSI_FACTS SHOW_SHORTCUT_EXE WORK_DIR
#
# Run by ../wine-on-display.sh, in a Wine prefix of its own on a virtual
# display. The installed program is only started and closed: nothing is
# sent. Exit 77 (skipped) when xdotool is missing.
set -euo pipefail

facts=${1:?msi-facts.txt}
later_facts=${2:?msi-facts.txt of the later version}
show_shortcut=${3:?show-shortcut.exe}
work=${4:?work dir}
readonly kSkipped=77
readonly kWaitSeconds=30
readonly kFrameTitle=Tarvelo  # the main window's title (the string table)
readonly kUninstallKey='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
readonly kProductsKey='HKLM\Software\Classes\Installer\Products'
# ERROR_INSTALL_FAILURE (1603), as a Unix exit status keeps it: its low byte.
readonly kInstallFailedStatus=$((1603 % 256))

if ! command -v xdotool >/dev/null; then
    echo "msi-install: skipped: xdotool is not installed (see deps/debian-packages.txt)"
    exit $kSkipped
fi
[[ -n ${WINEPREFIX:-} ]] || { echo "msi-install: run me through wine-on-display.sh" >&2; exit 2; }
program_pid=
trap '[[ -n $program_pid ]] && kill "$program_pid" 2>/dev/null || true' EXIT

fail() {
    echo "msi-install: FAILED: $*" >&2
    exit 1
}
say() { echo "msi-install: $*"; }

fact() { sed -n "s/^$1=//p" "$2"; }
product_name=$(fact product_name "$facts")
program_file=$(fact program_file "$facts")
program=$(fact program "$facts")
icon=$(fact icon "$facts")
description=$(fact description "$facts")

unix_path() { winepath -u "$1" 2>/dev/null; }
windows_path() { winepath -w "$1" 2>/dev/null; }
# What Windows Installer resolved a property to, from its verbose log.
installer_property() {
    tr -d '\r' <"$1" | sed -n "s/^Property(S): $2 = //p" | tail -1
}
reg_lines() { wine reg query "$@" 2>/dev/null | tr -d '\r' || true; }
# reg_value KEY NAME: the data of value NAME.
reg_value() {
    reg_lines "$1" /v "$2" | awk -v name="$2" '$1 == name { sub(/^[ \t]*[^ \t]+[ \t]+REG_[A-Z_]+[ \t]*/, ""); print }'
}
# The installed-programs entries that carry the product's name.
entries_named() {
    reg_lines "$kUninstallKey" /s | awk -v name="$product_name" '
        /^HKEY_/ { key = $0 }
        $1 == "DisplayName" && $2 == "REG_SZ" { sub(/^[ \t]*DisplayName[ \t]+REG_SZ[ \t]*/, ""); if ($0 == name) print key }'
}
same_file() { cmp -s "$1" "$2"; }
lower() { tr '[:upper:]' '[:lower:]' <<<"$1"; }

# msiexec, silent, with a verbose log; its exit status.
msiexec_quiet() {
    local log=$1
    shift
    local status=0
    wine msiexec "$@" /qn /l*v "$(windows_path "$log")" </dev/null >/dev/null 2>&1 || status=$?
    echo $status
}

installer_dir=$(unix_path 'C:\windows\Installer')
mkdir -p "$installer_dir"
ls -A "$installer_dir" >"$work/installer-cache-before"

# ---- Silent install ---------------------------------------------------------------
msi=$(fact msi "$facts")
status=$(msiexec_quiet "$work/install.log" /i "$(windows_path "$msi")")
[[ $status == 0 ]] || fail "msiexec /i $(basename "$msi") /qn exited with $status (log: $work/install.log)"
say "msiexec /i $(basename "$msi") /qn: exit status 0"

program_files=$(installer_property "$work/install.log" ProgramFilesFolder)
programs_menu=$(installer_property "$work/install.log" ProgramMenuFolder)
install_dir=$(installer_property "$work/install.log" INSTALLDIR)
[[ -n $program_files && -n $programs_menu ]] || fail "the installer's log names no ProgramFilesFolder or ProgramMenuFolder"
[[ $(lower "$install_dir") == "$(lower "${program_files}${product_name}\\")" ]] ||
    fail "the program's folder is $install_dir, not ${program_files}${product_name}\\"
installed=${install_dir}${program_file}
same_file "$(unix_path "$installed")" "$program" || fail "$installed is not the built $program_file"
say "the program: $installed (ProgramFilesFolder is $program_files)"

shortcut=${programs_menu}${product_name}.lnk
[[ -f $(unix_path "$shortcut") ]] || fail "no shortcut $shortcut"
# Windows puts a per-machine install's shortcuts in the all-users Start menu;
# Wine's installer keeps ProgramMenuFolder at the user's own one.
say "the shortcut: $shortcut"
wine "$show_shortcut" "$shortcut" </dev/null 2>/dev/null | tr -d '\r' >"$work/shortcut.txt" ||
    fail "show-shortcut could not read $shortcut"
link() { sed -n "s/^$1=//p" "$work/shortcut.txt"; }
link_workdir=$(link workdir)
[[ $(lower "$(link target)") == "$(lower "$installed")" ]] || fail "the shortcut's target is $(link target), not $installed"
[[ $(lower "${link_workdir%\\}") == "$(lower "${install_dir%\\}")" ]] || fail "the shortcut's working directory is $(link workdir)"
[[ $(link description) == "$description" ]] || fail "the shortcut's comment is \"$(link description)\""
[[ -n $(link icon) ]] && same_file "$(unix_path "$(link icon)")" "$icon" ||
    fail "the shortcut's icon $(link icon) is not the program's icon"
say "the shortcut starts $(link target) in $(link workdir), with the icon $(link icon)"

# ---- The installed-programs entry ------------------------------------------------
product_code=$(fact product_code "$facts")
version=$(fact version "$facts")
entry="$kUninstallKey\\$product_code"
[[ $(entries_named) == "HKEY_LOCAL_MACHINE${entry#HKLM}" ]] ||
    fail "the entries named $product_name are not the one $entry: $(entries_named)"
check_entry() {  # check_entry KEY NAME EXPECTED
    local value
    value=$(reg_value "$1" "$2")
    [[ $value == "$3" ]] || fail "$1 $2 is \"$value\", not \"$3\""
}
check_entry "$entry" DisplayName "$product_name"
check_entry "$entry" DisplayVersion "$version"
check_entry "$entry" Publisher "$(fact publisher "$facts")"
check_entry "$entry" InstallLocation "$install_dir"
check_entry "$entry" UninstallString "MsiExec.exe /X$product_code"
product_icon=$(reg_lines "$kProductsKey" /s | awk '$1 == "ProductIcon" { sub(/^[ \t]*ProductIcon[ \t]+REG_SZ[ \t]*/, ""); print }' |
    grep -F "$product_code" || true)
[[ -n $product_icon ]] && same_file "$(unix_path "$product_icon")" "$icon" ||
    fail "the installed product's icon \"$product_icon\" is not the program's icon"
say "reg query $entry: $product_name $version, publisher $(reg_value "$entry" Publisher), icon $product_icon"

# ---- The installed program on the display --------------------------------------------
source "$(dirname "${BASH_SOURCE[0]}")/../wine-windows.sh"
(cd "$(unix_path "$install_dir")" && exec wine "$installed" </dev/null >"$work/program.log" 2>&1) &
program_pid=$!
frame=$(window_named "$kFrameTitle") || fail "the installed program showed no window titled \"$kFrameTitle\""
say "the installed program shows its window \"$kFrameTitle\""
xdotool windowfocus --sync "$frame" 2>/dev/null || true
xdotool key --clearmodifiers alt+a
menu_shown "$program_file" || fail "Alt+A showed no menu in the installed program"
xdotool key x
status=0
wait "$program_pid" || status=$?
program_pid=
[[ $status == 0 ]] || fail "Admin > Exit ended the installed program with exit code $status, not 0"
say "Admin > Exit ended the installed program with exit code 0"

# ---- A later version replaces it -------------------------------------------------
later_msi=$(fact msi "$later_facts")
later_code=$(fact product_code "$later_facts")
later_version=$(fact version "$later_facts")
status=$(msiexec_quiet "$work/upgrade.log" /i "$(windows_path "$later_msi")")
[[ $status == 0 ]] || fail "msiexec /i $(basename "$later_msi") /qn exited with $status (log: $work/upgrade.log)"
later_entry="$kUninstallKey\\$later_code"
[[ $(entries_named) == "HKEY_LOCAL_MACHINE${later_entry#HKLM}" ]] ||
    fail "after the upgrade the entries named $product_name are not the one $later_entry: $(entries_named)"
check_entry "$later_entry" DisplayVersion "$later_version"
same_file "$(unix_path "$installed")" "$program" || fail "after the upgrade $installed is not the program"
[[ -f $(unix_path "$shortcut") ]] || fail "after the upgrade no shortcut $shortcut"
[[ ! -e $(unix_path "C:\\windows\\Installer\\$product_code") ]] ||
    fail "after the upgrade the replaced version's icon folder is still there"
say "msiexec /i $(basename "$later_msi") /qn replaced $version: one entry, $later_code, version $later_version"

status=$(msiexec_quiet "$work/downgrade.log" /i "$(windows_path "$msi")")
[[ $status == "$kInstallFailedStatus" ]] ||
    fail "the older package, over the later one, exited with $status, not $kInstallFailedStatus (1603)"
[[ $(installer_property "$work/downgrade.log" WIX_DOWNGRADE_DETECTED) == "$later_code" ]] ||
    fail "the older package's installer did not find the later version as the one that refuses it"
[[ $(entries_named) == "HKEY_LOCAL_MACHINE${later_entry#HKLM}" ]] || fail "the refused older package changed the entries"
say "the older package refuses to install over the later one (1603, WIX_DOWNGRADE_DETECTED = $later_code)"

# The lines of the registry, as the server writes it to the prefix's files
# once it ends, that name the product: its name, its codes, and the codes in
# the installer's packed form (each of the first three groups reversed, then
# each pair of hexadecimal digits swapped).
packed() {
    local hex=${1//[\{\}-]/} out="" i
    out=$(rev <<<"${hex:0:8}")$(rev <<<"${hex:8:4}")$(rev <<<"${hex:12:4}")
    for ((i = 16; i < 32; i += 2)); do out+=${hex:i+1:1}${hex:i:1}; done
    echo "$out"
}
registry_mentions() {
    local patterns=("$product_name") code reg pattern
    for code in "$product_code" "$later_code" "$(fact upgrade_code "$facts")"; do
        patterns+=("${code//[\{\}]/}" "$(packed "$code")")
    done
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    for reg in system.reg user.reg userdef.reg; do
        for pattern in "${patterns[@]}"; do
            grep -a -i -F "$pattern" "$WINEPREFIX/$reg" | sed "s|^|$reg: |" || true
        done
    done
}
assert_registry_clean() {
    local found
    found=$(registry_mentions)
    [[ -z $found ]] || fail "the uninstall left in the registry: $(head -5 <<<"$found")"
}

# The registry check below sees the installed product (so that its finding
# nothing after the uninstall means something).
[[ -n $(registry_mentions) ]] || fail "the registry files name no installed $product_name"

# ---- Silent uninstall leaves nothing ---------------------------------------------------
status=$(msiexec_quiet "$work/uninstall.log" /x "$(windows_path "$later_msi")")
[[ $status == 0 ]] || fail "msiexec /x $(basename "$later_msi") /qn exited with $status (log: $work/uninstall.log)"
[[ ! -e $(unix_path "$install_dir") ]] || fail "the uninstall left $install_dir"
[[ ! -e $(unix_path "$shortcut") ]] || fail "the uninstall left $shortcut"
[[ -z $(entries_named) ]] || fail "the uninstall left the entry $(entries_named)"
ls -A "$installer_dir" >"$work/installer-cache-after"
cmp -s "$work/installer-cache-before" "$work/installer-cache-after" ||
    fail "the uninstall left in C:\\windows\\Installer: $(comm -13 "$work/installer-cache-before" "$work/installer-cache-after" | tr '\n' ' ')"
leftovers=$(find "$WINEPREFIX/drive_c" -iname "*${product_name}*" 2>/dev/null || true)
[[ -z $leftovers ]] || fail "the uninstall left files: $leftovers"

say "msiexec /x $(basename "$later_msi") /qn left no file or shortcut of $product_name"
assert_registry_clean
say "msiexec /x $(basename "$later_msi") /qn left no registry key or value of $product_name"
