#!/usr/bin/env bash
# Sets up the machine and builds (scripts/setup.sh), then runs the whole test
# suite through CTest, in parallel. Exits non-zero when any test fails.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/setup.sh"
cd "$root"
# A test without a time limit of its own fails after five minutes instead of
# holding up the run.
exec ctest --preset default --output-on-failure --timeout 300 -j "$(nproc)"
