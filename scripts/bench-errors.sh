#!/usr/bin/env bash
# Runs the benchmarks and fails when one of them reports an error. A benchmark that cannot do its work
# (the sample map does not load, the game does not save) says so through the benchmark library, whose main
# still returns 0; its JSON report marks the run "error_occurred", which this reads.
#   scripts/bench-errors.sh [--out FILE] ZV_BENCH [BENCHMARK ARGUMENTS...]
# The console report goes to /dev/null; the JSON report is kept in FILE when one is named.
set -euo pipefail
out=""
if [ "${1:-}" = "--out" ]; then
  out="$2"
  shift 2
fi
[ $# -ge 1 ] || { echo "usage: $0 [--out FILE] ZV_BENCH [ARGUMENTS...]" >&2; exit 2; }
bench="$1"
shift
scratch=""
if [ -z "$out" ]; then
  scratch=$(mktemp)
  out="$scratch"
fi
trap '[ -n "$scratch" ] && rm -f "$scratch"' EXIT

"$bench" "$@" --benchmark_out="$out" --benchmark_out_format=json >/dev/null

# The JSON report holds one field a line; a run's name comes before its error fields.
awk '
  /^[[:space:]]*"benchmarks":/ { listed = 1 }
  /^[[:space:]]*"name":/ { name = $0; sub(/^[^:]*:[[:space:]]*"/, "", name); sub(/",?[[:space:]]*$/, "", name); ++runs }
  /^[[:space:]]*"error_occurred":[[:space:]]*true/ { erred[name] = 1; ++errors }
  /^[[:space:]]*"error_message":/ {
    message = $0; sub(/^[^:]*:[[:space:]]*"/, "", message); sub(/",?[[:space:]]*$/, "", message)
    printf "%s: %s\n", name, message > "/dev/stderr"
  }
  END {
    if (!listed || runs == 0) { print "bench-errors: the report lists no benchmark" > "/dev/stderr"; exit 1 }
    if (errors) { printf "bench-errors: %d of %d runs reported an error\n", errors, runs > "/dev/stderr"; exit 1 }
  }' "$out"
