#!/usr/bin/env bash
# Runs a command with a Wine prefix of its own, cloned from the shared one,
# on a virtual X display of its own (tests/support/virtual-display.sh), so
# that its wineserver and desktop start with this display; both end with the
# command.
#
#   wine-on-display.sh BASE_PREFIX WORK_DIR COMMAND [ARGS...]
#   wine-on-display.sh BASE_PREFIX WORK_DIR wine PROGRAM.exe [ARGS...]
#
# WORK_DIR is made afresh; the prefix is WORK_DIR/prefix. The command runs
# with Wine quiet, without Wine's Gecko and Mono installers and without its
# menu builder, which would copy Start menu shortcuts into this machine's
# own desktop menus (the XDG folders point into WORK_DIR besides). The
# command's exit status is the script's; 77 (skipped) when Xvfb is missing.
set -euo pipefail

base=${1:?base prefix}
work=${2:?work dir}
shift 2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

if [[ ${TARVELO_WINE_ON_DISPLAY:-} != 1 ]]; then
    if ! command -v Xvfb >/dev/null; then
        echo "wine-on-display: skipped: Xvfb is not installed (see deps/debian-packages.txt)"
        exit 77
    fi
    rm -rf "$work"
    mkdir -p "$work"
    "$here/wine-session.sh" clone "$base" "$work/prefix"
    export TARVELO_WINE_ON_DISPLAY=1
    exec "$here/../support/virtual-display.sh" "$0" "$base" "$work" "$@"
fi

export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export XDG_DATA_HOME=$work/xdg-data XDG_CONFIG_HOME=$work/xdg-config
trap 'wineserver -k 2>/dev/null || true' EXIT
status=0
"$@" </dev/null || status=$?
exit $status
