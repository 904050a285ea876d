#!/usr/bin/env bash
# Builds and runs every test: plain, under AddressSanitizer + UBSan (with the fuzz targets run briefly),
# the mixer's threads under ThreadSanitizer, and one short pass of the benchmarks.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
zv_install_missing
jobs=$(nproc)
# Cached objects are shared between checkouts of the tree.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1

echo "== layering: no include points up"
scripts/check-layering.sh

echo "== debug build and tests"
cmake --preset debug >/dev/null
cmake --build --preset debug -j "$jobs"
ctest --preset debug -j "$jobs"

echo "== computer players: a short soak on the small sample maps"
for map in duel twinrivers threecrowns; do
  build/debug/tools/zv_ai_soak "build/debug/ZorVane/Maps/$map.zvm" 30 1 >/dev/null
done

echo "== AddressSanitizer + UBSan build and tests"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"

echo "== fuzz targets"
# Every target briefly, then the rest of the budget (seconds in all) to those whose coverage grew.
scripts/run-fuzzers.sh build/asan "${ZV_FUZZ_BUDGET:-40}"

echo "== ThreadSanitizer: the sound mixer"
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs" --target sound_thread_tests
TSAN_OPTIONS="halt_on_error=1" build/tsan/tests/sound_thread_tests

echo "== benchmarks (one short pass)"
build/debug/bench/zv_bench --benchmark_min_time=0.01 >/dev/null
echo "all test stages passed"
