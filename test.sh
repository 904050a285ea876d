#!/usr/bin/env bash
# Builds and runs every test: plain, under AddressSanitizer + UBSan (with the fuzz targets run briefly),
# the mixer's and the save writer's threads under ThreadSanitizer, and one short pass of the benchmarks.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
zv_install_missing
jobs=$(nproc)
# Cached objects are shared between checkouts of the tree.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1

# Each stage's heading, and the time the one before it took, so a slow stage shows where it is.
stage_start=$SECONDS
stage_name=""
stage() {
  if [ -n "$stage_name" ]; then echo "   ($stage_name: $((SECONDS - stage_start)) s)"; fi
  stage_name=$1
  stage_start=$SECONDS
  echo "== $1"
}

stage "layering: no include points up"
scripts/check-layering.sh

stage "no call's result dropped by a cast to void"
scripts/check-discards.sh

stage "layout of the changed C++ files"
scripts/check-format.sh

stage "no function past a screenful of logic"
scripts/long-functions.sh

stage "debug build and tests"
cmake --preset debug >/dev/null
cmake --build --preset debug -j "$jobs"
ctest --preset debug -j "$jobs"

stage "the desktop window under a virtual display: its picture read back from the display server"
# Where there is no display the suite above skipped these; here each must run and pass.
window_log=$(mktemp)
xvfb-run -a -s "-screen 0 1280x1024x24" build/debug/tests/device_tests \
  --gtest_filter='XRenderPresenterTest.*:DesktopWindowTest.*:SdlWindowTest.*' >"$window_log" 2>&1 ||
  { cat "$window_log"; rm -f "$window_log"; exit 1; }
if grep -q '^\[  SKIPPED \]' "$window_log"; then
  cat "$window_log"; rm -f "$window_log"; echo "a window test was skipped under the virtual display"; exit 1
fi
grep -E '^\[  PASSED  \]' "$window_log"
rm -f "$window_log"

stage "computer players: a short soak on the small sample maps"
for map in duel twinrivers threecrowns; do
  build/debug/tools/zv_ai_soak "build/debug/ZorVane/Maps/$map.zvm" 30 1 >/dev/null
done

stage "AddressSanitizer + UBSan build and tests"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"

stage "fuzz targets"
# Every target briefly, then the rest of the budget (seconds in all) to those whose coverage grew.
scripts/run-fuzzers.sh build/asan "${ZV_FUZZ_BUDGET:-40}"

stage "ThreadSanitizer: the sound mixer and the save writer"
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs" --target sound_thread_tests save_writer_thread_tests
TSAN_OPTIONS="halt_on_error=1" build/tsan/tests/sound_thread_tests
TSAN_OPTIONS="halt_on_error=1" build/tsan/tests/save_writer_thread_tests

stage "benchmarks (one short pass; a benchmark's error fails it, the timing goals are bench-goals.sh's)"
scripts/bench-errors.sh build/debug/bench/zv_bench --benchmark_min_time=0.01
echo "   ($stage_name: $((SECONDS - stage_start)) s)"
echo "all test stages passed in $SECONDS s"
