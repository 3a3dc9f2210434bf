#!/usr/bin/env bash
# The Windows Installer package read back with msiinfo and msiextract
# (msitools), without Windows: the product's properties, the program's file
# and folder, the Start menu shortcut and its icon, the major upgrade, and
# the installed-programs entry's icon and folder.
#
#   msi-tables.sh MSI_FACTS      (msi-facts.txt beside the package)
set -uo pipefail

facts=${1:?msi-facts.txt}
fact() { sed -n "s/^$1=//p" "$facts"; }
msi=$(fact msi)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
check() {  # check WHAT ACTUAL EXPECTED
    if [[ $2 == "$3" ]]; then
        echo "msi-tables: $1: $2"
    else
        echo "msi-tables: FAILED: $1 is \"$2\", not \"$3\""
        failures=$((failures + 1))
    fi
}

# A table as tab-separated lines: the column names first, then the rows
# (msiinfo's second and third lines, the column types and the key, left out).
table() {
    msiinfo export "$msi" "$1" | tr -d '\r' | sed '2,3d'
}

# cell TABLE KEY COLUMN: COLUMN of the row whose first column is KEY.
cell() {
    table "$1" | awk -F'\t' -v key="$2" -v column="$3" '
        NR == 1 { for (i = 1; i <= NF; i++) if ($i == column) c = i; next }
        $1 == key && c { print $c; exit }'
}

# ---- The product --------------------------------------------------------------
check "ProductName" "$(cell Property ProductName Value)" "$(fact product_name)"
check "ProductVersion" "$(cell Property ProductVersion Value)" "$(fact version)"
check "Manufacturer" "$(cell Property Manufacturer Value)" "$(fact publisher)"
check "ProductCode" "$(cell Property ProductCode Value)" "$(fact product_code)"
check "UpgradeCode" "$(cell Property UpgradeCode Value)" "$(fact upgrade_code)"
check "ALLUSERS (per-machine)" "$(cell Property ALLUSERS Value)" 1
check "summary template (32-bit, U.S. English)" \
    "$(msiinfo suminfo "$msi" | sed -n 's/^Template: //p')" "Intel;1033"
# The same package from every build of the same sources: its code a
# name-based UUID (version 5) of what it is made of, never wixl's random one,
# and its summary times the build's SOURCE_DATE_EPOCH, never the clock's.
summary() { TZ=UTC LC_ALL=C msiinfo suminfo "$msi" | sed -n "s/^$1: //p"; }
epoch_text=$(TZ=UTC LC_ALL=C date -u -d "@$(fact source_date_epoch)" '+%a %b %e %H:%M:%S %Y')
check "the package code is name-based" \
    "$(summary 'Revision number (UUID)' | grep -cE '^\{[0-9A-F]{8}-[0-9A-F]{4}-5[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}\}$')" 1
check "the summary's creation time" "$(summary Created)" "$epoch_text"
check "the summary's last-save time" "$(summary 'Last saved')" "$epoch_text"

# ---- The program in ProgramFilesFolder\<product>\ -------------------------------
program_file=$(fact program_file)
file_key=$(table File | awk -F'\t' -v name="$program_file" 'NR > 1 && $3 == name { print $1 }')
check "File rows named $program_file" "$(wc -w <<<"$file_key")" 1
check "File rows in all" "$(table File | tail -n +2 | wc -l)" 1
component=$(cell File "$file_key" Component_)
directory=$(cell Component "$component" Directory_)
check "the program's component's key path" "$(cell Component "$component" KeyPath)" "$file_key"
check "the program's folder" "$(cell Directory "$directory" DefaultDir)" "$(fact product_name)"
parent=$(cell Directory "$directory" Directory_Parent)
check "the program folder's parent" "$parent" ProgramFilesFolder
check "the Program Files folder's parent" "$(cell Directory "$parent" Directory_Parent)" TARGETDIR
check "the program's size" "$(cell File "$file_key" FileSize)" "$(stat -c %s "$(fact program)")"
msiextract -C "$work/files" "$msi" >/dev/null
if cmp -s "$work/files/Program Files/$(fact product_name)/$program_file" "$(fact program)"; then
    echo "msi-tables: the packed program is the built $program_file"
else
    echo "msi-tables: FAILED: the packed program is not the built $program_file"
    failures=$((failures + 1))
fi

