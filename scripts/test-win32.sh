#!/usr/bin/env bash
# The Windows build's tests: configures and builds the 32-bit Windows tree
# (CMake preset "win32": mingw-w64 cross compiler, build/win32), then runs its
# CTest suite, whose programs run under Wine (one shared prefix and
# wineserver for the run), the window smoke test under Xvfb and the
# namespace scenarios. Exits non-zero when any test fails. The packages come
# from deps/debian-packages.txt: its "windows" group, and googletest, xvfb
# and xdotool of the others (scripts/setup.sh, given no group, installs all).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
cmake --preset win32
cmake --build --preset win32
exec ctest --preset win32 -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}"
