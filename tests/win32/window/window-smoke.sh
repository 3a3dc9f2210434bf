#!/usr/bin/env bash
# Smoke test of the real window: tarvelo.exe under Wine on a virtual X
# display (Xvfb). The title is "Tarvelo"; the menu opens with Alt+A; F1 opens
# the About box and Escape ends it; Admin > Configure opens "BootP
# Parameters" and Escape cancels it; Admin > Exit ends the program with exit
# code 0. Screenshots of each state go to SHOTS_DIR.
#
#   TARVELO_ABOUT_TITLE=... window-smoke.sh TARVELO_EXE BASE_PREFIX WORK_DIR SHOTS_DIR
#
# TARVELO_ABOUT_TITLE: the About box's title, as tests/support/ExpectedTexts.h
# gives it (CTest passes it).
#
# Runs itself again on a virtual X display of its own
# (tests/support/virtual-display.sh). Wine gets a prefix of its own (cloned
# from the shared one), so that its wineserver and desktop start with this
# display; both end with the test. Exit 77 (skipped) when a tool is missing.
set -euo pipefail

exe=${1:?tarvelo.exe}
base=${2:?base prefix}
work=${3:?work dir}
shots=${4:?screenshot dir}
about_title=${TARVELO_ABOUT_TITLE:?the About box title (tests/support/ExpectedTexts.h)}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
session=$here/../wine-session.sh
readonly kSkipped=77
readonly kWaitSeconds=30

if [[ ${TARVELO_SMOKE_INSIDE_XVFB:-} != 1 ]]; then
    for tool in Xvfb xdotool import convert; do
        if ! command -v "$tool" >/dev/null; then
            echo "window-smoke: skipped: $tool is not installed (see deps/debian-packages.txt)"
            exit $kSkipped
        fi
    done
    rm -rf "$shots"
    mkdir -p "$shots" "$work"
    "$session" clone "$base" "$work/prefix"
    export TARVELO_SMOKE_INSIDE_XVFB=1
    exec "$here/../../support/virtual-display.sh" "$0" "$@"
fi

export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
program_pid=
cleanup() {
    [[ -n $program_pid ]] && kill "$program_pid" 2>/dev/null || true
    wineserver -k 2>/dev/null || true
}
trap cleanup EXIT

fail() {
    echo "window-smoke: FAILED: $*" >&2
    import -window root "$shots/failure.png" 2>/dev/null || true
    exit 1
}

source "$(dirname "${BASH_SOURCE[0]}")/../wine-windows.sh"

gone() {
    local title=$1
    for ((i = 0; i < kWaitSeconds * 10; i++)); do
        xdotool search --onlyvisible --name "^${title}\$" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    return 1
}

key_to() {
    xdotool windowfocus --sync "$1" 2>/dev/null || true
    xdotool key --clearmodifiers "$2"
}

# A picture of the screen once the window system has drawn what was asked:
# taken again until two in a row are the same.
shoot() {
    local now=$work/now.ppm before=$work/before.ppm
    import -window root "$now"
    for ((i = 0; i < kWaitSeconds * 10; i++)); do
        mv "$now" "$before"
        import -window root "$now"
        cmp -s "$now" "$before" && break
    done
    convert "$now" "$shots/$1.png"
    echo "window-smoke: screenshot $shots/$1.png"
}

wine "$exe" </dev/null >"$work/program.log" 2>&1 &
program_pid=$!

frame=$(window_named Tarvelo) || fail "no window titled \"Tarvelo\" appeared"
[[ $(xdotool getwindowname "$frame") == Tarvelo ]] || fail "title is not \"Tarvelo\""
# The banner is painted: pure blue pixels (0x00FF0000 as a COLORREF), once
# the window is drawn.
for ((tries = 0; tries < kWaitSeconds; tries++)); do
    shoot main
    blue=$(convert "$shots/main.png" -fill black +opaque "#0000FF" -fill white -opaque "#0000FF" \
        -format "%[fx:int(mean*w*h+0.5)]" info:)
    ((blue > 0)) && break
done
((blue > 0)) || fail "no blue banner in the main window"
echo "window-smoke: title \"Tarvelo\", banner of $blue blue pixels"

key_to "$frame" F1
about=$(window_named "$about_title") || fail "F1 opened no \"$about_title\" box"
shoot about
key_to "$about" Escape
gone "$about_title" || fail "Escape did not end the About box"
echo "window-smoke: F1 opened the About box, Escape ended it"

key_to "$frame" alt+a
menu_shown tarvelo.exe || fail "Alt+A showed no menu"
shoot menu
xdotool key c
params=$(window_named "BootP Parameters") || fail "Admin > Configure opened no \"BootP Parameters\" dialog"
shoot parameters
key_to "$params" Escape
gone "BootP Parameters" || fail "Escape did not cancel the parameters dialog"
echo "window-smoke: Admin > Configure opened the parameters dialog, Escape cancelled it"

key_to "$frame" alt+a
menu_shown tarvelo.exe || fail "Alt+A showed no menu before Exit"
xdotool key x
status=0
wait "$program_pid" || status=$?
program_pid=
[[ $status == 0 ]] || fail "Admin > Exit gave exit code $status, not 0"
echo "window-smoke: Admin > Exit ended the program with exit code 0"
