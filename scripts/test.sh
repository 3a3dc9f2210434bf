#!/usr/bin/env bash
# Sets up the machine and builds (scripts/setup.sh), then runs the whole test
# suite through CTest, in parallel. Exits non-zero when any test fails.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/setup.sh"
cd "$root"
exec ctest --preset default --output-on-failure -j "$(nproc)"
