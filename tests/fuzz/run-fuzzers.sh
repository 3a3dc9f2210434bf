#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build/fuzz and runs each one
# for the given number of seconds, starting from its seed corpus in
# tests/fuzz/corpus/<target> (inputs it finds on the way are kept in
# build/fuzz/corpus/<target>, crashes in build/fuzz/findings/<target>/).
# Prints one line per target and fails if any target found a fault. Each
# target's line, with the date and the commit of the run, replaces that
# target's row of the latest runs in docs/reliability.md (between its
# fuzz-runs markers); the rows of targets not run stay as they were.
#
#   tests/fuzz/run-fuzzers.sh <seconds> [target ...]
#
# Targets: dotted_address hardware_address probe_answer probe_reply
# bootp_reply (all by default). probe_reply needs a private network
# namespace; where none can be made it is reported as skipped.
set -euo pipefail

if (($# < 1)) || ! [[ $1 =~ ^[0-9]+$ ]]; then
    echo "usage: $0 <seconds> [target ...]" >&2
    exit 2
fi
seconds=$1
shift
targets=("$@")
if ((${#targets[@]} == 0)); then
    targets=(dotted_address hardware_address probe_answer probe_reply bootp_reply)
fi

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# What the run is of: the commit the targets are built from, and when.
commit=$(git -C "$root" rev-parse --short HEAD 2>/dev/null || echo "no commit")
if [[ -n $(git -C "$root" status --porcelain --untracked-files=no 2>/dev/null) ]]; then
    commit="$commit with changes"
fi
when=$(date -u '+%Y-%m-%d %H:%M')
build=$root/build/fuzz
sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVELO_FUZZ=ON \
    -DCMAKE_CXX_FLAGS="$sanitizers -fsanitize=fuzzer-no-link" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$build" --target "${targets[@]/#/fuzz_}"

# Inputs longer than these carry nothing new for the target.
declare -A max_len=([dotted_address]=512 [hardware_address]=64 [probe_answer]=24 [probe_reply]=921 [bootp_reply]=19)
declare -A dict=([dotted_address]=dotted_address.dict [hardware_address]=hardware_address.dict)

failed=0
summary=()
rows_run=()
for target in "${targets[@]}"; do
    corpus=$build/corpus/$target
    findings=$build/findings/$target
    mkdir -p "$corpus" "$findings"
    options=(-max_total_time="$seconds" -max_len="${max_len[$target]:-4096}" -print_final_stats=1
             -artifact_prefix="$findings/")
    if [[ -n ${dict[$target]:-} ]]; then
        options+=(-dict="$root/tests/fuzz/${dict[$target]}")
    fi
    log=$build/findings/$target.log
    status=0
    "$build/tests/fuzz/fuzz_$target" "${options[@]}" "$corpus" "$root/tests/fuzz/corpus/$target" >"$log" 2>&1 ||
        status=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    case $status in
        0) result="no fault" ;;
        77) result="skipped: $(sed -n 's/^skipped: //p' "$log" | head -1)" ;;
        *) result="FAULT (exit $status), see $log and $findings/"; failed=1 ;;
    esac
    summary+=("$(printf '%-18s %6ss %12s runs  %s' "$target" "$seconds" "${runs:-0}" "$result")")
    rows_run+=("$(printf '%s\t%s\t%s\t%s' "$target" "$seconds" "${runs:-0}" "$result")")
done

printf '%s\n' "${summary[@]}"

# The figures into the docs, each row with the date and commit of its run.
doc=$root/docs/reliability.md
if [[ -f $doc ]] && grep -q '<!-- fuzz-runs:begin -->' "$doc"; then
    rows=$(mktemp)
    trap 'rm -f "$rows"' EXIT
    for line in "${rows_run[@]}"; do printf '%s\n' "$line"; done >"$rows"
    awk -v rows="$rows" -v when="$when" -v commit="$commit" '
        BEGIN {
            while ((getline line < rows) > 0) {
                split(line, f, "\t")
                fresh[f[1]] = sprintf("| `%s` | %s s | %s | %s | %s UTC, commit %s |", f[1], f[2], f[3], f[4], when, commit)
                order[++n] = f[1]
            }
        }
        /<!-- fuzz-runs:begin -->/ { print; inside = 1; next }
        /<!-- fuzz-runs:end -->/ {
            for (k = 1; k <= n; ++k) if (!(order[k] in done)) print fresh[order[k]]
            inside = 0
        }
        inside && /^\| `/ {
            target = $2; gsub(/[ `]/, "", target)
            if (target in fresh) { print fresh[target]; done[target] = 1; next }
        }
        { print }
    ' "$doc" >"$doc.new"
    mv "$doc.new" "$doc"
fi
exit "$failed"
