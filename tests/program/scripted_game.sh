#!/usr/bin/env bash
# Plays a whole game of the built program headless from an input script (device/InputScript.h), in
# scratch copies of the program folder, and checks it from outside.
#
#   scripted_game.sh [--default-settings] PROGRAM_DIR SCRATCH_DIR SCRIPT QUIT_STEPS MODE [LAND DAYS SCORE]
#
# SCRIPT is a plain input script. Its line "#@ cut" marks the place where the session may be broken off:
# the adventure map is shown there and no dialog is open. QUIT_STEPS are the steps, counted in frames from
# the cut, that quit the running game through the system menu (which writes Save\lastses.zvs).
#
#   MODE whole   plays SCRIPT twice, each run in a fresh copy; every run must end with 0 and leave the
#                autosave Save\save08.zvs; with LAND given, ZorVane.hsc must hold exactly one entry, of
#                that land, won on day DAYS with SCORE; the two runs must leave the same high-score entry
#                (its date aside), the same final screenshot and the same autosave byte for byte.
#   MODE quit    plays SCRIPT up to the cut and then QUIT_STEPS in SCRATCH_DIR/quit: the run ends with 0
#                and leaves Save\lastses.zvs, which the caller may read.
#   MODE resume  plays SCRIPT up to the cut and then QUIT_STEPS: the run ends with 0 and leaves
#                Save\lastses.zvs; a second start in the same folder resumes it (the file is gone after the
#                run) and plays the rest of SCRIPT, its frames moved to begin ResumeLead frames after the
#                start. Two runs up to the quit must save the same session; the resumed game must play on
#                to its autosave. With LAND given, it must end as an unbroken run of SCRIPT does: MODE
#                whole's checks for one run, the same high-score entry and the same final screenshot.
#
# The settings are fixed: quick combat off, hero reminder off, sound volume 0, and F1 the screenshot key,
# with which SCRIPT photographs the hall of fame (screenshot.bmp in the program folder): its first row,
# the new entry, must be drawn in the highlight colour and the second in the plain one. With
# --default-settings the copies hold no ZorVane.cfg at all, so every setting is at its default.
set -u

write_settings=1
if [ "${1:-}" = --default-settings ]; then
    write_settings=0
    shift
fi

program_dir=$1
scratch=$2
script=$3
quit_steps=$4
mode=$5
land=${6:-}
days=${7:-}
score_expected=${8:-}
here=$(dirname "$0")
# Frames the resumed game takes to show its map again after a start.
ResumeLead=30
# Frames the program is given beyond the last step of a script; a run still going then ends as a quit
# from the system would.
FrameMargin=300

fail() {
    echo "$*"
    exit 1
}

. "$here/input_steps.sh"

