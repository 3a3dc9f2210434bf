#!/usr/bin/env bash
# The real program on the display given (under on-weston.sh: Qt's Wayland
# platform), with the user of process/FocusRows.cpp preloaded into it: the
# main window, the dialog, the refusal rows with real keys, F1, and Admin >
# Exit by its keys, after which the program must end with status 0. The
# program runs inside a private network namespace of its own (loopback
# only); the display is reached through its socket file.
#
#   focus-rows.sh PROGRAM USER_SCRIPT_MODULE ROWS [SCREENSHOT.png]
#
# ROWS: "all" (the focus on each edit and on Go, each with each field
# refused: the program says how many it plans) or "one" (the focus on the
# hardware address with that field refused).
#
# 77 (skipped) when no private network namespace can be made.
set -euo pipefail

program=${1:?program}
module=${2:?user script module}
rows=${3:?all or one}
shot=${4:-}

command -v xdotool >/dev/null || { echo "focus-rows: skipped: xdotool is not installed"; exit 77; }
unshare --net true 2>/dev/null || { echo "focus-rows: skipped: no private network namespace can be made here (needs root)"; exit 77; }

out=$(mktemp)
trap 'rm -f "$out"' EXIT
status=0
LD_PRELOAD=$module TARVELO_USER_SCRIPT=focus TARVELO_FOCUS_ROWS=$rows TARVELO_SCREENSHOT=$shot \
    timeout 240 unshare --net "$program" </dev/null >"$out" 2>&1 || status=$?

failed=0
fail() {
    echo "focus-rows: $*"
    failed=1
}
[[ $status == 0 ]] || fail "the program ended with status $status"
grep -q '^title=Tarvelo$' "$out" || fail "no main window \"Tarvelo\""
expected_rows=$(sed -n 's/^rows_planned=//p' "$out")
[[ -n $expected_rows && ( $rows == one || $expected_rows -gt 1 ) ]] || fail "the program planned no rows"
grep -q "^rows=$expected_rows\$" "$out" || fail "not all $expected_rows rows ran"
grep -q '^focus=done$' "$out" || fail "the script did not reach its end"
if grep -q '^fail=' "$out"; then
    fail "checks failed:"
    grep '^fail=' "$out" | sed 's/^fail=/  /'
fi
if [[ -n $shot && ! -s $shot ]]; then fail "no screenshot in $shot"; fi
if [[ $failed != 0 ]]; then
    echo "--- the program's output:"
    cat "$out"
    exit 1
fi
echo "focus-rows: $expected_rows row(s), the main window, the dialog, the boxes, F1 and Exit: as expected"
