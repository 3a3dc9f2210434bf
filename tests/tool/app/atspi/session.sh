#!/usr/bin/env bash
# The program read through AT-SPI, as a screen reader reads it: a private
# session bus at a socket path of its own, the accessibility bus that
# at-spi2-core's launcher starts on it (with its registry), the program
# inside a private network namespace of its own (loopback only: nothing a
# row does can reach a network; the buses and the display are reached
# through socket files), and the user of user_at_screen_reader.py, who ends
# it with Admin > Exit. The program must then end with status 0.
#
#   session.sh PROGRAM [DRIVER ARGS...]
#
# Needs a display ($DISPLAY, or $WAYLAND_DISPLAY with QT_QPA_PLATFORM=wayland
# set by the caller). 77 (skipped) when a tool is missing or no private
# network namespace can be made.
set -euo pipefail

program=${1:?program}
shift
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
launcher=/usr/libexec/at-spi-bus-launcher

skip() {
    echo "atspi: skipped: $*"
    exit 77
}
for tool in dbus-daemon xdotool unshare; do
    command -v "$tool" >/dev/null || skip "$tool is not installed (see deps/debian-packages.txt)"
done
[[ -x $launcher ]] || skip "at-spi2-core is not installed (no $launcher)"
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || skip "python3-pyatspi is not installed"
# Root makes a network namespace without a user namespace, whose mapped
# identity the buses would not accept.
unshare --net true 2>/dev/null || skip "no private network namespace can be made here (needs root)"

# $work, $pids and their clean-up at the end.
source "$(dirname "${BASH_SOURCE[0]}")/../../../support/background.sh"

export XDG_RUNTIME_DIR=$work/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
cat >"$work/session.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=$XDG_RUNTIME_DIR/bus</listen>
  <standard_session_servicedirs/>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
dbus-daemon --config-file="$work/session.conf" --nofork --print-address=3 3>"$work/bus" 2>"$work/dbus.log" &
pids+=($!)
for _ in $(seq 600); do [[ -s $work/bus ]] && break; sleep 0.05; done
[[ -s $work/bus ]] || { echo "atspi: the session bus did not start" >&2; cat "$work/dbus.log" >&2; exit 1; }
export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus")
unset AT_SPI_BUS_ADDRESS

"$launcher" --launch-immediately --a11y=1 >"$work/launcher.log" 2>&1 &
pids+=($!)

# Qt's bridge on whatever the desktop settings say.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
unshare --net "$program" </dev/null >"$work/program.log" 2>&1 &
program_pid=$!
pids+=($program_pid)

status=0
/usr/bin/python3 "$here/user_at_screen_reader.py" "$@" || status=$?

# Admin > Exit ends the program with 0.
for _ in $(seq 600); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.05; done
if kill -0 "$program_pid" 2>/dev/null; then
    echo "atspi: the program did not end after Admin > Exit" >&2
    status=1
else
    program_status=0
    wait "$program_pid" || program_status=$?
    if [[ $program_status != 0 ]]; then
        echo "atspi: the program ended with status $program_status" >&2
        status=1
    fi
fi
if [[ $status != 0 ]]; then
    echo "--- the program's output:" >&2
    cat "$work/program.log" >&2
fi
exit $status
