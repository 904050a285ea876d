#!/usr/bin/env bash
# Prints the game's peak resident memory, run headless in a scratch copy of a build's program folder:
# once at the main menu for 60 frames, and once over a scripted session of play on the largest sample map
# (resumed from a saved game of it with a guard below the hero, Save\lastses.zvs, the sprite bank read
# into memory as a start without options keeps it): a tap plans a walk onto the guard and a second tap
# walks it, the battle is fought by automatic combat and its result closed, then End Turn lets every
# computer kingdom play its first turn until the human's next day begins. The session's settings are the
# defaults with the end-of-turn reminder off, so that End Turn asks nothing.
#   scripts/peak-rss.sh [BUILD_DIR]     (default build/release)
set -euo pipefail
build=${1:-build/release}
saved="$build/saved-game-variants/lastses_endless_guard.zvs"
[ -x "$build/ZorVane/zorvane" ] && [ -f "$saved" ] ||
  { echo "build the game and its saved-game variants in $build first" >&2; exit 2; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Screen places on the 320 x 240 landscape screen, frames at the game's 30 ms a frame.
cat > "$scratch/session" <<'EOF'
45 tap 120 145    # the guard two cells below the hero: the walk is planned and shown
55 tap 120 145    # the same cell again: the hero walks into the guard and the battle opens
160 tap 214 230   # automatic combat
700 tap 158 199   # the result's Ok
740 tap 309 229   # End Turn: every computer kingdom plays its first turn
EOF

fresh_copy() {
  rm -rf "$scratch/run"
  cp -R "$build/ZorVane/." "$scratch/run/"
  rm -f "$scratch/run"/*.lock "$scratch/run/ZorVane.cfg" "$scratch/run/Save"/*
}

peak_kb() {  # FRAMES [INPUT]
  env ZV_HEADLESS=1 ZV_FRAMES="$1" ${2:+ZV_INPUT="$2"} /usr/bin/time -f %M -o "$scratch/rss" "$scratch/run/zorvane" \
    >/dev/null 2>&1
  cat "$scratch/rss"
}

fresh_copy
menu=$(peak_kb 60)
# The menu run wrote the default settings; the reminder (word 6 after the 4-byte magic) is turned off.
cp "$scratch/run/ZorVane.cfg" "$scratch/settings"
printf '\0\0\0\0' | dd of="$scratch/settings" bs=1 seek=28 conv=notrunc status=none
fresh_copy
cp "$scratch/settings" "$scratch/run/ZorVane.cfg"
cp "$saved" "$scratch/run/Save/lastses.zvs"
played=$(peak_kb 1500 "$scratch/session")
# End Turn autosaves before the computer kingdoms play: without the save the session went astray.
ls "$scratch/run/Save"/save*.zvs >/dev/null 2>&1 ||
  { echo "the scripted session did not reach its End Turn" >&2; exit 1; }
awk -v m="$menu" -v p="$played" 'BEGIN {
  printf "peak RSS at the main menu: %.1f MB (%d KiB)\n", m / 1024, m
  printf "peak RSS over a tap, a battle and an End Turn on the largest map: %.1f MB (%d KiB)\n", p / 1024, p }'
