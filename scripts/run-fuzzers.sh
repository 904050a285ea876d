#!/usr/bin/env bash
# Runs the libFuzzer targets of a fuzz build within one total time budget, as many at a time as there are
# processors, so that one command runs anything from the short pass of test.sh to a night-long campaign.
# A first round gives every target the same short run; the rest of the budget then goes to the targets in
# proportion to the coverage (libFuzzer's features) each grew in it, so that those still finding new paths
# get the long runs and those that found nothing get none. Every target is seeded from
# tests/fuzz/seeds/<name> (the whole-file map readers from the generated sample maps too) and keeps what it
# finds in <build>/tests/fuzz/corpus/<target> for the next run; a failing input is kept in
# <build>/tests/fuzz/artifacts/. The closing table gives each target's seconds, runs and runs a second.
# Each target gives libFuzzer its own -max_len, the largest input the game itself takes there
# (tests/fuzz/LargestInput.h; tests/fuzz/entries.txt lists the function of the game each one enters).
#
# Usage: run-fuzzers.sh <build dir> <total seconds> [target...]
#   target: a name such as fuzz_map_file or map_file; all of the build's targets when none is named.
#   ZV_FUZZ_JOBS: how many run at a time (default: the processors).
#   ZV_FUZZ_FIRST_SECONDS: the least a target's first run takes (default 5); a budget too small for every
#   target's first run is exceeded by it.
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: $0 <build dir> <total seconds> [target...]" >&2; exit 2; }
build=$(cd "$1" && pwd); budget="$2"; shift 2
cd "$(dirname "$0")/.."
fuzz="$build/tests/fuzz"
first_least="${ZV_FUZZ_FIRST_SECONDS:-5}"
shopt -s nullglob

targets=()
if [ $# -gt 0 ]; then
  for name in "$@"; do
    t="$fuzz/fuzz_${name#fuzz_}"
    [ -x "$t" ] || { echo "no fuzz target $t" >&2; exit 2; }
    targets+=("$(basename "$t")")
  done
else
  for t in "$fuzz"/fuzz_*; do
    if [ -f "$t" ] && [ -x "$t" ]; then targets+=("$(basename "$t")"); fi
  done
fi
count=${#targets[@]}
[ "$count" -gt 0 ] || { echo "no fuzz targets in $fuzz" >&2; exit 1; }
jobs="${ZV_FUZZ_JOBS:-$(nproc)}"
[ "$jobs" -le "$count" ] || jobs=$count
mkdir -p "$fuzz/corpus" "$fuzz/artifacts"
start=$(date +%s)

# One run of a target for the given seconds; its log is <target>.<round>.log.
run_one() {
  local name="$1" seconds="$2" round="$3" log
  log="$fuzz/$name.$round.log"
  local args=("$fuzz/corpus/$name")
  mkdir -p "$fuzz/corpus/$name"
  if [ -d "tests/fuzz/seeds/${name#fuzz_}" ]; then args+=("tests/fuzz/seeds/${name#fuzz_}"); fi
  case "$name" in
    fuzz_scenario_file) if [ -d "$build/ZorVane/Maps" ]; then args+=("$build/ZorVane/Maps"); fi ;;
  esac
  if "$fuzz/$name" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$fuzz/artifacts/$name-" \
    "${args[@]}" >"$log" 2>&1; then
    echo "-- $name (${seconds}s, $round) ok"
  else
    echo "-- $name FAILED:"; tail -n 40 "$log"; return 1
  fi
}

failed=0
# Runs the lines "name seconds" of the list, longest first, jobs at a time.
run_round() {
  local round="$1" list="$2" running=0 name seconds lines line
  mapfile -t lines < <(sort -k2,2nr <<<"$list")
  for line in "${lines[@]}"; do
    [ -n "$line" ] || continue
    read -r name seconds <<<"$line"
    run_one "$name" "$seconds" "$round" &
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then
      wait -n || failed=1
      running=$((running - 1))
    fi
  done
  while [ "$running" -gt 0 ]; do
    wait -n || failed=1
    running=$((running - 1))
  done
}

# What a log tells, as "features at start, features at end, edges at end, runs, seconds" (0 for what it
# lacks).
log_stats() {
  [ -f "$1" ] || { echo "0 0 0 0 0"; return; }
  awk '
    /INITED/ && init == "" { for (i = 1; i < NF; ++i) if ($i == "ft:") init = $(i + 1) }
    / cov: [0-9]+ ft: / { for (i = 1; i < NF; ++i) { if ($i == "cov:") cov = $(i + 1); if ($i == "ft:") ft = $(i + 1) } }
    /^stat::number_of_executed_units:/ { runs = $2 }
    /^Done [0-9]+ runs in [0-9]+ second/ { secs = $5 }
    END { print init + 0, ft + 0, cov + 0, runs + 0, secs + 0 }' "$1"
}

for name in "${targets[@]}"; do rm -f "$fuzz/$name.first.log" "$fuzz/$name.second.log"; done

# The first round: an equal share of a quarter of what the budget holds, and no less than the least.
first=$(( budget * jobs / (4 * count) ))
[ "$first" -ge "$first_least" ] || first=$first_least
run_round first "$(for name in "${targets[@]}"; do echo "$name $first"; done)"

# The second: what is left of the budget, by the features each target grew. No target can use more than
# the time left, so a share over it goes to the others (filled up to the time left in turn).
left=$(( budget - ($(date +%s) - start) ))
if [ "$left" -gt 0 ] && [ "$failed" -eq 0 ]; then
  shares=$(for name in "${targets[@]}"; do
    read -r init ft _ < <(log_stats "$fuzz/$name.first.log")
    echo "$name $(( ft - init ))"
  done | awk -v left="$left" -v jobs="$jobs" '
    { name[NR] = $1; grew[NR] = $2 > 0 ? $2 : 0; sum += grew[NR] }
    END {
      # When none grew, none is known to be better spent: they share alike.
      if (sum == 0) for (i = 1; i <= NR; ++i) grew[i] = 1
      total = left * jobs
      do {
        weight = 0; for (i = 1; i <= NR; ++i) if (!(i in share)) weight += grew[i]
        if (weight == 0) break
        capped = 0; rest = total
        for (i = 1; i <= NR; ++i) if (!(i in share) && total * grew[i] / weight > left) { share[i] = left; rest -= left; capped = 1 }
        total = rest
      } while (capped)
      for (i = 1; i <= NR; ++i) {
        s = (i in share) ? share[i] : (weight > 0 ? int(total * grew[i] / weight) : 0)
        if (s >= 1) print name[i], s
      }
    }')
  run_round second "$shares"
fi

printf '%-28s %8s %12s %8s %8s %10s\n' target seconds runs "runs/s" edges "new feat."
for name in "${targets[@]}"; do
  read -r init _ _ runs seconds < <(log_stats "$fuzz/$name.first.log")
  read -r _ ft cov more_runs more_seconds < <(log_stats "$fuzz/$name.second.log")
  [ -f "$fuzz/$name.second.log" ] || read -r _ ft cov _ _ < <(log_stats "$fuzz/$name.first.log")
  runs=$(( runs + more_runs )); seconds=$(( seconds + more_seconds ))
  printf '%-28s %8s %12s %8s %8s %10s\n' "$name" "$seconds" "$runs" "$(( seconds > 0 ? runs / seconds : 0 ))" "$cov" \
    "$(( ft - init ))"
done
[ "$failed" -eq 0 ] || { echo "a fuzz target failed"; exit 1; }
echo "$count fuzz targets ran in $(( $(date +%s) - start ))s"
