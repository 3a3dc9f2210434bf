#!/usr/bin/env bash
# The whole test suite, as the README and CI (.ci/run) run it: installs every
# group of deps/debian-packages.txt that is missing (scripts/setup.sh),
# configures the CMake preset "default" into build/default and builds
# everything, then runs every test through CTest, in parallel, once in each
# build below, in turn. Each run goes ahead whether or not the one before it
# passed; the status is non-zero when any of them failed, and the last lines
# name them. Run again, it installs nothing and rebuilds only what changed.
#
# A test without a time limit of its own fails after five minutes, ten in
# the Windows build (the test presets' timeouts), so one hang cannot hold up
# CI. After the package set-up (which needs the network), the builds and
# every CTest run happen inside one network namespace with loopback only
# (scripts/only-loopback.sh, entered once), so that no test, however it was
# added, sees any interface but loopback; each test then runs in a namespace
# of its own within it as well (the same launcher, which CTest puts in front
# of each, for `ctest` run by hand in a build tree). CTest runs as many
# tests at once as there are cores, or CTEST_PARALLEL_LEVEL when set.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

# Set-up: every package group, on the machine's network; then the rest of
# this script again, on loopback alone.
if [[ ${TARVELO_TEST_ON_LOOPBACK:-} != 1 ]]; then
    scripts/setup.sh
    export TARVELO_TEST_ON_LOOPBACK=1
    exec scripts/only-loopback.sh "$root/scripts/test.sh" "$@"
fi
unset TARVELO_TEST_ON_LOOPBACK

# The runs that failed, by name.
failed=()
run() {
    local name=$1
    shift
    echo "test: $name"
    "$@" || failed+=("$name")
}

# 1. The default build (preset "default", build/default).
default_run() {
    cmake --preset default &&
        cmake --build --preset default &&
        ctest --preset default -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}"
}
run "the default build" default_run

# 2. The same suite under AddressSanitizer, LeakSanitizer and
#    UndefinedBehaviorSanitizer (preset "asan", build/asan); also fails on
#    any sanitizer report.
run "under the sanitizers" scripts/test-sanitized.sh

# 3. The 32-bit Windows build (preset "win32", build/win32), its tests
#    under Wine, its window on a virtual display and its namespace scenarios.
run "the Windows build under Wine" scripts/test-win32.sh

if ((${#failed[@]} > 0)); then
    printf 'test: FAILED: %s\n' "${failed[@]}" >&2
    exit 1
fi
echo "test: all three runs passed"
