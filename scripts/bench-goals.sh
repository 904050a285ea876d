#!/usr/bin/env bash
# The speed goals of the benchmarks, checked. Each goal is written once, beside its benchmark
# (bench/BenchGoal.h), and stated in the benchmark's own output: the counters goal_ratio (the bound on the
# ratio of its median wall time to its baseline's) and goal_pages (the bound on its median fresh pages an
# iteration, the counter "faults"), its words in the label. This asks zv_bench for the goals' names
# (--zv_goals), runs those benchmarks and their baselines with repetitions in a random interleaving (a
# burst of load on the machine falls on both sides of a ratio alike), and reads every bound back from
# the report. A goal is held against the medians over the repetitions, so one noisy repetition does not
# decide it. Run it on the release preset, on a machine otherwise at rest:
#   cmake --preset release && cmake --build --preset release -j4 --target zv_bench
#   scripts/bench-goals.sh [BUILD_DIR]          (default build/release; ZV_BENCH_REPETITIONS, default 9)
# Prints a line a goal and fails when a median is past its bound, a goal's benchmark or baseline is not
# measured or a benchmark reports an error. CI runs only the error check (scripts/bench-errors.sh): its
# machine is shared, so its timings are not the code's.
# ZV_BENCH may name another executable that answers as zv_bench does (the script's own test uses one).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/release}"
bench="${ZV_BENCH:-$build/bench/zv_bench}"
[ -x "$bench" ] || { echo "bench-goals: no $bench (build the zv_bench target of that preset)" >&2; exit 2; }
repetitions="${ZV_BENCH_REPETITIONS:-9}"

goals=$("$bench" --zv_goals)
[ -n "$goals" ] || { echo "bench-goals: $bench states no goal" >&2; exit 1; }

# The benchmarks of the goals and their baselines and nothing else: their families' names, anchored.
families=$(awk '{ split($1, a, "/"); print a[1]; print a[1] "Baseline" }' <<<"$goals" | sort -u | paste -sd'|')
json=$(mktemp)
trap 'rm -f "$json"' EXIT
scripts/bench-errors.sh --out "$json" "$bench" --benchmark_filter="^($families)(/|\$)" \
  --benchmark_repetitions="$repetitions" --benchmark_enable_random_interleaving=true

# Every repetition's wall time (in nanoseconds) and fresh pages, a run at a time; the bounds as the run
# reported them; then each goal against the medians.
awk -v goals="$goals" '
  function value(line) { sub(/^[^:]*:[[:space:]]*"?/, "", line); sub(/"?,?[[:space:]]*$/, "", line); return line }
  function median(list, count,    sorted, i, j, t) {
    for (i = 1; i <= count; ++i) sorted[i] = list[i]
    for (i = 2; i <= count; ++i)
      for (j = i; j > 1 && sorted[j - 1] > sorted[j]; --j) { t = sorted[j]; sorted[j] = sorted[j - 1]; sorted[j - 1] = t }
    return count % 2 ? sorted[(count + 1) / 2] : (sorted[count / 2] + sorted[count / 2 + 1]) / 2
  }
  function shown(t) { return t >= 1e6 ? sprintf("%.2f ms", t / 1e6) : t >= 1e3 ? sprintf("%.2f us", t / 1e3) : sprintf("%.0f ns", t) }
  /^[[:space:]]*"benchmarks":/ { listed = 1 }
  !listed { next }
  # A run is named by its family and arguments; how it is run ("/iterations:10", "/real_time") aside.
  /^[[:space:]]*"run_name":/ {
    run = value($0); gsub(/\/(iterations|repeats|threads|min_time):[^\/]*|\/(real|manual)_time/, "", run)
    kind = ""; time = -1; faults = ""; ratio = ""; pages = ""; label = ""
  }
  /^[[:space:]]*"run_type":/ { kind = value($0) }
  /^[[:space:]]*"real_time":/ { time = value($0) + 0 }
  /^[[:space:]]*"time_unit":/ { unit = value($0); scale = unit == "s" ? 1e9 : unit == "ms" ? 1e6 : unit == "us" ? 1e3 : 1 }
  /^[[:space:]]*"faults":/ { faults = value($0) + 0 }
  /^[[:space:]]*"goal_ratio":/ { ratio = value($0) + 0 }
  /^[[:space:]]*"goal_pages":/ { pages = value($0) + 0 }
  /^[[:space:]]*"label":/ { label = value($0) }
  /^[[:space:]]*}/ && kind == "iteration" && time >= 0 {
    if (!(run in reps)) order[++runs] = run
    n = ++reps[run]; times[run, n] = time * scale
    if (faults != "") { pageReps[run]++; fresh[run, pageReps[run]] = faults }
    if (ratio != "") bound[run] = ratio
    if (pages != "") pageBound[run] = pages
    if (label != "") words[run] = label
    kind = ""
  }
  function medianOf(run, what,    list, i, count) {
    count = what == "time" ? reps[run] : pageReps[run]
    for (i = 1; i <= count; ++i) list[i] = what == "time" ? times[run, i] : fresh[run, i]
    return median(list, count)
  }
  # One run of a goal against its baseline; false when it misses.
  function check(run,    family, rest, base, t, b, ratio, past, pagesPast, text) {
    family = run; rest = ""
    if (index(run, "/")) { family = substr(run, 1, index(run, "/") - 1); rest = substr(run, index(run, "/")) }
    base = family "Baseline" rest
    if (!(run in bound)) { printf "%-28s states no ratio bound in its output\n", run; return 0 }
    if (!(base in reps)) { printf "%-28s not measured (its baseline %s missing)\n", run, base; return 0 }
    t = medianOf(run, "time"); b = medianOf(base, "time")
    if (b <= 0) { printf "%-28s not measured (its baseline %s took no time)\n", run, base; return 0 }
    ratio = t / b
    past = ratio > bound[run]
    text = sprintf("%-28s %7.2f %6.2f %11s %11s", run, ratio, bound[run], shown(t), shown(b))
    if (run in pageBound) {
      if (!(run in pageReps)) { printf "%s  states a page bound but counts no fresh pages\n", text; return 0 }
      pagesPast = medianOf(run, "pages") > pageBound[run]
      text = text sprintf(" %7.0f %6.0f", medianOf(run, "pages"), pageBound[run])
    } else text = text sprintf(" %7s %6s", "-", "-")
    printf "%s  %s%s%s\n", text, words[run], past ? "  <- RATIO PAST ITS BOUND" : "", pagesPast ? "  <- FRESH PAGES PAST THEIR BOUND" : ""
    return !past && !pagesPast
  }
  END {
    printf "%-28s %7s %6s %11s %11s %7s %6s  %s\n", "goal (median of repetitions)", "ratio", "bound", "time", "baseline", "pages", "bound", "as the benchmark states it"
    n = split(goals, names, "\n")
    for (i = 1; i <= n; ++i) {
      if (names[i] == "") continue
      matched = 0
      for (r = 1; r <= runs; ++r) {
        run = order[r]
        if (run != names[i] && index(run, names[i] "/") != 1) continue
        matched = 1
        if (!check(run)) failed = 1
      }
      if (!matched) { printf "%-28s not measured (no run of it in the report)\n", names[i]; failed = 1 }
    }
    fflush()
    if (failed) { print "bench-goals: a goal is missed" > "/dev/stderr"; exit 1 }
    print "bench-goals: every goal is met"
  }' "$json"
