#!/usr/bin/env bash
# The bench programs' smoke test (CTest label "bench"): each runs once, as
# briefly as it can, and its records must make a table. Asserts no figure.
#
#   smoke.sh <print-table.awk> <packets> <startup> [<latency>]
set -euo pipefail

table="$1" packets="$2" startup="$3" latency="${4:-}"
records=$(mktemp)
trap 'rm -f "$records"' EXIT

"$packets" --rows --benchmark_min_time=0.01 >>"$records"
"$startup" --runs 1 >>"$records"
if [[ -n "$latency" ]]; then
  "$latency" --configure-runs 1 --verify-runs 1 >>"$records"
fi

awk -f "$table" "$records"
grep -q $'^row\t' "$records"
