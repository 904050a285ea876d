#!/usr/bin/env bash
# rebuild_under_game.sh PROGRAM_DIR SCRATCH_DIR DATA_BUILDER: the sample data rebuilt in the folder of a
# game that runs with its sprite file mapped (--map_sprite_file) leaves the game running.
#
# The game, headless, starts a new game of the duel and plays on the map. A hundred frames after it has
# mapped its sprite file (counted in its own frame log, so a loaded machine only makes the wait longer)
# it is held (SIGSTOP), so that the builder's run falls inside the game's for certain, and the builder
# writes all of Data\ and Maps\ again; then the game goes on. The builder renames every new file over the
# old one, so the file the game mapped is no longer under its name (the game's mapping of it is marked
# deleted) yet keeps its bytes; the game draws on to its frame limit and ends with 0 (a file cut short
# under the mapping would kill it with SIGBUS).
set -u

program_dir=$1
scratch=$2
builder=$3
here=$(dirname "$0")

fail() {
    echo "$*"
    [ -n "${game_pid:-}" ] && { kill -CONT "$game_pid"; kill "$game_pid"; } 2>/dev/null
    exit 1
}

rm -rf "$scratch"
mkdir -p "$scratch"
folder="$scratch/game"
mkdir -p "$folder"
cp -R "$program_dir/." "$folder/"
rm -f "$folder/ZorVane.cfg" "$folder"/*.lock "$folder/DeviceRegistry.txt" "$folder"/Save/*
"$here/write_cfg.sh" 0 "$folder/ZorVane.cfg" || fail "cannot write the settings"
# The duel's start from duel_game.txt (a new game on the map), then the map scrolled about by the pen.
. "$here/input_steps.sh"
start=$(duel_start_frame)
[ -n "$start" ] || fail "duel_game.txt holds no \"Ok\" of the scenario settings"
{
    shifted "$here/duel_game.txt" 0 "$start" 0
    for frame in $(seq 200 200 6000); do
        echo "$frame tap $((60 + frame / 200 % 5 * 50)) $((60 + frame / 200 % 3 * 50))"
    done
} >"$scratch/input.txt"

ZV_HEADLESS=1 ZV_FRAMES=6000 ZV_INPUT="$scratch/input.txt" ZV_FRAME_TIMES="$scratch/frames" "$folder/zorvane" --map_sprite_file \
    >"$folder/stdout.txt" 2>"$folder/stderr.txt" &
game_pid=$!

# The game has mapped its sprite file once start-up is past it.
gfx=$(realpath "$folder/Data/game.gfx")
for _ in $(seq 1 400); do
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended before it mapped its sprite file"
    grep -qF "$gfx" "/proc/$game_pid/maps" 2>/dev/null && break
    sleep 0.05
done
grep -qF "$gfx" "/proc/$game_pid/maps" || fail "the game never mapped $gfx"
mapped_at=$(wc -l <"$scratch/frames" 2>/dev/null || echo 0)
until [ "$(wc -l <"$scratch/frames" 2>/dev/null || echo 0)" -ge $((mapped_at + 100)) ]; do
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended within a hundred frames of mapping its sprite file"
    sleep 0.01
done
kill -STOP "$game_pid" 2>/dev/null || fail "the game ended before it could be held"

"$builder" "$folder" >"$scratch/builder.txt" 2>&1 || { cat "$scratch/builder.txt"; fail "the builder failed"; }
# The game's mapping is of the old file, which the new one replaced under its name.
grep -F "$gfx" "/proc/$game_pid/maps" | grep -qF "(deleted)" ||
    fail "the builder rewrote the mapped game.gfx in place"
ls "$folder/Data" "$folder/Maps" | grep -q '\.tmp$' && fail "the builder left a temporary file"
kill -CONT "$game_pid"

wait "$game_pid"
status=$?
[ "$status" = 0 ] || { cat "$folder/stderr.txt"; fail "the game ended with $status after the rebuild, expected 0"; }
game_pid=""
awk '$NF ~ /(^|\+)open(\+|$)/ { found = 1 } END { exit !found }' "$scratch/frames" || fail "the game never opened the duel's map"
echo "passed"
