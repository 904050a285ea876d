#!/usr/bin/env bash
# Builds and runs every test: plain, under AddressSanitizer + UBSan, the fuzz targets briefly, and the benchmarks once.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
zv_install_missing
jobs=$(nproc)

echo "== debug build and tests"
cmake --preset debug >/dev/null
cmake --build --preset debug -j "$jobs"
ctest --preset debug -j "$jobs"

echo "== AddressSanitizer + UBSan build and tests"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"

echo "== fuzz targets"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
scripts/run-fuzzers.sh build/fuzz "${ZV_FUZZ_SECONDS:-10}"

echo "== benchmarks (one short pass)"
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"
[ -x build/release/bench/zv_bench ] && build/release/bench/zv_bench --benchmark_min_time=0.01 >/dev/null
echo "all test stages passed"
