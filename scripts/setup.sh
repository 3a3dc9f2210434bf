#!/usr/bin/env bash
# Installs the Debian 12 packages of deps/debian-packages.txt that are
# missing, for the groups named on the command line (every group when none
# is named), in one apt-get run with no questions asked; through sudo only
# when something is missing and we are not root. Safe to run again: it
# installs nothing that is there already.
#
#   scripts/setup.sh [GROUP...]     e.g. "program" (what scripts/start.sh needs)
#   scripts/setup.sh --list [GROUP...]   prints the groups' package names, installs nothing
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
packages_file=$root/deps/debian-packages.txt

list_only=false
if [[ ${1-} == --list ]]; then
    list_only=true
    shift
fi
wanted=("$@")

# The names of the wanted groups: a "[group]" line opens a group, then the
# first word of each line up to the next one; comments and blank lines drop.
group_names=$(sed -e 's/#.*//' "$packages_file" | awk '
    $1 ~ /^\[.*\]$/ { group = substr($1, 2, length($1) - 2); print "group", group; next }
    NF { print "package", group, $1 }')
mapfile -t known_groups < <(awk '$1 == "group" { print $2 }' <<<"$group_names")
if ((${#wanted[@]} == 0)); then
    wanted=("${known_groups[@]}")
fi
for group in "${wanted[@]}"; do
    # Here-strings, not pipes, into grep -q: under pipefail a writer that
    # grep's early exit cuts off would fail the test.
    if ! grep -qxF -- "$group" <<<"$(printf '%s\n' "${known_groups[@]}")"; then
        echo "setup: no group \"$group\" in deps/debian-packages.txt (groups: ${known_groups[*]})" >&2
        exit 2
    fi
done
mapfile -t packages < <(awk -v wanted=" ${wanted[*]} " \
    '$1 == "package" && index(wanted, " " $2 " ") { print $3 }' <<<"$group_names")

if $list_only; then
    printf '%s\n' "${packages[@]}"
    exit 0
fi

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
    # A package whose triggers another install has set off (a manual page
    # or desktop entry installed beside it just now) is installed all the same.
    if [[ $status != installed && $status != triggers-pending && $status != triggers-awaited ]]; then
        missing+=("$package")
    fi
done
if ((${#missing[@]} == 0)); then
    exit 0
fi

as_root=()
if ((EUID != 0)); then
    as_root=(sudo)
fi

# A name with an architecture (wine32:i386, of the Windows build) needs that
# architecture enabled first. Only such a name ever adds one.
for foreign in $(printf '%s\n' "${missing[@]}" | sed -n 's/^[^:]*:\(.*\)$/\1/p' | sort -u); do
    if ! grep -qxF "$foreign" <<<"$(dpkg --print-foreign-architectures)"; then
        echo "setup: enabling the $foreign architecture for the packages named with :$foreign"
        "${as_root[@]}" dpkg --add-architecture "$foreign"
    fi
done

echo "setup: installing ${missing[*]}"
# tshark's package asks whether non-root users may capture; answer "no"
# beforehand so that the install never stops for a question.
if grep -qx tshark <<<"$(printf '%s\n' "${missing[@]}")"; then
    echo "wireshark-common wireshark-common/install-setuid boolean false" \
        | "${as_root[@]}" debconf-set-selections
fi
apt_env=(env DEBIAN_FRONTEND=noninteractive)
"${as_root[@]}" "${apt_env[@]}" apt-get update </dev/null
"${as_root[@]}" "${apt_env[@]}" apt-get install -y --no-install-recommends \
    -o Dpkg::Options::=--force-confdef -o Dpkg::Options::=--force-confold \
    "${missing[@]}" </dev/null
