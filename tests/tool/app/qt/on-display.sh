#!/usr/bin/env bash
# Runs a program on a virtual X display of its own
# (tests/support/virtual-display.sh), bare or under a window manager, with
# Qt on its X11 platform; the display and the window manager end with the
# run.
#
#   on-display.sh [--wm openbox] PROGRAM [ARGS...]
#
# The program's exit status is the script's; 77 (skipped) when Xvfb or the
# window manager is not installed.
set -euo pipefail

wm=""
if [[ ${1:-} == --wm ]]; then
    wm=${2:?window manager}
    shift 2
fi
support=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../../support" && pwd)

if [[ ${TARVELO_QT_ON_DISPLAY:-} != 1 ]]; then
    for tool in xprop $wm; do
        if ! command -v "$tool" >/dev/null; then
            echo "on-display: skipped: $tool is not installed (see deps/debian-packages.txt)"
            exit 77
        fi
    done
    export TARVELO_QT_ON_DISPLAY=1
    exec "$support/virtual-display.sh" "$0" ${wm:+--wm "$wm"} "$@"
fi
unset TARVELO_QT_ON_DISPLAY
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb

if [[ -n $wm ]]; then
    # $work, $pids and their clean-up at the end.
    source "$support/background.sh"
    "$wm" >"$work/wm.log" 2>&1 &
    pids+=($!)
    # Ready once it names itself on the root window.
    for _ in $(seq 600); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.05
    done
    if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
        echo "on-display: $wm did not start" >&2
        cat "$work/wm.log" >&2
        exit 1
    fi
fi

status=0
"$@" </dev/null || status=$?
exit $status
