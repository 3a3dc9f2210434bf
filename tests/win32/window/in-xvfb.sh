#!/usr/bin/env bash
# Runs a Windows program under Wine on a virtual X display (Xvfb), with a
# Wine prefix of its own cloned from the shared one, so that its wineserver
# and desktop start with this display; both end with the run.
#
#   in-xvfb.sh BASE_PREFIX WORK_DIR PROGRAM.exe [ARGS...]
#
# The program's exit status is the script's; 77 (skipped) when Xvfb is missing.
set -euo pipefail

base=${1:?base prefix}
work=${2:?work dir}
shift 2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

if [[ ${TARVELO_INSIDE_XVFB:-} != 1 ]]; then
    if ! command -v xvfb-run >/dev/null; then
        echo "in-xvfb: skipped: xvfb-run is not installed (see deps/debian-packages.txt)"
        exit 77
    fi
    mkdir -p "$work"
    "$here/../wine-session.sh" clone "$base" "$work/prefix"
    export TARVELO_INSIDE_XVFB=1
    exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$base" "$work" "$@"
fi

export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
trap 'wineserver -k 2>/dev/null || true' EXIT
status=0
wine "$@" </dev/null || status=$?
exit $status
