#!/usr/bin/env bash
# Runs a command with a Wayland compositor of its own: Weston with its X11
# backend, in a window of the X display given ($DISPLAY, a virtual one from
# qt/on-display.sh), which gives the compositor a seat (keyboard and
# pointer); keys sent to that X window with xdotool reach the Wayland
# client that has the keyboard focus. Qt runs on its Wayland platform
# (qt6-wayland). The compositor ends with the command.
#
#   on-weston.sh COMMAND [ARGS...]
#
# The command's exit status is the script's; 77 (skipped) when Weston or
# Qt's Wayland platform is not installed.
set -euo pipefail

skip() {
    echo "on-weston: skipped: $*"
    exit 77
}
command -v weston >/dev/null || skip "weston is not installed (see deps/debian-packages.txt)"
command -v xdotool >/dev/null || skip "xdotool is not installed"
[[ -n ${DISPLAY:-} ]] || skip "no X display for Weston's window"
qt_plugins=$(find /usr/lib -path '*qt6/plugins/platforms/libqwayland-generic.so' -print -quit 2>/dev/null || true)
[[ -n $qt_plugins ]] || skip "Qt's Wayland platform is not installed (qt6-wayland)"

work=$(mktemp -d)
weston_pid=""
cleanup() {
    if [[ -n $weston_pid ]]; then
        kill "$weston_pid" 2>/dev/null || true
        wait "$weston_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

export XDG_RUNTIME_DIR=$work/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
socket=wayland-tarvelo
# The size of the virtual screen, so that the compositor's window fills it.
geometry=$(xdpyinfo 2>/dev/null | awk '/dimensions:/ {print $2}' || true)
width=${geometry%x*}
height=${geometry#*x}
# No on-screen keyboard: the test types on the X keyboard, and the window
# shows without one over it.
# No key repeat either: on a busy machine a key's release can come late, and
# the key would be typed again.
cat >"$work/weston.ini" <<'INI'
[input-method]
path=/bin/true

[keyboard]
repeat-rate=0
INI
weston --config="$work/weston.ini" --backend=x11-backend.so --socket="$socket" \
    --width="${width:-1024}" --height="${height:-768}" --idle-time=0 >"$work/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 600); do [[ -S $XDG_RUNTIME_DIR/$socket ]] && break; sleep 0.05; done
if [[ ! -S $XDG_RUNTIME_DIR/$socket ]]; then
    echo "on-weston: Weston did not start" >&2
    cat "$work/weston.log" >&2
    exit 1
fi
# With no window manager the X keyboard focus follows the pointer: onto
# the compositor's window.
xdotool mousemove "$(( ${width:-1024} / 2 ))" "$(( ${height:-768} / 2 ))"

# Qt's Wayland platform sets up EGL for its window decorations: in software,
# with softpipe rather than llvmpipe, whose LLVM keeps memory that the
# driver's unloading at exit orphans (a leak report in the sanitized run
# that no suppression can name, the unloaded library having no name left).
export GALLIUM_DRIVER=softpipe
# By its full path: the command may give its programs a runtime directory
# of their own.
export WAYLAND_DISPLAY=$XDG_RUNTIME_DIR/$socket QT_QPA_PLATFORM=wayland
status=0
"$@" </dev/null || status=$?
if [[ $status != 0 && $status != 77 ]]; then
    echo "--- Weston's log:" >&2
    tail -n 30 "$work/weston.log" >&2
fi
exit $status
