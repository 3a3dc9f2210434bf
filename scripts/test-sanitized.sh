#!/usr/bin/env bash
# Builds the whole suite under AddressSanitizer, LeakSanitizer and
# UndefinedBehaviorSanitizer (CMake preset "asan", into build/asan) and runs
# every test under them. Fails when a test fails, and when any sanitizer
# reported anything at all, also from a child process whose end no test
# looked at: AddressSanitizer and LeakSanitizer write their reports to files,
# and the output of every test is searched for UndefinedBehaviorSanitizer's
# (whose gcc runtime writes to standard error only). The options
# that make a report fatal are the preset's; extra ones may be given in
# ASAN_OPTIONS, LSAN_OPTIONS and UBSAN_OPTIONS. A test that provokes a report
# on purpose sends it elsewhere (__sanitizer_set_report_path), so that it is
# not taken for a finding.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

cmake --preset asan
cmake --build --preset asan

reports=$root/build/asan/sanitizer-reports
rm -rf "$reports"
mkdir -p "$reports"
# Writable by every user, as /tmp is: a test may run a sanitized program as
# an ordinary user, whose report must land here as well.
chmod 1777 "$reports"
report_option="log_path=$reports/report"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}$report_option"
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}$report_option"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}$report_option"

output=$root/build/asan/sanitized-tests.xml
status=0
ctest --preset asan -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}" --output-junit "$output" \
    --test-output-size-passed 100000000 --test-output-size-failed 100000000 || status=$?

shopt -s nullglob
found=("$reports"/report*)
if ((${#found[@]} > 0)); then
    echo "test-sanitized: ${#found[@]} sanitizer report(s):" >&2
    for report in "${found[@]}"; do
        echo "==== $report" >&2
        cat "$report" >&2
    done
    exit 1
fi
if grep -q -e 'runtime error:' "$output"; then
    echo "test-sanitized: UndefinedBehaviorSanitizer reports in the tests' output:" >&2
    grep -e 'runtime error:' "$output" >&2
    exit 1
fi
if ((status != 0)); then
    echo "test-sanitized: tests failed under the sanitizers" >&2
fi
exit "$status"
