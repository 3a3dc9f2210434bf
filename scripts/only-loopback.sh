#!/usr/bin/env bash
# Runs one test with no network but loopback: the launcher in front of every
# CTest row (tarvelo_add_test and tarvelo_test_suite, cmake/TestSuite.cmake),
# so that no test, however wrong, can send to this machine's own networks,
# whether the suite is run by scripts/test.sh or by `ctest` in a build tree.
# scripts/test.sh also runs its builds and CTest runs through it once, as a
# whole, so that a row added without it sees loopback alone all the same.
#
#   scripts/only-loopback.sh COMMAND [ARG...]
#
# The command runs in a network namespace of its own whose only interface is
# loopback, brought up; the filesystem, the user and everything else are the
# caller's. As root that is a plain new network namespace (`ip netns add`
# still works inside, for the tests that make their own networks). Otherwise
# it is a new user namespace, in which the launcher is root just long enough
# to bring loopback up, and a second one inside it that maps the caller's own
# user and group back, so the test runs as whoever started it.
#
# The command sees TARVELO_ONLY_LOOPBACK=1. Where no namespace can be made
# (no root and no user namespaces), the command runs on the machine's
# network with TARVELO_NO_ISOLATION set to the reason instead: the tests that
# broadcast then skip with that reason (tests/support/Namespace.cpp), as does
# the check of the isolation itself (tests/isolation).
set -euo pipefail

if (($# == 0)); then
    echo "usage: only-loopback.sh COMMAND [ARG...]" >&2
    exit 2
fi

self=$(readlink -f "${BASH_SOURCE[0]}")

# Inside the new namespace: loopback up, nothing else there, then the test
# (as the caller's own user again, when a user namespace was needed).
if [[ $1 == --inside ]]; then
    shift
    as=()
    if [[ $1 == --as ]]; then
        as=(unshare --user "--map-user=$2" "--map-group=$3" --)
        shift 3
    fi
    ip link set lo up
    # Not a pipe into grep -q: under pipefail, ip cut off by grep's early
    # exit would make a second interface look like none.
    links=$(ip -o link show)
    if grep -qv ': lo:' <<<"$links"; then
        echo "only-loopback: an interface besides loopback is visible; refusing to run the test" >&2
        exit 1
    fi
    export TARVELO_ONLY_LOOPBACK=1
    unset TARVELO_NO_ISOLATION
    exec "${as[@]}" "$@"
fi

reasons=()
if [[ $(id -u) -eq 0 ]]; then
    if why=$(unshare --net -- true 2>&1); then
        exec unshare --net -- "$self" --inside "$@"
    fi
    reasons+=("unshare --net: ${why:-failed}")
fi
if why=$(unshare --user --map-root-user --net -- true 2>&1); then
    exec unshare --user --map-root-user --net -- "$self" --inside --as "$(id -u)" "$(id -g)" "$@"
fi
reasons+=("unshare --user --map-root-user --net: ${why:-failed}")

joined=$(printf '%s; ' "${reasons[@]}")
reason="no private network namespace can be made here (${joined%; })"
echo "only-loopback: $reason; the test runs on this machine's network, and those that broadcast skip" >&2
export TARVELO_NO_ISOLATION=$reason
unset TARVELO_ONLY_LOOPBACK
exec "$@"
