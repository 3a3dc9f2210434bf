#!/usr/bin/env bash
# Builds the Release tree build/bench and runs every benchmark: the packet
# writers and parsers, start-up beside the Qt floor, and (as root) command
# latency inside private network namespaces. Prints one table, figure |
# Tarvelo | peer | ratio, with the machine's core count, and writes it into
# docs/benchmarks.md.
#
#   bench/run-all.sh [--runs N]     N: start-up runs of each program (30)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build/bench"
runs=30
while [[ $# -gt 0 ]]; do
  case "$1" in
    --runs) runs="$2"; shift 2 ;;
    *) echo "usage: $0 [--runs N]" >&2; exit 2 ;;
  esac
done

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target tarvelo_bench_all

bin="$build/bench"
records=$(mktemp)
trap 'rm -f "$records"' EXIT

cores=$(nproc)
model=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)
printf 'machine\t%s cores (%s), %s\n' "$cores" "${model:-unknown processor}" "$(uname -sr)" >>"$records"

run() {  # name, then the program and its arguments
  local name="$1"; shift
  if [[ ! -x "$1" ]]; then
    printf 'note\t%s not run: %s was not built\n' "$name" "$(basename "$1")" >>"$records"
    return
  fi
  echo "== $name" >&2
  local status=0
  "$@" >>"$records" || status=$?
  if (( status != 0 )); then
    printf 'note\t%s failed (exit status %s)\n' "$name" "$status" >>"$records"
  fi
}

run "packet writers and parsers" "$bin/tarvelo_bench_micro" --rows \
  --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
run "start-up" "$bin/tarvelo_bench_startup" --runs "$runs"
run "command latency" "$bin/tarvelo_bench_latency"

table=$(awk -f "$root/bench/print-table.awk" "$records")
echo
echo "$table"

# The latest table goes between the markers of docs/benchmarks.md.
section="$root/docs/benchmarks.md"
if [[ -f "$section" ]] && grep -q '<!-- bench-table:begin -->' "$section"; then
  {
    sed '/<!-- bench-table:begin -->/q' "$section"
    echo "$table"
    sed -n '/<!-- bench-table:end -->/,$p' "$section"
  } >"$section.new"
  mv "$section.new" "$section"
fi
