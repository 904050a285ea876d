#!/usr/bin/env bash
# end_signals.sh PROGRAM_DIR SCRATCH_DIR FACTS_TOOL: what asks the running program to end from outside ends
# it as a close of its window does: with 0, the game being played kept in Save/lastses.zvs (no
# Save/lastses.tmp left), the next start resuming it with nothing to say.
#
# - SIGTERM, SIGHUP and SIGINT, each to a headless run on the map of a new duel game: the game kept is the
#   one the menu's Quit keeps at the same point (the facts FACTS_TOOL reads from both are the same).
# - The display server ended under the game in a window (a virtual display of its own, where Xvfb is
#   installed; the part is skipped elsewhere): the program ends too, with the game kept.
# Each run is given far more frames than it plays before the signal: a run that took no notice would go
# on until the guard ends it, and fail.
set -u

program_dir=$1
scratch=$2
facts_tool=$3
here=$(dirname "$0")
# The steps of the duel game that start it, up to the "Ok" of the scenario settings (the map is shown
# with nothing over it ten frames later); the menu's Quit comes twenty frames after that Ok.
. "$here/input_steps.sh"
StartFrames=$(duel_start_frame)
[ -n "$StartFrames" ] || { echo "duel_game.txt holds no \"Ok\" of the scenario settings"; exit 1; }
QuitShift=$((StartFrames + 10))
# Frames the program writes to its frame log before the signal (the log is written in blocks).
FramesBefore=200
# Seconds a run may take, at most, before the guard ends it: far beyond what any run takes.
Guard=120

fail() {
    echo "$*"
    exit 1
}

start_steps() {
    shifted "$here/duel_game.txt" 0 "$StartFrames" 0
}

. "$here/session_steps.sh"

# wait_frames FOLDER PID: until the frame log holds FramesBefore lines (false when the program ended first).
wait_frames() {
    local waited=0
    while [ ! -f "$1/frames.txt" ] || [ "$(wc -l <"$1/frames.txt")" -lt "$FramesBefore" ]; do
        kill -0 "$2" 2>/dev/null || return 1
        sleep 0.1
        waited=$((waited + 1))
        [ "$waited" -lt $((Guard * 10)) ] || return 1
    done
}

# ended NAME PID: the program ends by itself (the guard kills it otherwise) with 0, keeping a session.
ended() {
    local folder="$scratch/$1" pid=$2 waited=0
    while kill -0 "$pid" 2>/dev/null; do
        sleep 0.1
        waited=$((waited + 1))
        if [ "$waited" -ge $((Guard * 10)) ]; then
            kill -9 "$pid"
            fail "$1: the program did not end"
        fi
    done
    wait "$pid"
    local status=$?
    [ "$status" = 0 ] || { cat "$folder/stderr.txt"; fail "$1: the program ended with $status, expected 0"; }
    [ -f "$folder/Save/lastses.zvs" ] || fail "$1: no Save/lastses.zvs was kept"
    [ ! -e "$folder/Save/lastses.tmp" ] || fail "$1: Save/lastses.tmp was left"
}

menu_quit_case() {
    fresh menu-quit
    local folder="$scratch/menu-quit"
    { start_steps; shifted "$here/duel_quit.txt" 0 1000000000 "$QuitShift"; } >"$folder/steps.txt"
    ZV_HEADLESS=1 ZV_FRAMES=2000 ZV_INPUT="$folder/steps.txt" "$folder/zorvane" >"$folder/stdout.txt" \
        2>"$folder/stderr.txt" || fail "the menu's Quit did not end with 0"
    [ -f "$folder/Save/lastses.zvs" ] || fail "the menu's Quit kept no Save/lastses.zvs"
    quit_facts=$(facts "$folder/Save/lastses.zvs")
    [ -n "$quit_facts" ] || fail "the menu's Quit session has no facts"
}

signal_case() {
    local signal=$1 name="signal-$1"
    fresh "$name"
    local folder="$scratch/$name"
    start_steps >"$folder/steps.txt"
    ZV_HEADLESS=1 ZV_FRAMES=100000000 ZV_INPUT="$folder/steps.txt" ZV_FRAME_TIMES="$folder/frames.txt" \
        "$folder/zorvane" >"$folder/stdout.txt" 2>"$folder/stderr.txt" &
    local pid=$!
    wait_frames "$folder" "$pid" || { kill -9 "$pid" 2>/dev/null; fail "$name: the game did not reach the map"; }
    kill "-$signal" "$pid"
    ended "$name" "$pid"
    [ "$(facts "$folder/Save/lastses.zvs")" = "$quit_facts" ] ||
        fail "$name: the signal kept another game than the menu's Quit keeps"
    resume "$name"
    echo "$name: ended as a close, the next start resumed the game"
}

display_loss_case() {
    local name=display-loss
    if ! command -v Xvfb >/dev/null; then
        echo "$name: skipped, no Xvfb here"
        return 0
    fi
    fresh "$name"
    local folder="$scratch/$name"
    start_steps >"$folder/steps.txt"
    # The server says on a descriptor which display it took.
    Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5>"$folder/display.txt" >"$folder/xvfb.txt" 2>&1 &
    local server=$!
    local waited=0
    while [ ! -s "$folder/display.txt" ]; do
        sleep 0.1
        waited=$((waited + 1))
        [ "$waited" -lt 300 ] || { kill -9 "$server"; fail "$name: the virtual display did not start"; }
    done
    # SDL's own libraries keep some memory to the end on purpose (as in run_program.sh); the game's own
    # leaks are checked by the headless runs above.
    DISPLAY=":$(head -1 "$folder/display.txt")" SDL_VIDEODRIVER=x11 \
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" ZV_FRAMES=100000000 ZV_INPUT="$folder/steps.txt" \
        ZV_FRAME_TIMES="$folder/frames.txt" "$folder/zorvane" >"$folder/stdout.txt" 2>"$folder/stderr.txt" &
    local pid=$!
    if ! wait_frames "$folder" "$pid"; then
        kill -9 "$pid" "$server" 2>/dev/null
        if grep -q "No desktop window can be shown" "$folder/stderr.txt"; then
            echo "$name: skipped, no window opens on the virtual display"
            return 0
        fi
        cat "$folder/stderr.txt"
        fail "$name: the game did not reach the map in its window"
    fi
    kill -9 "$server"
    wait "$server" 2>/dev/null
    ended "$name" "$pid"
    resume "$name"
    echo "$name: ended as a close, the next start resumed the game"
}

rm -rf "$scratch"
mkdir -p "$scratch"
menu_quit_case
signal_case TERM
signal_case HUP
signal_case INT
display_loss_case
echo "passed"
