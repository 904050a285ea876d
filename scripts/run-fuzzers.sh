#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build for a few seconds each, seeded from its corpus folder, as many
# at a time as there are processors. Usage: run-fuzzers.sh <build dir> <seconds each>
set -euo pipefail
build="$1"; seconds="$2"
parallel=$(nproc)
shopt -s nullglob
targets=("$build"/tests/fuzz/fuzz_*)

run_one() {
  local t="$1" name corpus seeds
  name=$(basename "$t")
  corpus="$build/tests/fuzz/corpus/$name"
  mkdir -p "$corpus"
  seeds="tests/fuzz/seeds/${name#fuzz_}"
  local args=("$corpus")
  [ -d "$seeds" ] && args+=("$seeds")
  if "$t" -max_total_time="$seconds" -print_final_stats=0 "${args[@]}" 2>"$build/tests/fuzz/$name.log"; then
    echo "-- $name (${seconds}s) ok"
  else
    echo "-- $name FAILED:"; tail -n 40 "$build/tests/fuzz/$name.log"; return 1
  fi
}

failed=0
running=0
for t in "${targets[@]}"; do
  [ -x "$t" ] || continue
  run_one "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$parallel" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
[ "$failed" -eq 0 ] || { echo "a fuzz target failed"; exit 1; }
echo "${#targets[@]} fuzz targets ran"
