#!/usr/bin/env bash
# Builds the Release tree build/bench and runs every benchmark: the packet
# writers and parsers, start-up beside the Qt floor, (as root) command
# latency inside private network namespaces, and, where Wine, the mingw-w64
# cross compiler and Xvfb are installed, the Windows program's start-up
# under Wine beside the least Win32 program (from the Windows tree
# build/win32, the program as its installer package ships it). Prints one
# table, figure | Tarvelo | peer | ratio, with the machine's core count and
# the commit, and writes it into docs/benchmarks.md.
#
#   bench/run-all.sh [--runs N]     N: start-up runs of each program, and
#                                   pairs of starts under Wine (40)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build/bench"
runs=40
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
commit=$(git -C "$root" rev-parse --short HEAD 2>/dev/null || echo "no commit")
if [[ -n $(git -C "$root" status --porcelain --untracked-files=no 2>/dev/null) ]]; then
  commit="$commit with changes"
fi
printf 'machine\t%s cores (%s), %s\n' "$cores" "${model:-unknown processor}" "$(uname -sr)" >>"$records"
printf 'run\t%s UTC, commit %s\n' "$(date -u '+%Y-%m-%d %H:%M')" "$commit" >>"$records"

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

# The Windows program: tarvelo.exe as the package holds it, taken out of the
# package, beside the least Win32 program of the same tree.
windows_tools=(wine Xvfb i686-w64-mingw32-g++-posix msiextract)
missing=""
for tool in "${windows_tools[@]}"; do
  command -v "$tool" >/dev/null || missing="$missing $tool"
done
if [[ -n $missing ]]; then
  printf 'note\tWindows start-up under Wine not run: not installed:%s\n' "$missing" >>"$records"
else
  (cd "$root" && cmake --preset win32 >/dev/null &&
     cmake --build --preset win32 --target tarvelo_msi tarvelo_bench_least_win32)
  win32="$root/build/win32"
  msi=$(sed -n 's/^msi=//p' "$win32/packaging/windows/msi-facts.txt")
  shipped="$build/wine/shipped"
  rm -rf "$shipped" && mkdir -p "$shipped"
  msiextract -C "$shipped" "$msi" >/dev/null
  program=$(find "$shipped" -name tarvelo.exe | head -n 1)
  run "Windows start-up under Wine" "$root/bench/wine/run.sh" "$bin/tarvelo_bench_wine_startup" "$build/wine" \
    "$program" "$win32/bench/win32/least-win32-program.exe" --runs "$runs"
fi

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
