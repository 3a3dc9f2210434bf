#!/usr/bin/env bash
# Builds the shipped files of one commit twice, in two fresh trees that differ
# in everything a build machine may leak, and holds them byte for byte
# against each other:
#
#   tree          directory                       user           umask  locale, zone     host name
#   first         <tmp>/first/tarvelo             the caller     0022   C, UTC           the machine's
#   second        <tmp>/second-build/a/b/src      another user   0077   C.UTF-8, +13:45  another (UTS namespace)
#
# and the second starts after the first has ended (another time). "Another
# user" is uid 65534 (nobody) when run as root, else root inside a user
# namespace. The outputs: the program and the port helper of the default
# preset, the Debian package (dpkg-buildpackage -b, beside each tree), and,
# where the mingw-w64 cross compiler is
# installed, tarvelo.exe, its debug file and the Windows Installer package of
# the win32 preset (without it that half is skipped, saying why). A file that
# differs is named, and shown by diffoscope where it is installed; a package
# is taken apart to name the member and file that differ.
#
#   rebuild-twice.sh SOURCE_DIR [JOBS]
#
# The sources are the commit checked out in SOURCE_DIR with the working
# tree's changes on top (a git checkout: each tree is a clone sharing its
# objects, so both take SOURCE_DATE_EPOCH from the same last commit), or a
# plain copy of SOURCE_DIR (a source archive: both use the release date).
# Exit status 0 when every output is identical, 1 when one differs or a
# build fails, 77 when nothing can be built (skipped).
set -euo pipefail

readonly kSkip=77
readonly kOtherUid=65534
readonly kOtherHost=second-build-host.invalid
readonly kOtherZone=XST-13:45

