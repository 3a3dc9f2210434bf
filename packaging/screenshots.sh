#!/usr/bin/env bash
# Takes the README's screenshots: the main window, the "BootP Parameters"
# dialog and the result box of Verify, drawn by the Qt backend under the
# offscreen platform (no display needed), into docs/screenshots/.
#
#   packaging/screenshots.sh [BUILD_DIR]     (default: build/default)
#
# The screenshot program probes 127.0.0.1 for the result box. Where it can,
# the script runs it in a network namespace of its own (unshare), with only
# its loopback: no agent of this machine answers and no port is shared, so
# the box always reads "The Unit is not Active".
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$root/build/default}" && pwd)
program=$build/packaging/screenshots/tarvelo
out=$root/docs/screenshots

cmake --build "$build" --target tarvelo_screenshots
mkdir -p "$out"
cd "$out"

export QT_QPA_PLATFORM=offscreen
if unshare --user --map-root-user --net true 2>/dev/null; then
    unshare --user --map-root-user --net \
        sh -c 'ip link set lo up && exec "$0"' "$program"
else
    echo "screenshots: no private network namespace here; probing this machine's 127.0.0.1" >&2
    "$program"
fi
ls -l "$out"
