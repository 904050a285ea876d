#!/usr/bin/env bash
# close_in_dialogs.sh PROGRAM_DIR SCRATCH_DIR FACTS_TOOL: the window's close while a dialog is open or the
# map is shown ends the program there, headless, through the real program, and keeps the game being
# played: in each case the duel game of duel_game.txt is played to a dialog, the close comes, and the rest
# of the steps follow as if the close had been dropped.
#
# - In the chain at the end of the last battle (the combat result, then the artifacts taken, the hero's
#   level-up, then the message that the purple player is vanquished), a close in any of them ends the
#   program: the later F1 of the hall of fame never comes, so no screenshot.bmp is written. The battle
#   was won and with it the game, whose end was pending at the close: no Save\lastses.zvs is written.
# - On the map after the cut, and in a single dialog on it (the system menu, the question "Are you sure
#   you want to quit?"), the close ends the program before the steps that follow would quit through the
#   menu's Quit. It leaves Save\lastses.zvs holding the game that the menu's Quit saves at the cut (the
#   facts FACTS_TOOL reads from both are the same), and the next start resumes it: the file is gone after
#   it and the start shows no message.
# In every case the run ends with 0, at the close, a few frames after it (the frame log's last frame): a
# run that never saw the close would go on to its frame limit and show none of the above.
set -u

program_dir=$1
scratch=$2
facts_tool=$3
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

# play NAME INPUT [CLOSE]: one start in a fresh copy of the program folder, which must end with 0 (at the
# close of frame CLOSE, when given).
play() {
    local folder="$scratch/$1"
    # Quick combat off, the hero reminder off, no sound, F1 the screenshot key (as duel_game.txt expects).
    fresh "$1" 19=16
    ZV_HEADLESS=1 ZV_FRAMES=$(($(last_frame "$2") + FrameMargin)) ZV_INPUT=$2 ZV_SCREENSHOT="$folder/final.png" \
        ZV_FRAME_TIMES="$folder/frames.txt" "$folder/zorvane" >"$folder/stdout.txt" 2>"$folder/stderr.txt"
    local status=$?
    [ "$status" = 0 ] || { cat "$folder/stderr.txt"; fail "$1: the run ended with $status, expected 0"; }
    [ -n "${3:-}" ] || return 0
    local ended
    ended=$(awk 'END { print $1 + 0 }' "$folder/frames.txt")
    [ "$ended" -ge "$3" ] && [ "$ended" -le $(($3 + CloseFrames)) ] ||
        fail "$1: the run ended at frame $ended, not at the close of frame $3"
}

. "$here/input_steps.sh"
. "$here/session_steps.sh"

# A close in the chain at the end of the last battle: the whole game's steps with the close among them.
chain_case() {
    local name=$1 frame=$2
    { grep -v '^#@' "$game"; echo "$frame close"; } >"$scratch/$name.txt"
    play "$name" "$scratch/$name.txt" "$frame"
    [ ! -e "$scratch/$name/screenshot.bmp" ] || fail "$name: the game played on to the hall of fame after the close"
    [ ! -e "$scratch/$name/Save/lastses.zvs" ] || fail "$name: the close kept a game that was won"
    echo "$name: ended at the close"
}

# A close on the map after the cut of the game, or in a dialog opened there: the steps to the cut, then
# the menu's quit steps with the close at the given frame counted from the cut. The session it keeps is
# the game at the cut, as the menu's Quit saves it, and the next start resumes it.
single_case() {
    local name=$1 frame=$2 cut
    cut=$(cut_frame "$game") || fail "$game has no cut line"
    { shifted "$game" 0 "$cut" 0; shifted "$menu_quit" 0 1000000 "$cut"; echo "$((cut + frame)) close"; } >"$scratch/$name.txt"
    play "$name" "$scratch/$name.txt" "$((cut + frame))"
    [ -f "$scratch/$name/Save/lastses.zvs" ] || fail "$name: the close kept no Save/lastses.zvs"
    [ ! -e "$scratch/$name/Save/lastses.tmp" ] || fail "$name: the close left Save/lastses.tmp"
    [ "$(facts "$scratch/$name/Save/lastses.zvs")" = "$quit_facts" ] ||
        fail "$name: the close kept another game than the menu's Quit saves"
    resume "$name"
    echo "$name: ended at the close, the next start resumed the game"
}

# The menu's Quit at the cut: the session the closes after the cut must keep.
menu_quit_case() {
    local cut
    cut=$(cut_frame "$game") || fail "$game has no cut line"
    { shifted "$game" 0 "$cut" 0; shifted "$menu_quit" 0 1000000 "$cut"; } >"$scratch/menu-quit.txt"
    play menu-quit "$scratch/menu-quit.txt"
    [ -f "$scratch/menu-quit/Save/lastses.zvs" ] || fail "the menu's Quit kept no Save/lastses.zvs"
    quit_facts=$(facts "$scratch/menu-quit/Save/lastses.zvs")
    [ -n "$quit_facts" ] || fail "the menu's Quit session has no facts"
}

rm -rf "$scratch"
mkdir -p "$scratch"
# Frames of duel_game.txt: the last combat result's "Ok" at 12300, the artifacts' at 12340, the first
# level-up answered at 12380, the vanquished message at 12460.
chain_case combat-result 12290
chain_case level-up 12370
chain_case vanquished-message 12450
# Frames of duel_quit.txt: the menu drops down at 10, the system menu opens at 20, its "Quit" asks at
# 30, "Yes" at 40; at 5 the map is shown with nothing over it.
menu_quit_case
single_case map 5
single_case system-menu 25
single_case quit-question 35
echo "passed"
