#!/usr/bin/env bash
# The whole test suite, as the README and CI (.ci/run) run it: sets up the
# machine and the default build (scripts/setup.sh), then runs every test
# through CTest, in parallel, once in each build below, in turn. Stops with a
# non-zero status at the first run that fails.
#
# A test without a time limit of its own fails after five minutes (the test
# presets' timeout), so one hang cannot hold up CI.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

# Set-up: the packages of deps/debian-packages.txt, the default build.
scripts/setup.sh

# 1. The default build (preset "default", build/default).
echo "test: the default build"
ctest --preset default -j "$(nproc)"

# 2. The same suite under AddressSanitizer, LeakSanitizer and
#    UndefinedBehaviorSanitizer (preset "asan", build/asan); also fails on
#    any sanitizer report.
echo "test: under the sanitizers"
scripts/test-sanitized.sh

# 3. The 32-bit Windows build (preset "win32", build/win32), its tests
#    under Wine, its window on Xvfb and its namespace scenarios.
echo "test: the Windows build under Wine"
scripts/test-win32.sh
