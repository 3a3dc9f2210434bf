#!/usr/bin/env bash
# The whole test suite, as the README and CI (.ci/run) run it: installs every
# group of deps/debian-packages.txt that is missing (scripts/setup.sh),
# configures the CMake preset "default" into build/default and builds
# everything, then runs every test through CTest, in parallel, once in each
# build below, in turn. Stops with a non-zero status at the first run that
# fails. Run again, it installs nothing and rebuilds only what changed.
#
# A test without a time limit of its own fails after five minutes (the test
# presets' timeout), so one hang cannot hold up CI. Every test runs in a
# network namespace of its own with loopback only (scripts/only-loopback.sh,
# the launcher CTest puts in front of each). CTest runs as many tests at once
# as there are cores, or CTEST_PARALLEL_LEVEL when set.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

# Set-up: every package group, the whole default build.
scripts/setup.sh
cmake --preset default
cmake --build --preset default

# 1. The default build (preset "default", build/default).
echo "test: the default build"
ctest --preset default -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}"

# 2. The same suite under AddressSanitizer, LeakSanitizer and
#    UndefinedBehaviorSanitizer (preset "asan", build/asan); also fails on
#    any sanitizer report.
echo "test: under the sanitizers"
scripts/test-sanitized.sh

# 3. The 32-bit Windows build (preset "win32", build/win32), its tests
#    under Wine, its window on Xvfb and its namespace scenarios.
echo "test: the Windows build under Wine"
scripts/test-win32.sh
