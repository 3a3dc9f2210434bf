#!/usr/bin/env bash
# Sets up the machine and builds (scripts/setup.sh), then starts Tarvelo.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/setup.sh"
exec "$root/build/default/app/tarvelo"
