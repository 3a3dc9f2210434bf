#!/usr/bin/env bash
# Prepares a Debian 12 machine and builds Tarvelo: installs the packages of
# deps/debian-packages.txt that are missing (one apt-get run, no questions
# asked), then configures and builds with the CMake preset "default" into
# build/default. Safe to run again: it installs nothing that is there already.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
packages_file=$root/deps/debian-packages.txt

# Package names: the first word of each line, comments and blank lines dropped.
mapfile -t packages < <(sed -e 's/#.*//' "$packages_file" | awk 'NF { print $1 }')

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
    if [[ $status != installed ]]; then
        missing+=("$package")
    fi
done

# ---- The Windows build's Wine (tests/win32): wine32 is an i386 package -------
if printf '%s\n' "${missing[@]}" | grep -q ':i386$' \
    && ! dpkg --print-foreign-architectures | grep -qx i386; then
    echo "setup: enabling the i386 architecture for wine32:i386"
    if ((EUID != 0)); then sudo dpkg --add-architecture i386; else dpkg --add-architecture i386; fi
fi
# ------------------------------------------------------------------------------

if ((${#missing[@]} > 0)); then
    echo "setup: installing ${missing[*]}"
    as_root=()
    if ((EUID != 0)); then
        as_root=(sudo)
    fi
    # tshark's package asks whether non-root users may capture; answer "no"
    # beforehand so that the install never stops for a question.
    echo "wireshark-common wireshark-common/install-setuid boolean false" \
        | "${as_root[@]}" debconf-set-selections
    apt_env=(env DEBIAN_FRONTEND=noninteractive)
    "${as_root[@]}" "${apt_env[@]}" apt-get update </dev/null
    "${as_root[@]}" "${apt_env[@]}" apt-get install -y --no-install-recommends \
        -o Dpkg::Options::=--force-confdef -o Dpkg::Options::=--force-confold \
        "${missing[@]}" </dev/null
fi

cd "$root"
cmake --preset default
cmake --build --preset default
