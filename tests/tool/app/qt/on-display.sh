#!/usr/bin/env bash
# Runs a program on a virtual X display of its own (Xvfb), bare or under a
# window manager, with Qt on its X11 platform; the display and the window
# manager end with the run.
#
#   on-display.sh [--wm openbox] PROGRAM [ARGS...]
#
# The program's exit status is the script's; 77 (skipped) when Xvfb or the
# window manager is not installed.
set -euo pipefail

# The display's socket file in a directory of this run's own: a private mount
# namespace with its own /tmp/.X11-unix. A display server in another network
# namespace finds the number it wants free (its other socket is in that
# namespace's own abstract namespace) and puts its file at the same path;
# the programs that reach the display through the file, from a network
# namespace of their own, must reach this server and no other. The server
# also compiles its keymap into /var/lib/xkb/server-<number>.xkm, so servers
# with the same number started at once overwrite each other's keymap and fail
# to start ("Failed to compile keymap"): that folder is this run's own too.
# Where no mount namespace can be made (no root), the shared folders are used.
if [[ ${TARVELO_OWN_X11_DIR:-} != 1 ]] && unshare --mount true 2>/dev/null; then
    exec env TARVELO_OWN_X11_DIR=1 unshare --mount --propagation private "$0" "$@"
fi
if [[ ${TARVELO_OWN_X11_DIR:-} == 1 ]]; then
    # On a machine where no display server has run yet the folder is not
    # there to mount over: made as a display server makes it.
    [[ -d /tmp/.X11-unix ]] || install -d -m 1777 /tmp/.X11-unix
    mount -t tmpfs -o mode=1777 tarvelo-x11 /tmp/.X11-unix
    if [[ -d /var/lib/xkb ]]; then
        mount -t tmpfs -o mode=0755 tarvelo-xkb /var/lib/xkb
    fi
fi

wm=""
if [[ ${1:-} == --wm ]]; then
    wm=${2:?window manager}
    shift 2
fi
for tool in Xvfb xprop $wm; do
    if ! command -v "$tool" >/dev/null; then
        echo "on-display: skipped: $tool is not installed (see deps/debian-packages.txt)"
        exit 77
    fi
done

# $work, $pids and their clean-up at the end.
source "$(dirname "${BASH_SOURCE[0]}")/../background.sh"

# -displayfd: the server picks a free display and writes its number once it
# takes clients.
Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 600); do
    [[ $(tail -c1 "$work/display" 2>/dev/null) == "" && -s $work/display ]] && break
    sleep 0.05
done
number=$(head -n1 "$work/display")
if [[ -z $number ]]; then
    echo "on-display: Xvfb did not start" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi
export DISPLAY=:$number
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb

if [[ -n $wm ]]; then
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
