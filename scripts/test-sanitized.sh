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

# What a sanitized program run as an ordinary user (some tests do) reads and
# writes must be in reach of every user, which a checkout in root's home is
# not: the reports, in a folder writable by every user as /tmp is, and a copy
# of the LeakSanitizer suppressions, which the program reads as it ends (the
# preset's own suppressions option names the source tree's, and the one given
# here comes after it). After the run the reports are also kept in
# build/asan/sanitizer-reports.
shared=$(mktemp -d /tmp/tarvelo-sanitized.XXXXXX)
trap 'rm -rf "$shared"' EXIT
chmod 0755 "$shared"
reports=$shared/reports
mkdir -m 1777 "$reports"
install -m 0644 tests/reliability/lsan.supp "$shared/lsan.supp"
kept=$root/build/asan/sanitizer-reports
rm -rf "$kept"
report_option="log_path=$reports/report"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}$report_option"
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$shared/lsan.supp:$report_option"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}$report_option"

output=$root/build/asan/sanitized-tests.xml
status=0
ctest --preset asan -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}" --output-junit "$output" \
    --test-output-size-passed 100000000 --test-output-size-failed 100000000 || status=$?

mkdir -p "$(dirname "$kept")"
cp -r "$reports" "$kept"
shopt -s nullglob
found=("$kept"/report*)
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
