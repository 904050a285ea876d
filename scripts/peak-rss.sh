#!/usr/bin/env bash
# Prints the game's peak resident memory, run headless in a scratch copy of a build's program folder for
# 60 frames: once at the main menu, once with the largest sample map loaded (resumed from a saved game of
# it, Save\lastses.zvs) and the sprite bank read into memory, as a start without options keeps it.
#   scripts/peak-rss.sh [BUILD_DIR]     (default build/release)
set -euo pipefail
build=${1:-build/release}
saved="$build/saved-game-variants/lastses_endless.zvs"
[ -x "$build/ZorVane/zorvane" ] && [ -f "$saved" ] ||
  { echo "build the game and its saved-game variants in $build first" >&2; exit 2; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

peak_kb() {
  rm -rf "$scratch/run"
  cp -R "$build/ZorVane/." "$scratch/run/"
  rm -f "$scratch/run"/*.lock "$scratch/run/ZorVane.cfg" "$scratch/run/Save/lastses.zvs"
  [ -n "$1" ] && cp "$1" "$scratch/run/Save/lastses.zvs"
  ZV_HEADLESS=1 ZV_FRAMES=60 /usr/bin/time -f %M -o "$scratch/rss" "$scratch/run/zorvane" >/dev/null 2>&1
  cat "$scratch/rss"
}

menu=$(peak_kb "")
largest=$(peak_kb "$saved")
awk -v m="$menu" -v l="$largest" 'BEGIN {
  printf "peak RSS at the main menu: %.1f MB (%d KiB)\n", m / 1024, m
  printf "peak RSS with the largest map loaded: %.1f MB (%d KiB)\n", l / 1024, l }'
