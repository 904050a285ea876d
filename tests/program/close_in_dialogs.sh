#!/usr/bin/env bash
# close_in_dialogs.sh PROGRAM_DIR SCRATCH_DIR: the window's close while a dialog is open ends the program
# there, headless, through the real program: in each case the duel game of duel_game.txt is played to a
# dialog, the close comes, and the rest of the steps follow as if the close had been dropped.
#
# - In the chain at the end of the last battle (the combat result, then the artifacts taken, the hero's
#   level-up, then the message that the purple player is vanquished), a close in any of them ends the
#   program: the later F1 of the hall of fame never comes, so no screenshot.bmp is written.
# - In a single dialog on the map (the system menu, the question "Are you sure you want to quit?"), the
#   close ends the program before the steps that follow would quit through the menu's Quit.
# In every case the run ends with 0 and leaves no Save\lastses.zvs: a quit by the system writes none. And
# it ends at the close, a few frames after it (the frame log's last frame): a run that never saw the close
# would go on to its frame limit and show neither of the above.
set -u

program_dir=$1
scratch=$2
here=$(dirname "$0")
game="$here/duel_game.txt"
menu_quit="$here/duel_quit.txt"
# Frames the program is given beyond the last step: a run still going then ends by the frame limit.
FrameMargin=300
# Frames a close may take to end the program.
CloseFrames=10

fail() {
    echo "$*"
    exit 1
}

# The frame of the cut line of a script (the map shown and no dialog open).
cut_frame() {
    awk '/^#@ cut/ { print last + 0; found = 1; exit } !/^[[:space:]]*(#|$)/ { last = $1 } END { if (!found) exit 1 }' "$1"
}

last_frame() {
    awk '!/^[[:space:]]*(#|$)/ { if ($1 > last) last = $1 } END { print last + 0 }' "$1"
}

# Writes the steps of SCRIPT from FIRST to LAST (frames, inclusive) with SHIFT added to each frame.
shifted() {
    awk -v first="$2" -v last="$3" -v shift="$4" \
        '!/^[[:space:]]*(#|$)/ && $1 >= first && $1 <= last { $1 = $1 + shift; print }' "$1"
}

# play NAME INPUT CLOSE: one start in a fresh copy of the program folder, which must end with 0 at the
# close of frame CLOSE.
play() {
    local folder="$scratch/$1"
    rm -rf "$folder"
    mkdir -p "$folder"
    cp -R "$program_dir/." "$folder/"
    rm -f "$folder/ZorVane.cfg" "$folder"/*.lock "$folder/DeviceRegistry.txt" "$folder"/Save/*
    # Quick combat off, the hero reminder off, no sound, F1 the screenshot key (as duel_game.txt expects).
    "$here/write_cfg.sh" 0 "$folder/ZorVane.cfg" 5=0 6=0 19=16 || fail "cannot write the settings"
    ZV_HEADLESS=1 ZV_FRAMES=$(($(last_frame "$2") + FrameMargin)) ZV_INPUT=$2 ZV_SCREENSHOT="$folder/final.png" \
        ZV_FRAME_TIMES="$folder/frames.txt" "$folder/zorvane" >"$folder/stdout.txt" 2>"$folder/stderr.txt"
    local status=$?
    [ "$status" = 0 ] || { cat "$folder/stderr.txt"; fail "$1: the run ended with $status, expected 0"; }
    [ ! -e "$folder/Save/lastses.zvs" ] || fail "$1: the close wrote Save/lastses.zvs"
    local ended
    ended=$(awk 'END { print $1 + 0 }' "$folder/frames.txt")
    [ "$ended" -ge "$3" ] && [ "$ended" -le $(($3 + CloseFrames)) ] ||
        fail "$1: the run ended at frame $ended, not at the close of frame $3"
}

# A close in the chain at the end of the last battle: the whole game's steps with the close among them.
chain_case() {
    local name=$1 frame=$2
    { grep -v '^#@' "$game"; echo "$frame close"; } >"$scratch/$name.txt"
    play "$name" "$scratch/$name.txt" "$frame"
    [ ! -e "$scratch/$name/screenshot.bmp" ] || fail "$name: the game played on to the hall of fame after the close"
    echo "$name: ended at the close"
}

# A close in a dialog opened on the map after the cut of the game: the steps to the cut, then the menu's
# quit steps with the close at the given frame counted from the cut.
single_case() {
    local name=$1 frame=$2 cut
    cut=$(cut_frame "$game") || fail "$game has no cut line"
    { shifted "$game" 0 "$cut" 0; shifted "$menu_quit" 0 1000000 "$cut"; echo "$((cut + frame)) close"; } >"$scratch/$name.txt"
    play "$name" "$scratch/$name.txt" "$((cut + frame))"
    echo "$name: ended at the close"
}

rm -rf "$scratch"
mkdir -p "$scratch"
# Frames of duel_game.txt: the last combat result's "Ok" at 13000, the artifacts' at 13060, the level-up
# answered at 13100, the vanquished message at 13140.
chain_case combat-result 12990
chain_case level-up 13090
chain_case vanquished-message 13130
# Frames of duel_quit.txt: the system menu opens at 20, its "Quit" asks at 30, "Yes" at 40.
single_case system-menu 25
single_case quit-question 35
echo "passed"
