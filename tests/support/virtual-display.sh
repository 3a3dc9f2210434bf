#!/usr/bin/env bash
# A virtual X display (Xvfb) of the caller's own: the one way every test and
# benchmark that needs a display starts it (the Qt window tests, the
# installed program's tests, the Windows program under Wine, its start-up
# benchmark).
#
#   virtual-display.sh COMMAND [ARGS...]
#       runs COMMAND with DISPLAY naming a new display; the display ends
#       with the command, whose exit status is the script's
#   virtual-display.sh --server [XVFB OPTION...]
#       becomes the display server itself: it writes the display's number
#       and a newline on its standard output once it accepts clients, and
#       runs until it is ended
#
# 77 (skipped) when Xvfb is not installed.
#
# Its number is the first free one (-displayfd). Its socket file goes in a
# /tmp/.X11-unix of its own, and its compiled keymap
# (/var/lib/xkb/server-<number>.xkm) in a /var/lib/xkb of its own, both in a
# private mount namespace: a server started at the same time in another
# network namespace finds the same number free (the abstract socket that
# holds it there is not seen here), and the two would otherwise meet at the
# same files: clients reaching the other server through the socket file, or
# a keymap overwritten while it is read ("Failed to compile keymap"). The
# socket folder is made first where no X server has made it yet (the mount
# needs it), and the one mounted there has the mode X servers expect: writable
# by all, sticky. Where no mount namespace can be made (no root), the shared
# folders are used, as Xvfb makes them.
set -euo pipefail

if [[ ${TARVELO_DISPLAY_FOLDERS:-} != own ]] && unshare --mount true 2>/dev/null; then
    mkdir -p /tmp/.X11-unix
    exec env TARVELO_DISPLAY_FOLDERS=own unshare --mount --propagation private "$0" "$@"
fi
if [[ ${TARVELO_DISPLAY_FOLDERS:-} == own ]]; then
    unset TARVELO_DISPLAY_FOLDERS
    mount -t tmpfs -o mode=1777 tarvelo-x11 /tmp/.X11-unix
    if [[ -d /var/lib/xkb ]]; then
        mount -t tmpfs -o mode=0755 tarvelo-xkb /var/lib/xkb
    fi
fi

if ! command -v Xvfb >/dev/null; then
    echo "virtual-display: skipped: Xvfb is not installed (see deps/debian-packages.txt)"
    exit 77
fi
options=(-nolisten tcp -screen 0 1024x768x24)

if [[ ${1:-} == --server ]]; then
    shift
    exec Xvfb -displayfd 1 "${options[@]}" "$@"
fi
(($# > 0)) || { echo "usage: virtual-display.sh COMMAND [ARGS...] | --server [XVFB OPTION...]" >&2; exit 2; }

# $work, $pids and their clean-up at the end.
source "$(dirname "${BASH_SOURCE[0]}")/background.sh"

Xvfb -displayfd 3 "${options[@]}" 3>"$work/display" 2>"$work/xvfb.log" &
server=$!
pids+=("$server")
# Ready once the number is written whole; given up when the server ends
# first, or after a minute.
number=
for _ in $(seq 1200); do
    if [[ -s $work/display && $(tail -c1 "$work/display") == "" ]]; then
        number=$(head -n1 "$work/display")
        break
    fi
    kill -0 "$server" 2>/dev/null || break
    sleep 0.05
done
if [[ -z $number ]]; then
    echo "virtual-display: Xvfb did not start" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi
export DISPLAY=:$number

status=0
"$@" || status=$?
exit $status
