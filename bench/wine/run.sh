#!/usr/bin/env bash
# The Windows program's start-up under Wine beside the least Win32 program
# (tarvelo_bench_wine_startup): on a virtual X display, in a Wine prefix of
# the benchmark's own (made once, WORK_DIR/prefix, as the Windows tests make
# theirs), with one persistent wineserver and Wine's desktop up for the whole
# run, so that every start finds both warm, as a program started on Windows
# finds its desktop; the server and the display end with the run.
#
#   run.sh RUNNER WORK_DIR PROGRAM.exe LEAST.exe [RUNNER OPTIONS...]
#
# The display is one of its own (tests/support/virtual-display.sh). Prints
# the runner's records; exit status 77 when Xvfb or Wine is missing.
set -euo pipefail

runner=${1:?runner} work=${2:?work dir} tool=${3:?program} least=${4:?least Win32 program}
shift 4
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
session=$here/../../tests/win32/wine-session.sh

if [[ ${TARVELO_BENCH_INSIDE_XVFB:-} != 1 ]]; then
    for tool_name in Xvfb xdotool wine wineserver; do
        if ! command -v "$tool_name" >/dev/null; then
            echo "wine start-up: $tool_name is not installed" >&2
            exit 77
        fi
    done
    mkdir -p "$work"
    export TARVELO_BENCH_INSIDE_XVFB=1
    exec "$here/../../tests/support/virtual-display.sh" "$0" "$runner" "$work" "$tool" "$least" "$@"
fi

export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# The prefix is made once, as the tests make theirs (without a display);
# then its server and Wine's services start afresh with this display.
"$session" start "$WINEPREFIX" >&2
"$session" stop "$WINEPREFIX" >&2
wineserver -w
wineserver -p
trap 'wineserver -k 2>/dev/null || true' EXIT

# The runner sees each first paint through Wine's relay channel, which also
# traces every call into Wine's DLLs unless told which: only one call, which
# both programs make once a paint, so that what the channel costs is the
# same small cost for both.
wine reg add 'HKCU\Software\Wine\Debug' /v RelayInclude /t REG_SZ /d user32.EndPaint /f >/dev/null 2>&1

# Wine ends its desktop process (explorer) about a second after the last
# program that uses the desktop; a console waiting on its input holds the
# desktop until this script ends. The desktop process itself starts with the
# first window: here, with an unmeasured start of the least Win32 program,
# so that it writes nothing into any measured start's output.
exec 3> >(wine cmd >/dev/null 2>&1)
wine "$least" </dev/null >/dev/null 2>&1 &
warm=$!
timeout 120 xdotool search --sync --onlyvisible --name '^Tarvelo$' >/dev/null
kill "$warm" 2>/dev/null || true
wait "$warm" 2>/dev/null || true

"$runner" --tool "$tool" --floor "$least" "$@"
