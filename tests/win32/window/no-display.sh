#!/usr/bin/env bash
# tarvelo.exe where no window can be made (Wine without a display): one line
# on standard error naming the program and the cause, nothing on standard
# output, exit status 1.
#
#   no-display.sh TARVELO_EXE      (Wine's environment from CTest)
set -uo pipefail

exe=${1:?tarvelo.exe}
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT

env -u DISPLAY -u WAYLAND_DISPLAY wine "$exe" </dev/null >"$out" 2>"$err"
status=$?
tr -d '\r' <"$err" >"$err.lf" && mv "$err.lf" "$err"

failed=0
if [[ $status != 1 ]]; then
    echo "no-display: exit status $status, not 1"
    failed=1
fi
if [[ $(wc -l <"$err") != 1 ]] || ! grep -q '^tarvelo: cannot open a display: ' "$err"; then
    echo "no-display: standard error is not the one line \"tarvelo: cannot open a display: ...\":"
    cat "$err"
    failed=1
fi
if [[ -s $out ]]; then
    echo "no-display: something on standard output:"
    cat "$out"
    failed=1
fi
((failed == 0)) && echo "no-display: $(cat "$err")"
exit $failed