fresh_copy() {
    rm -rf "$1"
    mkdir -p "$1"
    cp -R "$program_dir/." "$1/"
    rm -f "$1/ZorVane.cfg" "$1"/*.lock "$1/DeviceRegistry.txt" "$1"/Save/*
    if [ "$write_settings" = 1 ]; then
        "$here/write_cfg.sh" 0 "$1/ZorVane.cfg" 5=0 6=0 19=16 || fail "cannot write the settings"
    fi
}

# play FOLDER INPUT FRAMES: one start of the program.
play() {
    ZV_HEADLESS=1 ZV_FRAMES=$3 ZV_INPUT=$2 ZV_SCREENSHOT="$1/final.png" "$1/zorvane" >"$1/stdout.txt" 2>"$1/stderr.txt"
    local status=$?
    if [ "$status" != 0 ]; then
        cat "$1/stderr.txt"
        fail "the run in $1 ended with $status, expected 0"
    fi
}

u32_at() {
    od -An -tu4 -j "$2" -N4 "$1" | tr -d ' '
}

# Checks the high-score table of a finished run and writes its one entry without the date to FOLDER/entry.
check_high_scores() {
    local folder=$1 table="$1/ZorVane.hsc"
    [ -f "$table" ] || fail "$folder holds no ZorVane.hsc"
    [ "$(u32_at "$table" 0)" = 1 ] || fail "ZorVane.hsc holds $(u32_at "$table" 0) entries, expected 1"
    local length name
    length=$(u32_at "$table" 4)
    name=$(dd if="$table" bs=1 skip=8 count=$((2 * length)) status=none | tr -d '\000')
    [ "$name" = "$land" ] || fail "the entry's land is \"$name\", expected \"$land\""
    local at=$((8 + 2 * length))
    local won score
    won=$(u32_at "$table" $((at + 4)))
    score=$(u32_at "$table" $((at + 8)))
    [ "$won" = "$days" ] || fail "the game was won on day $won, expected day $days"
    [ "$score" = "$score_expected" ] || fail "the entry's score is $score, expected $score_expected"
    [ "$(stat -c %s "$table")" = $((at + 12)) ] || fail "ZorVane.hsc has bytes after its entry"
    { head -c "$at" "$table"; tail -c 8 "$table"; } >"$folder/entry"
    echo "$folder: \"$name\", day $won, score $score"
}

# The count of pixels of the RGB555 value (as the 16-bit screenshot stores it) in the screenshot's rows
# from Y, H rows high.
count_pixels() {
    local file=$1 value=$2 y=$3 h=$4 width offset
    width=$(u32_at "$file" 18)
    offset=$(u32_at "$file" 10)
    od -An -tx2 -v -j $((offset + y * 2 * width)) -N $((h * 2 * width)) "$file" | tr -s ' ' '\n' | grep -c "^$value\$"
}

# The hall of fame's rows start 32 below the top of its client area, which a 280 x 199 content centred
# on the screen puts at y 20, and are 14 pixels apart; the highlighted row is drawn in 0xFE10, the others
# in 0xC618 (RGB555 7f10 and 6318).
check_highlight() {
    local shot="$1/screenshot.bmp"
    [ -f "$shot" ] || fail "$1 holds no screenshot of the hall of fame"
    [ "$(count_pixels "$shot" 7f10 52 14)" -gt 0 ] || fail "the new entry's row is not highlighted"
    [ "$(count_pixels "$shot" 6318 52 14)" = 0 ] || fail "the new entry's row is drawn in the plain colour"
    [ "$(count_pixels "$shot" 6318 66 14)" -gt 0 ] || fail "the second row is not drawn in the plain colour"
    [ "$(count_pixels "$shot" 7f10 66 14)" = 0 ] || fail "the second row is highlighted"
}

check_finished() {
    [ -f "$1/Save/save08.zvs" ] || fail "$1 holds no autosave Save/save08.zvs"
    [ ! -e "$1/Save/lastses.zvs" ] || fail "$1 still holds Save/lastses.zvs"
    [ -f "$1/final.png" ] || fail "$1 holds no final screenshot"
    if [ -n "$land" ]; then
        check_high_scores "$1"
        check_highlight "$1"
    fi
}

same_result() {
    if [ -n "$land" ]; then
        cmp -s "$1/entry" "$2/entry" || fail "the high-score entries of $1 and $2 differ"
    fi
    cmp -s "$1/final.png" "$2/final.png" || fail "the final screenshots of $1 and $2 differ"
}

# Two unbroken runs also leave the same autosave, byte for byte (its save time comes from the clock,
# which a headless run simulates).
same_autosave() {
    cmp -s "$1/Save/save08.zvs" "$2/Save/save08.zvs" || fail "the autosaves of $1 and $2 differ"
}

whole_run() {
    fresh_copy "$1"
    play "$1" "$script" $(($(last_frame "$script") + FrameMargin))
    check_finished "$1"
}

# play_until_quit FOLDER: SCRIPT up to the cut, then the quit through the system menu, in a fresh copy.
play_until_quit() {
    fresh_copy "$1"
    { shifted "$script" 0 "$cut" 0; shifted "$quit_steps" 0 1000000 "$cut"; } >"$scratch/until-quit.txt"
    play "$1" "$scratch/until-quit.txt" $(($(last_frame "$scratch/until-quit.txt") + FrameMargin))
    [ -f "$1/Save/lastses.zvs" ] || fail "the quit left no Save/lastses.zvs"
}

cut=$(cut_frame "$script") || fail "$script has no cut line"
case "$mode" in
    whole)
        whole_run "$scratch/first"
        whole_run "$scratch/second"
        same_result "$scratch/first" "$scratch/second"
        same_autosave "$scratch/first" "$scratch/second"
        ;;
    resume)
        run="$scratch/resumed"
        play_until_quit "$run"
        # The same steps save the same session, byte for byte.
        again="$scratch/quit-again"
        play_until_quit "$again"
        cmp -s "$run/Save/lastses.zvs" "$again/Save/lastses.zvs" || fail "two quits after the same steps saved different sessions"
        rm -rf "$again"
        # The next start resumes the session and plays on from the cut.
        shifted "$script" $((cut + 1)) 1000000000 $((ResumeLead - cut - 1)) >"$scratch/after-resume.txt"
        play "$run" "$scratch/after-resume.txt" $(($(last_frame "$scratch/after-resume.txt") + FrameMargin))
        [ ! -e "$run/Save/lastses.zvs" ] || fail "the resumed start left Save/lastses.zvs in place"
        check_finished "$run"
        if [ -n "$land" ]; then
            whole_run "$scratch/unbroken"
            same_result "$run" "$scratch/unbroken"
        fi
        ;;
    quit)
        play_until_quit "$scratch/quit"
        ;;
    *)
        fail "unknown mode $mode"
        ;;
esac
echo "passed"
