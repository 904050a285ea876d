#!/usr/bin/env bash
# planted_names.sh PROGRAM_DIR SCRATCH_DIR NAMES_TOOL: a link, a dangling link and a pipe planted at every
# name the program writes or reads in its folder, one at a time, in a fresh copy of the folder; each copy
# is played headless through planted_play.txt, once to the menu's quit and once to a window close there.
#
# The names: those NAMES_TOOL (zv_program_folder_names) prints, taken from where the program names them,
# and every file the program ships in its folder (its data and maps). A clean run first shows that every
# file the program leaves in its folder is one of them, so a file the program starts to write is tested
# the day it is written. A link points to a file outside the folder (a copy of the shipped file, where
# there is one, so the game reads what it would), a dangling link to a name outside that must stay
# missing. Each run must:
# - end by itself within RunSeconds (a planted pipe makes nothing wait), the close as well as the quit;
# - leave what is outside as it was: the linked file byte for byte, nothing created;
# - at a name the program writes or may miss (the table), start, play and end with 0, the session saved
#   by the quit a file of the folder; at a shipped file, end with 0 or with the start-up failure (-1).
set -u

program_dir=$1
scratch=$2
names_tool=$3
here=$(dirname "$0")
play="$here/planted_play.txt"
RunSeconds=60
FrameMargin=300

fail() {
    echo "$*"
    exit 1
}

last_frame() {
    awk '!/^[[:space:]]*(#|$)/ { if ($1 > last) last = $1 } END { print last + 0 }' "$1"
}

# fresh FOLDER: a copy of the program folder with the test's settings (no sound, quick combat and the hero
# reminder off, F1 the screenshot key) and nothing a run leaves behind.
# The program itself is linked, not copied (it is never written, and a copy of it is large).
fresh() {
    rm -rf "$1"
    mkdir -p "$1"
    local entry
    for entry in "$program_dir"/* "$program_dir"/.[!.]*; do
        [ -e "$entry" ] && [ "$(basename "$entry")" != zorvane ] || continue
        cp -R "$entry" "$1/" || fail "cannot copy the program folder"
    done
    ln "$program_dir/zorvane" "$1/zorvane" 2>/dev/null || cp "$program_dir/zorvane" "$1/zorvane"
    rm -f "$1/ZorVane.cfg" "$1"/*.lock "$1/DeviceRegistry.txt" "$1/ZorVane.hsc" "$1/screenshot.bmp" "$1"/Save/*
    "$here/write_cfg.sh" 0 "$1/ZorVane.cfg" 5=0 6=0 19=16 || fail "cannot write the settings"
}

# run FOLDER INPUT: the program headless on the input, stopped after RunSeconds; its status (124 stopped).
run() {
    ZV_HEADLESS=1 ZV_FRAMES=$(($(last_frame "$2") + FrameMargin)) ZV_INPUT=$2 timeout -k 5 "$RunSeconds" \
        "$1/zorvane" >"$1/stdout.txt" 2>"$1/stderr.txt"
}

# The files of a folder, relative, one a line, sorted.
files_of() {
    (cd "$1" && find . \( -type f -o -type l -o -type p \) | sed 's|^\./||' | sort)
}

rm -rf "$scratch"
mkdir -p "$scratch"
# Links are made with whole paths, so that they reach outside from wherever they stand.
scratch=$(cd "$scratch" && pwd)
program_dir=$(cd "$program_dir" && pwd)
[ -x "$program_dir/zorvane" ] || fail "no program in $program_dir"
mapfile -t table < <("$names_tool")
[ "${#table[@]}" -gt 0 ] || fail "$names_tool printed no names"
close_play="$scratch/close_play.txt"
awk '/^#@ close/ { print "170 close"; exit } { print }' "$play" >"$close_play"

# The clean run: it plays, and every file it leaves is in the table.
clean="$scratch/clean"
fresh "$clean"
files_of "$clean" >"$scratch/before.txt"
run "$clean" "$play" || { cat "$clean/stderr.txt"; fail "the clean run ended with $?"; }
for f in Save/lastses.zvs ZorVane.hsc screenshot.bmp DeviceRegistry.txt; do
    [ -f "$clean/$f" ] || fail "the clean run left no $f: the play did not reach it"
done
printf '%s\n' "${table[@]}" stdout.txt stderr.txt | sort >"$scratch/known.txt"
left=$(comm -23 <(files_of "$clean") <(sort -u "$scratch/before.txt" "$scratch/known.txt"))
[ -z "$left" ] || fail "the program wrote files the table of names lacks: $left"
mapfile -t shipped < <(cd "$program_dir" && find . -type f ! -name zorvane ! -name ZorVane.cfg ! -name '*.lock' \
    ! -name DeviceRegistry.txt ! -path './Save/*' | sed 's|^\./||' | sort)
[ "${#shipped[@]}" -gt 0 ] || fail "the program folder ships no files"

# plant FOLDER NAME KIND OUTSIDE: puts a KIND (link, dangling, pipe) at NAME.
plant() {
    local at="$1/$2"
    mkdir -p "$(dirname "$at")"
    if [ -f "$at" ]; then cp "$at" "$4/target"; else printf 'keep me' >"$4/target"; fi
    cp "$4/target" "$scratch/reference"
    rm -f "$at"
    case $3 in
        link) ln -s "$4/target" "$at" && [ -f "$at" ] || fail "the link planted at $2 does not reach its file" ;;
        dangling) rm -f "$4/target"; ln -s "$4/missing" "$at" ;;
        pipe) rm -f "$4/target"; mkfifo "$at" ;;
    esac
}

# check NAME KIND INPUT SHIPPED: one planted run and its checks.
check() {
    local name=$1 kind=$2 input=$3 shipped=$4 folder="$scratch/case" outside="$scratch/outside" status
    rm -rf "$outside"
    mkdir -p "$outside"
    fresh "$folder"
    plant "$folder" "$name" "$kind" "$outside"
    local started=$SECONDS
    run "$folder" "$input"
    status=$?
    local what="$name ($kind, $(basename "$input" .txt))"
    [ "$status" != 124 ] && [ "$status" != 137 ] || fail "$what: the program still ran after ${RunSeconds}s"
    if [ "$kind" = link ]; then
        cmp -s "$outside/target" "$scratch/reference" || fail "$what: the linked file outside was changed"
        [ "$(ls -A "$outside")" = target ] || fail "$what: files were made outside: $(ls -A "$outside")"
    else
        [ -z "$(ls -A "$outside")" ] || fail "$what: files were made outside: $(ls -A "$outside")"
    fi
    if [ "$shipped" = 1 ]; then
        [ "$status" = 0 ] || [ "$status" = 255 ] || { cat "$folder/stderr.txt"; fail "$what: ended with $status"; }
    else
        [ "$status" = 0 ] || { cat "$folder/stderr.txt"; fail "$what: ended with $status, expected 0"; }
        if [ "$input" = "$play" ]; then
            [ -f "$folder/Save/lastses.zvs" ] && [ ! -L "$folder/Save/lastses.zvs" ] ||
                fail "$what: the quit saved no session"
        fi
    fi
    echo "$what: ended with $status in $((SECONDS - started))s"
}

for name in "${table[@]}"; do
    for kind in link dangling pipe; do
        check "$name" "$kind" "$play" 0
    done
    check "$name" pipe "$close_play" 0
done
for name in "${shipped[@]}"; do
    for kind in link dangling pipe; do
        check "$name" "$kind" "$play" 1
    done
done
echo "planted at ${#table[@]} names of the table and ${#shipped[@]} shipped files: every run passed"