# ---- The Start menu shortcut and the icons --------------------------------------
shortcut=$(table Shortcut | awk -F'\t' 'NR > 1 { print $1 }')
check "Shortcut rows" "$(wc -w <<<"$shortcut")" 1
check "the shortcut's folder" "$(cell Shortcut "$shortcut" Directory_)" ProgramMenuFolder
check "the shortcut's name" "$(cell Shortcut "$shortcut" Name)" "$(fact product_name)"
check "the shortcut's target" "$(cell Shortcut "$shortcut" Target)" "[#$file_key]"
check "the shortcut's component" "$(cell Shortcut "$shortcut" Component_)" "$component"
check "the shortcut's working directory" "$(cell Shortcut "$shortcut" WkDir)" "$directory"
check "the shortcut's comment" "$(cell Shortcut "$shortcut" Description)" "$(fact description)"
icon=$(cell Property ARPPRODUCTICON Value)
check "the shortcut's icon" "$(cell Shortcut "$shortcut" Icon_)" "$icon"
if [[ -n $icon ]] && msiinfo extract "$msi" "Icon.$icon" >"$work/icon" 2>/dev/null &&
    cmp -s "$work/icon" "$(fact icon)"; then
    echo "msi-tables: ARPPRODUCTICON $icon is the program's icon file"
else
    echo "msi-tables: FAILED: ARPPRODUCTICON \"$icon\" is no Icon row holding the program's icon file"
    failures=$((failures + 1))
fi

# ---- The installed-programs entry ---------------------------------------------
check "no Modify button (ARPNOMODIFY)" "$(cell Property ARPNOMODIFY Value)" 1
check "the install location's property" "$(cell CustomAction SetInstallLocation Source)" ARPINSTALLLOCATION
check "the install location" "$(cell CustomAction SetInstallLocation Target)" "[$directory]"
sequence() { cell InstallExecuteSequence "$1" Sequence; }
location_step=$(sequence SetInstallLocation)
if ((location_step > $(sequence CostFinalize) && location_step < $(sequence InstallValidate))); then
    echo "msi-tables: the install location is set between CostFinalize and InstallValidate"
else
    echo "msi-tables: FAILED: the install location is set at step $location_step, not after CostFinalize and before InstallValidate"
    failures=$((failures + 1))
fi

# ---- The major upgrade ----------------------------------------------------------
# Upgrade rows: UpgradeCode VersionMin VersionMax Language Attributes Remove ActionProperty.
# Attributes: 2 only detects; 0x100 and 0x200 include the minimum and maximum.
upgrade_code=$(fact upgrade_code)
version=$(fact version)
rows=$(table Upgrade | tail -n +2)
check "Upgrade rows" "$(wc -l <<<"$rows")" 2
bit() { echo "int(\$5 / $1) % 2"; }  # awk: the attribute bit of value $1
older=$(awk -F'\t' -v code="$upgrade_code" -v v="$version" \
    "\$1 == code && \$2 == \"\" && \$3 == v && $(bit 2) == 0 && $(bit 512) == 0 { print \$7 }" <<<"$rows")
newer=$(awk -F'\t' -v code="$upgrade_code" -v v="$version" \
    "\$1 == code && \$2 == v && \$3 == \"\" && $(bit 2) == 1 && $(bit 256) == 0 { print \$7 }" <<<"$rows")
check "the row that finds older versions to remove" "$older" WIX_UPGRADE_DETECTED
check "the row that finds later versions" "$newer" WIX_DOWNGRADE_DETECTED
secure=$(cell Property SecureCustomProperties Value)
check "both found-product properties are secure" \
    "$(tr ';' '\n' <<<"$secure" | grep -c -x -e "$older" -e "$newer")" 2
check "a later version installed stops the install" \
    "$(cell LaunchCondition "NOT $newer" Description)" "A later version of $(fact product_name) is already installed."
remove_step=$(sequence RemoveExistingProducts)
if (($(sequence FindRelatedProducts) < remove_step && $(sequence InstallValidate) < remove_step &&
      remove_step < $(sequence InstallInitialize))); then
    echo "msi-tables: the older version is removed between InstallValidate and InstallInitialize"
else
    echo "msi-tables: FAILED: RemoveExistingProducts at step $remove_step is not between InstallValidate and InstallInitialize"
    failures=$((failures + 1))
fi

((failures == 0)) || { echo "msi-tables: $failures checks FAILED"; exit 1; }
