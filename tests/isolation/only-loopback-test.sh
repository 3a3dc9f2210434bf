#!/usr/bin/env bash
# The check that every test runs with no network but loopback, made from
# inside a test as any other runs (through scripts/only-loopback.sh), and
# sending nothing: a route lookup asks the kernel only.
#
#   only-loopback-test.sh <cmake> <ctest> <build dir> <launcher>
#
# - the launcher says it made the private network (TARVELO_ONLY_LOOPBACK);
#   where it could not, the check is skipped with its reason (exit 77);
# - no interface but loopback exists;
# - the kernel has no route to the limited broadcast nor to any address off
#   the machine (documentation addresses, which no network uses);
# - every test of the build tree, the discovered cases too, has the launcher
#   in front of its command (EveryTestLaunched.cmake).
set -uo pipefail

if (($# != 4)); then
    echo "usage: only-loopback-test.sh <cmake> <ctest> <build dir> <launcher>" >&2
    exit 2
fi
cmake=$1 ctest=$2 build=$3 launcher=$4
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

if [[ ${TARVELO_ONLY_LOOPBACK:-} != 1 ]]; then
    if [[ -n ${TARVELO_NO_ISOLATION:-} ]]; then
        echo "skipped: $TARVELO_NO_ISOLATION"
        exit 77
    fi
    echo "FAILED: this test did not run through $launcher" >&2
    exit 1
fi

failures=0
fail() {
    echo "FAILED: $*" >&2
    failures=$((failures + 1))
}

links=$(ip -o link show) || fail "ip link show: $links"
others=$(grep -v ': lo:' <<<"$links")
[[ -z $others ]] || fail "interfaces besides loopback: $others"
grep -q ': lo:.*[<,]UP[,>]' <<<"$links" || fail "loopback is not up: $links"

# Route lookups only; nothing is sent.
for address in 255.255.255.255 192.0.2.1 198.51.100.1 203.0.113.1 2001:db8::1; do
    if route=$(ip route get "$address" 2>&1); then
        fail "the kernel has a route to $address: $route"
    else
        echo "no route to $address: $route"
    fi
done
# Loopback itself works.
route=$(ip route get 127.0.0.1 2>&1) || fail "no route to 127.0.0.1: $route"

"$cmake" -DCTEST="$ctest" -DBUILD_DIR="$build" -DLAUNCHER="$launcher" \
    -P "$here/EveryTestLaunched.cmake" || fail "a test runs without the launcher (above)"

((failures == 0)) || exit 1
echo "only loopback: checked"
