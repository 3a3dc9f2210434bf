#!/usr/bin/env bash
# debian/control's Build-Depends against deps/debian-packages.txt, the one
# list of package names:
#
#  1. The names the list marks "Build-Depends:" (and "Build-Depends
#     <!nocheck>:", for the build-time tests alone) are the Build-Depends,
#     each with the same build profile (debhelper-compat stands for
#     debhelper, which provides it); no other name is there.
#  2. The names it marks "build-essential:" are not in Build-Depends, and
#     Debian's build-essential package brings each of them (where dpkg knows
#     build-essential).
#  3. The list names build-essential itself (dpkg-buildpackage refuses to
#     build without it), and every package the autopkgtests need
#     (debian/tests/control's Depends, besides the package itself and its
#     Build-Depends).
#
#   BuildDependsTest.sh SOURCE_DIR
set -uo pipefail

source_dir=$1
list=$source_dir/deps/debian-packages.txt
control=$source_dir/debian/control
tests_control=$source_dir/debian/tests/control

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# "name profile" lines of the list's marks ("-" for no profile), and the
# build-essential names.
marked=$(sed -n 's/^\([^#[:space:]]\+\)[[:space:]]\+#[[:space:]]*Build-Depends\( <[^>]*>\)\?:.*/\1 \2/p' "$list" |
    awk '{ print $1, ($2 == "" ? "-" : $2 " " $3) }' | sed 's/ $//' | sort)
essential=$(sed -n 's/^\([^#[:space:]]\+\)[[:space:]]\+#[[:space:]]*build-essential:.*/\1/p' "$list" | sort)
[[ -n $marked ]] || fail "deps/debian-packages.txt marks no name Build-Depends"

# The value of field $2 in the first paragraph of control file $1, one
# item a line.
field_items() {
    awk -v field="$2" '
        /^$/ { exit }
        /^[^ \t]/ { inside = (index($0, field ":") == 1); if (inside) print substr($0, length(field) + 2); next }
        inside { print }' "$1" | tr ',' '\n' | sed 's/^[[:space:]]*//; s/[[:space:]]*$//' | sed '/^$/d'
}

# "name profile" lines of Build-Depends: the version dropped, the profile kept.
declared=$(field_items "$control" Build-Depends | while read -r item; do
    [[ $item == *"|"* ]] && { echo "ALTERNATIVE $item"; continue; }
    name=${item%% *}
    [[ $name == debhelper-compat ]] && name=debhelper
    profile=$(grep -o '<[^>]*>' <<<"$item" | tr '\n' ' ' | sed 's/ $//')
    echo "$name ${profile:--}"
done | sort)
if grep -q '^ALTERNATIVE' <<<"$declared"; then
    fail "Build-Depends holds alternatives, which the list cannot mark: $(grep '^ALTERNATIVE' <<<"$declared")"
fi

# 1. The same names with the same profiles.
only_marked=$(comm -23 <(echo "$marked") <(echo "$declared"))
only_declared=$(comm -13 <(echo "$marked") <(echo "$declared"))
[[ -z $only_marked ]] || fail "marked Build-Depends in deps/debian-packages.txt but not so in debian/control:"$'\n'"$only_marked"
[[ -z $only_declared ]] || fail "in debian/control's Build-Depends but not so marked in deps/debian-packages.txt:"$'\n'"$only_declared"

# 2. build-essential: left out of Build-Depends, brought by build-essential.
for name in $essential; do
    if awk '{ print $1 }' <<<"$declared" | grep -qxF "$name"; then
        fail "$name is build-essential and does not belong in Build-Depends"
    fi
done
status=$(dpkg-query --show --showformat='${db:Status-Status}' build-essential 2>/dev/null || true)
if [[ $status == installed ]]; then
    brings=$(dpkg-query --show --showformat='${Depends}' build-essential)
    for name in $essential; do
        tr ',|' '\n\n' <<<"$brings" | sed 's/^[[:space:]]*//; s/[ (].*//' | grep -qxF "$name" ||
            fail "$name is marked build-essential, but build-essential does not depend on it ($brings)"
    done
else
    echo "note: build-essential is not installed: the build-essential marks are not checked against it"
fi

# 3. What the autopkgtests need is in the list.
listed=$(sed -e 's/#.*//' "$list" | awk 'NF && $1 !~ /^\[/ { sub(/:.*/, "", $1); print $1 }' | sort -u)
needed=$(grep '^Depends:' "$tests_control" | sed 's/^Depends://' | tr ',' '\n' |
    sed 's/^[[:space:]]*//; s/[ (<].*//' | grep -v '^@' | sed '/^$/d' | sort -u)
grep -qxF build-essential <<<"$listed" ||
    fail "deps/debian-packages.txt does not list build-essential, without which dpkg-buildpackage builds nothing"
missing=$(comm -23 <(echo "$needed") <(echo "$listed"))
[[ -z $missing ]] || fail "the autopkgtests need packages that deps/debian-packages.txt does not list: $missing"

if ((failures > 0)); then
    echo "$failures failures" >&2
    exit 1
fi
echo "Build-Depends: $(awk '{ print $1 ($2 == "-" ? "" : " " $2) }' <<<"$declared" | paste -sd, | sed 's/,/, /g')"
echo "the Build-Depends and the list agree"
