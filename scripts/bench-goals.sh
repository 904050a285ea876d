#!/usr/bin/env bash
# The speed goals of the benchmarks, checked: each goal's benchmark against its baseline, the ratio of
# their median wall-clock times bounded. Run it on the release preset, on a machine otherwise at rest:
#   cmake --preset release && cmake --build --preset release -j4 --target zv_bench
#   scripts/bench-goals.sh [BUILD_DIR]          (default build/release; ZV_BENCH_REPETITIONS, default 3)
# Prints a line a goal and fails when a ratio is past its bound or a benchmark reports an error. CI runs
# only the error check (scripts/bench-errors.sh): its machine is shared, so its timings are not the code's.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/release}"
bench="$build/bench/zv_bench"
[ -x "$bench" ] || { echo "bench-goals: no $bench (build the zv_bench target of that preset)" >&2; exit 2; }
repetitions="${ZV_BENCH_REPETITIONS:-3}"

# A goal a line: the benchmark, its baseline, the bound on the ratio, the goal as the benchmark states it.
# The goals of 30 ms are the handheld's frame and End Turn; here each is held as a ratio to its baseline
# (which does the same work the plain way, so the machine's speed cancels out): the ratio measured when
# the bound was set, with room for a machine's noise, so that a change that slows the path fails
# wherever it is measured. The blit's bound is its goal itself.
goals="
BM_StartUpToFirstFrame      BM_StartUpToFirstFrameBaseline      8     main to the first frame <= 30 ms on one core
BM_LoadLargestMap           BM_LoadLargestMapBaseline           3     the map opens within 30 ms
BM_SaveLargestMap/later:0   BM_SaveLargestMapBaseline/later:0   1.25  within the End Turn's 30 ms (the first save)
BM_SaveLargestMap/later:1   BM_SaveLargestMapBaseline/later:1   3.5   within the End Turn's 30 ms (a later save)
BM_FirstEndTurn             BM_FirstEndTurnBaseline             1.5   within 30 ms
BM_OpenLargestMap           BM_OpenLargestMapBaseline           2     <= 30 ms on one core
BM_PlanPath                 BM_PlanPathBaseline                 0.1   a tap's frame within 30 ms
BM_BlitKeyedOpaque/32/32    BM_BlitKeyedOpaqueBaseline/32/32    4     within 4 x memcpy of its rows
BM_BlitKeyedOpaque/320/240  BM_BlitKeyedOpaqueBaseline/320/240  4     within 4 x memcpy of its rows
"

# The benchmarks of the goals and nothing else: their families' names, anchored.
families=$(awk 'NF { split($1, a, "/"); split($2, b, "/"); print a[1]; print b[1] }' <<<"$goals" | sort -u | paste -sd'|')
json=$(mktemp)
trap 'rm -f "$json"' EXIT
scripts/bench-errors.sh --out "$json" "$bench" --benchmark_filter="^($families)(/|\$)" \
  --benchmark_repetitions="$repetitions"

# Each run's median wall-clock time in nanoseconds (its one time when it ran once), then the goals.
awk -v goals="$goals" '
  function value(line) { sub(/^[^:]*:[[:space:]]*"?/, "", line); sub(/"?,?[[:space:]]*$/, "", line); return line }
  # A run is named by its family and arguments; how it is run ("/iterations:10", "/real_time") aside.
  /^[[:space:]]*"run_name":/ {
    run = value($0); gsub(/\/(iterations|repeats|threads|min_time):[^\/]*|\/(real|manual)_time/, "", run)
    kind = ""; aggregate = ""
  }
  /^[[:space:]]*"run_type":/ { kind = value($0) }
  /^[[:space:]]*"aggregate_name":/ { aggregate = value($0) }
  /^[[:space:]]*"real_time":/ { time = value($0) + 0 }
  /^[[:space:]]*"time_unit":/ {
    unit = value($0)
    scale = unit == "s" ? 1e9 : unit == "ms" ? 1e6 : unit == "us" ? 1e3 : 1
    if (kind == "aggregate" && aggregate == "median") median[run] = time * scale
    else if (kind == "iteration" && !(run in median)) single[run] = time * scale
  }
  function ns(run) { return run in median ? median[run] : (run in single ? single[run] : -1) }
  function shown(t) { return t >= 1e6 ? sprintf("%.2f ms", t / 1e6) : t >= 1e3 ? sprintf("%.2f us", t / 1e3) : sprintf("%.0f ns", t) }
  END {
    printf "%-28s %7s %6s %11s %11s  %s\n", "goal", "ratio", "bound", "time", "baseline", "as the benchmark states it"
    n = split(goals, lines, "\n")
    for (i = 1; i <= n; ++i) {
      if (split(lines[i], f, /[[:space:]]+/) < 3) continue
      text = lines[i]; for (k = 1; k <= 3; ++k) sub(/^[^[:space:]]+[[:space:]]+/, "", text)
      t = ns(f[1]); b = ns(f[2])
      if (t < 0 || b <= 0) { printf "%-28s not measured (%s or %s missing)\n", f[1], f[1], f[2]; failed = 1; continue }
      ratio = t / b
      past = ratio > f[3] + 0
      printf "%-28s %7.2f %6.2f %11s %11s  %s%s\n", f[1], ratio, f[3], shown(t), shown(b), text, past ? "  <- PAST ITS BOUND" : ""
      if (past) failed = 1
    }
    if (failed) { print "bench-goals: a goal is missed" > "/dev/stderr"; exit 1 }
    print "bench-goals: every goal is met"
  }' "$json"
