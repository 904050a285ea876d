#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build for a few seconds each, seeded from its corpus folder.
set -euo pipefail
build="$1"; seconds="$2"
shopt -s nullglob
targets=("$build"/tests/fuzz/fuzz_*)
for t in "${targets[@]}"; do
  [ -x "$t" ] || continue
  name=$(basename "$t")
  corpus="$build/tests/fuzz/corpus/$name"
  mkdir -p "$corpus"
  seeds="tests/fuzz/seeds/${name#fuzz_}"
  args=("$corpus")
  [ -d "$seeds" ] && args+=("$seeds")
  echo "-- $name (${seconds}s)"
  "$t" -max_total_time="$seconds" -print_final_stats=0 "${args[@]}" 2>"$build/tests/fuzz/$name.log" ||
    { tail -n 40 "$build/tests/fuzz/$name.log"; exit 1; }
done
echo "${#targets[@]} fuzz targets ran"