if [[ $# -lt 1 ]]; then
  echo "usage: rebuild-twice.sh SOURCE_DIR [JOBS]" >&2
  exit 2
fi
source_dir=$(cd "$1" && pwd)
jobs=${2:-2}

for tool in cmake ninja dpkg-buildpackage dh dpkg-deb cmp tar; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed (scripts/setup.sh)"
    exit $kSkip
  fi
done

windows=1
windows_missing=""
for tool in i686-w64-mingw32-g++-posix i686-w64-mingw32-windres wixl; do
  if ! command -v "$tool" >/dev/null; then
    windows=0
    windows_missing+=" $tool"
  fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/tarvelo-reproducible.XXXXXX")
trap 'rm -rf "$work"' EXIT
chmod 0755 "$work"
first=$work/first/tarvelo
second_tree=$work/second-build/a/b/src
mkdir -p "$(dirname "$first")" "$(dirname "$second_tree")"

# ---- The sources, twice ---------------------------------------------------------

# copy_sources DEST UMASK: the sources into DEST, made under UMASK.
copy_sources() {
  local dest=$1 mask=$2
  (
    umask "$mask"
    if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
      local commit
      commit=$(git -C "$source_dir" rev-parse HEAD)
      git clone -q --shared --no-checkout "$source_dir" "$dest"
      git -C "$dest" update-ref --no-deref HEAD "$commit"
      git -C "$dest" read-tree HEAD
      # The working tree as it is: committed files, changed ones, new ones
      # not ignored (deleted ones are left out).
      (cd "$source_dir" && git ls-files -z --cached --others --exclude-standard |
        tar --null --no-recursion --ignore-failed-read -cf - -T - 2>/dev/null) |
        tar --no-same-permissions --no-same-owner -xf - -C "$dest"
    else
      mkdir -p "$dest"
      (cd "$source_dir" && tar --exclude=./build --exclude=./.cache -cf - .) |
        tar --no-same-permissions --no-same-owner -xf - -C "$dest"
    fi
  )
}

copy_sources "$first" 0022
copy_sources "$second_tree" 0077

# ---- The two builds -------------------------------------------------------------

# The build in one tree: the default preset without the tests (the program,
# the helper, the desktop files), the Debian package as an archive builds it
# (dpkg-buildpackage -b, without the build-time tests, into the tree's
# parent), and the win32 preset's program and installer. build.sh TREE UMASK
cat >"$work/build.sh" <<'BUILD'
set -e
cd "$1"
umask "$2"
log() { echo "$1 failed; the end of its log:"; tail -40 "$2"; exit 1; }
cmake --preset default -DBUILD_TESTING=OFF >build-default.log 2>&1 || log "configuring the default preset" build-default.log
cmake --build build/default -j "$JOBS" >>build-default.log 2>&1 || log "building the default preset" build-default.log
env DEB_BUILD_OPTIONS="nocheck parallel=$JOBS" dpkg-buildpackage -b -us -uc -Pnocheck >build-package.log 2>&1 ||
  log "dpkg-buildpackage -b" build-package.log
if [ "$WINDOWS" = 1 ]; then
  cmake --preset win32 -DBUILD_TESTING=OFF >build-win32.log 2>&1 || log "configuring the win32 preset" build-win32.log
  cmake --build build/win32 -j "$JOBS" >>build-win32.log 2>&1 || log "building the win32 preset" build-win32.log
fi
echo "built in $(pwd) by uid $(id -u) on host $(hostname), umask $(umask), LC_ALL=$LC_ALL, TZ=$TZ, ended $(date -u +%H:%M:%S) UTC"
BUILD
chmod 0644 "$work/build.sh"

common=(JOBS="$jobs" WINDOWS="$windows" PATH="$PATH")
first_env=("${common[@]}" HOME="$work/first" LC_ALL=C LANG=C TZ=UTC)
second_env=("${common[@]}" HOME="$work/second-build" LC_ALL=C.UTF-8 LANG=C.UTF-8 TZ="$kOtherZone")
# Runs the rest of its arguments with the host name its first names.
renamed_host=(sh -c 'hostname "$0" && exec "$@"' "$kOtherHost")

echo "== first build"
env -i "${first_env[@]}" sh "$work/build.sh" "$first" 0022 || { echo "FAILED: the first build"; exit 1; }

echo "== second build"
if [[ $(id -u) -eq 0 ]]; then
  chown -R "$kOtherUid:$kOtherUid" "$work/second-build"
  as_other=(setpriv --reuid="$kOtherUid" --regid="$kOtherUid" --clear-groups)
  if unshare --uts true 2>/dev/null; then
    second=(unshare --uts "${renamed_host[@]}" "${as_other[@]}")
  else
    echo "note: no UTS namespace can be made here: the second build keeps the host name"
    second=("${as_other[@]}")
  fi
elif unshare --user --map-root-user --uts true 2>/dev/null; then
  second=(unshare --user --map-root-user --uts "${renamed_host[@]}")
else
  echo "note: no user namespace can be made here: the second build runs as the same user on the same host"
  second=()
fi
"${second[@]}" env -i "${second_env[@]}" sh "$work/build.sh" "$second_tree" 0077 ||
  { echo "FAILED: the second build"; exit 1; }

# ---- The outputs, side by side --------------------------------------------------

outputs=(build/default/app/tarvelo)
# The helper where the build put it (its build tree's record of it).
helper=$(sed -n 's/^built=//p' "$first/build/default/port-helper.txt")
outputs+=("${helper#"$first"/}")
# The package beside the tree, where dpkg-buildpackage leaves it (not its
# debug symbols' package).
for deb in "$first"/../tarvelo_*.deb; do outputs+=("../${deb##*/}"); done
if [[ $windows == 1 ]]; then
  outputs+=(build/win32/app/tarvelo.exe build/win32/app/tarvelo.exe.debug)
  for msi in "$first"/build/win32/packaging/windows/*.msi; do outputs+=("${msi#"$first"/}"); done
else
  echo "skipped: the Windows half (tarvelo.exe, its debug file, the .msi):${windows_missing} not installed (scripts/setup.sh windows)"
fi

# section_at FILE OFFSET: the section of an ELF or PE file that holds the
# byte at OFFSET, as objdump names them.
section_at() {
  local dump=objdump
  case $1 in *.exe | *.exe.debug) command -v i686-w64-mingw32-objdump >/dev/null && dump=i686-w64-mingw32-objdump ;; esac
  local index name size vma lma offset rest flags lfanew
  case $1 in
    *.exe | *.exe.debug)
      # The PE header's TimeDateStamp: 8 bytes after "PE\0\0", whose offset is at 60.
      lfanew=$(od -An -tu4 -j60 -N4 "$1" | tr -d ' ')
      if (($2 >= lfanew + 8 && $2 < lfanew + 12)); then
        echo "the PE header's TimeDateStamp"
        return
      fi ;;
  esac
  while read -r index name size vma lma offset rest; do
    [[ $index =~ ^[0-9]+$ && $offset =~ ^[0-9a-f]+$ ]] || continue
    read -r flags  # the section's flags: only those with CONTENTS fill the file
    [[ $flags == *CONTENTS* ]] || continue
    if (($2 >= 16#$offset && $2 < 16#$offset + 16#$size)); then
      echo "section $name"
      return
    fi
  done < <("$dump" -h "$1" 2>/dev/null)
  echo "the headers or between sections"
}

# explain A B: how two differing files differ.
explain() {
  local a=$1 b=$2
  local first count
  first=$(cmp "$a" "$b" | sed -n 's/.* differ: byte \([0-9]*\),.*/\1/p' || true)
  count=$(cmp -l "$a" "$b" 2>/dev/null | wc -l || true)
  if [[ -n $first ]]; then
    echo "    first difference at byte $((first - 1)) (0x$(printf %x $((first - 1)))), $count bytes differ in all (sizes $(stat -c %s "$a") and $(stat -c %s "$b"))"
  else
    cmp "$a" "$b" | sed 's/^/    /' || true
  fi
  case $a in
    */tarvelo | */bind-udp-port | *.exe | *.exe.debug)
      [[ -n $first ]] && echo "    in $(section_at "$a" $((first - 1)))" ;;
  esac
  case $a in
    *.deb)
      local x=$work/explain-a y=$work/explain-b
      rm -rf "$x" "$y" && mkdir -p "$x" "$y"
      (cd "$x" && ar x "$a") && (cd "$y" && ar x "$b")
      # The members' headers (order, modes, owners, times), then their contents.
      diff <(ar tv "$a") <(ar tv "$b") | sed 's/^/    members: /' || true
      for member in $(ar t "$a"); do
        cmp -s "$x/$member" "$y/$member" && continue
        echo "    member $member differs"
        case $member in
          *.tar*)
            diff <(tar --full-time -tvf "$x/$member") <(tar --full-time -tvf "$y/$member") | sed 's/^/      /' || true
            mkdir -p "$x/$member.d" "$y/$member.d"
            tar -xf "$x/$member" -C "$x/$member.d" && tar -xf "$y/$member" -C "$y/$member.d"
            diff -rq "$x/$member.d" "$y/$member.d" | sed 's/^/      /' || true ;;
        esac
      done ;;
  esac
  if command -v diffoscope >/dev/null; then
    diffoscope --text - "$a" "$b" | head -200 | sed 's/^/    /' || true
  else
    echo "    (diffoscope is not installed: install it to see the difference in detail)"
  fi
}

differ=0
for output in "${outputs[@]}"; do
  a=$first/$output b=$second_tree/$output
  if [[ ! -f $a || ! -f $b ]]; then
    echo "MISSING: $output"
    differ=1
  elif cmp -s "$a" "$b"; then
    echo "identical: $output  $(sha256sum <"$a" | cut -c1-16)"
  else
    echo "DIFFERS: $output"
    explain "$a" "$b"
    differ=1
  fi
done
if [[ $differ != 0 ]]; then
  echo "FAILED: the two builds differ"
  exit 1
fi
echo "the two builds are identical"
