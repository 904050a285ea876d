#!/usr/bin/env bash
# planted_names.sh PROGRAM_DIR SCRATCH_DIR NAMES_TOOL: something planted at every name the program writes
# or reads in its folder, one at a time, in a fresh copy of the folder; each copy is played headless
# through planted_play.txt (a new game, an End Turn, a slot saved and loaded again, the screenshot, the
# hall of fame), once to the menu's quit and once to a window close there.
#
# The names: those NAMES_TOOL (zv_program_folder_names) prints, taken from where the program names them,
# the save folder itself, and every file the program ships in its folder (its data and maps). A clean run
# first shows that every file the program leaves in its folder is one of them, so a file the program
# starts to write is tested the day it is written. The kinds planted:
# - link: a link to a file outside the folder (a copy of the shipped file, where there is one, so the game
#   reads what it would; a folder outside for the save folder);
# - dangling: a link to a name outside that must stay missing;
# - pipe, socket: a pipe or a socket of the file system;
# - hardlock: a hard link to the window's own lock file (made before the start, so the program takes it
#   as its lock); at the lock's own name, a hard link to the settings;
# - hardfile: a hard link to a shipped data file, which must keep its bytes;
# - folder: an empty folder;
# - unreadable: a file of mode 000 (when the test runs as root, the program runs as an unprivileged user
#   in a copy of the folder that user owns, so that the mode holds).
# Each run must:
# - end by itself within RunSeconds (a planted pipe makes nothing wait), the close as well as the quit;
# - leave what is outside as it was: the linked file byte for byte, nothing created; the shipped file a
#   hard link names as it was;
# - at a name the program writes or may miss (the table), start, play and end with 0, with every file the
#   play writes (Written) a file of the folder, except where the plant rightly refuses them (a folder at
#   a file's name is the player's and is not removed; anything at the save folder's own name leaves no
#   folder to save into); at a shipped file, end with 0 or with the start-up failure (-1).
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

# As root the program runs as this user, so that a file's mode holds for it.
Player=65534
as_player=()
[ "$(id -u)" = 0 ] && as_player=(setpriv --reuid=$Player --regid=$Player --clear-groups)

# own FOLDER...: the folders (and what is in them but the linked program) given to the player.
own() {
    [ "${#as_player[@]}" -gt 0 ] || return 0
    find "$@" ! -name zorvane -exec chown -h $Player:$Player {} + || fail "cannot give $* to the player"
}

# run FOLDER INPUT: the program headless on the input, stopped after RunSeconds; its status (124 stopped).
run() {
    ZV_HEADLESS=1 ZV_FRAMES=$(($(last_frame "$2") + FrameMargin)) ZV_INPUT=$2 timeout -k 5 "$RunSeconds" \
        "${as_player[@]}" "$1/zorvane" >"$1/stdout.txt" 2>"$1/stderr.txt"
}

# The files of a folder, relative, one a line, sorted.
files_of() {
    (cd "$1" && find . \( -type f -o -type l -o -type p \) | sed 's|^\./||' | sort)
}

rm -rf "$scratch"
mkdir -p "$scratch"
# Links are made with whole paths, so that they reach outside from wherever they stand.
scratch=$(cd "$scratch" && pwd)
# Where the runs' folders go: the scratch folder, unless the player cannot reach it (a checkout inside a
# folder only its owner may enter); then a folder of their own that anyone may enter, removed at the end,
# with the play beside them.
runs=$scratch
if [ "${#as_player[@]}" -gt 0 ] && ! "${as_player[@]}" test -r "$play" -a -x "$scratch" 2>/dev/null; then
    runs=$(mktemp -d /tmp/zv-planted.XXXXXX) || fail "cannot make a folder for the runs"
    trap 'rm -rf "$runs"' EXIT
    chmod 755 "$runs"
    cp "$play" "$runs/planted_play.txt" || fail "cannot copy the play"
    play="$runs/planted_play.txt"
fi
program_dir=$(cd "$program_dir" && pwd)
[ -x "$program_dir/zorvane" ] || fail "no program in $program_dir"
mapfile -t table < <("$names_tool")
[ "${#table[@]}" -gt 0 ] || fail "$names_tool printed no names"
close_play="$runs/close_play.txt"
awk '/^#@ close/ { print "340 close"; exit } { print }' "$play" >"$close_play"

# The clean run: it plays, and every file it leaves is in the table.
clean="$runs/clean"
fresh "$clean"
own "$clean"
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

# The shipped file a hard link names, and the lock's name.
linked_data=Data/fonts.dat
lock_name=$(printf '%s\n' "${table[@]}" | grep '\.lock$' | head -n 1)
[ -f "$program_dir/$linked_data" ] && [ -n "$lock_name" ] || fail "no $linked_data or no lock among the names"

# plant FOLDER NAME KIND OUTSIDE: puts a KIND (see the top) at NAME.
plant() {
    local at="$1/$2"
    mkdir -p "$(dirname "$at")"
    if [ -d "$at" ]; then
        mkdir -p "$4/target"
    elif [ -f "$at" ]; then
        cp "$at" "$4/target"
    else
        printf 'keep me' >"$4/target"
    fi
    rm -rf "$4.reference"
    cp -R "$4/target" "$4.reference"
    rm -rf "$at"
    case $3 in
        link) ln -s "$4/target" "$at" && [ -e "$at" ] || fail "the link planted at $2 does not reach its target" ;;
        dangling) rm -rf "$4/target"; ln -s "$4/missing" "$at" ;;
        pipe) rm -rf "$4/target"; mkfifo "$at" ;;
        socket)
            rm -rf "$4/target"
            python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$at" ||
                fail "cannot plant a socket at $2" ;;
        hardlock)
            rm -rf "$4/target"
            if [ "$2" = "$lock_name" ]; then ln "$1/ZorVane.cfg" "$at"; else : >"$1/$lock_name"; ln "$1/$lock_name" "$at"; fi ;;
        hardfile) rm -rf "$4/target"; ln "$1/$([ "$2" = "$linked_data" ] && echo Maps/duel.zvm || echo "$linked_data")" "$at" ;;
        folder) rm -rf "$4/target"; mkdir "$at" ;;
        unreadable) rm -rf "$4/target"; printf 'keep me' >"$at"; chmod 000 "$at" ;;
    esac
}

# What the play writes, each a file of the folder after the run: the End Turn's autosave, the slot saved,
# the session the quit saves, the hall of fame, the screenshot, the settings and the device's registry.
Written=(Save/save08.zvs Save/save01.zvs Save/lastses.zvs ZorVane.hsc screenshot.bmp ZorVane.cfg DeviceRegistry.txt)

# check NAME KIND INPUT SHIPPED SLOT: one planted run in folders of its own (case-SLOT, outside-SLOT), which
# it leaves only when the run failed.
check() {
    local name=$1 kind=$2 input=$3 shipped=$4 folder="$runs/case-$5" outside="$runs/outside-$5" status
    rm -rf "$outside"
    mkdir -p "$outside"
    fresh "$folder"
    plant "$folder" "$name" "$kind" "$outside"
    own "$folder" "$outside"
    local started=$SECONDS
    run "$folder" "$input"
    status=$?
    local what="$name ($kind, $(basename "$input" .txt))"
    [ "$status" != 124 ] && [ "$status" != 137 ] || fail "$what: the program still ran after ${RunSeconds}s"
    if [ "$kind" = link ]; then
        diff -r "$outside/target" "$outside.reference" >/dev/null || fail "$what: the linked file outside was changed"
        [ "$(ls -A "$outside")" = target ] || fail "$what: files were made outside: $(ls -A "$outside")"
    else
        [ -z "$(ls -A "$outside")" ] || fail "$what: files were made outside: $(ls -A "$outside")"
    fi
    if [ "$name" != "$linked_data" ]; then
        cmp -s "$folder/$linked_data" "$program_dir/$linked_data" || fail "$what: $linked_data was changed"
    fi
    if [ "$shipped" = 1 ]; then
        [ "$status" = 0 ] || [ "$status" = 255 ] || { cat "$folder/stderr.txt"; fail "$what: ended with $status"; }
    else
        [ "$status" = 0 ] || { cat "$folder/stderr.txt"; fail "$what: ended with $status, expected 0"; }
        local refused=0
        [ "$name" = Save ] && [ "$kind" != folder ] && refused=1
        [ "$kind" = folder ] && [[ "$name" != *.tmp ]] && [ "$name" != "$lock_name" ] && refused=1
        # Without the test's settings (anything but a link to them at their name) the play's taps do not
        # follow the game (the hero reminder asks at the End Turn): the settings are still written.
        local expected=("${Written[@]}") written
        [ "$name" = ZorVane.cfg ] && [ "$kind" != link ] && expected=(ZorVane.cfg)
        # A link to a file that holds no backlight time-outs gives the registry nothing to write back.
        [ "$name" = DeviceRegistry.txt ] && [ "$kind" = link ] && expected=("${Written[@]:0:6}")
        if [ "$input" = "$play" ] && [ "$refused" = 0 ]; then
            for written in "${expected[@]}"; do
                [ -f "$folder/$written" ] && [ ! -L "$folder/$written" ] ||
                    fail "$what: the play left no $written: $(cat "$folder/stderr.txt")"
            done
        fi
    fi
    echo "$what: ended with $status in $((SECONDS - started))s"
    rm -rf "$folder" "$outside" "$outside.reference"
}

# The runs are independent, so they go side by side, as many at once as there are processors; a failed
# one has said why, and the rest still run.
Jobs=$(nproc 2>/dev/null || echo 2)
slots=0
running=0
failed=0
in_background() {
    if [ "$running" -ge "$Jobs" ]; then
        wait -n || failed=1
        running=$((running - 1))
    fi
    slots=$((slots + 1))
    check "$@" "$slots" &
    running=$((running + 1))
}

Kinds=(link dangling pipe socket hardlock hardfile folder unreadable)
for name in "${table[@]}" Save; do
    for kind in "${Kinds[@]}"; do
        in_background "$name" "$kind" "$play" 0
    done
    in_background "$name" pipe "$close_play" 0
done
for name in "${shipped[@]}"; do
    for kind in "${Kinds[@]}"; do
        in_background "$name" "$kind" "$play" 1
    done
done
while [ "$running" -gt 0 ]; do
    wait -n || failed=1
    running=$((running - 1))
done
[ "$failed" = 0 ] || fail "a planted run failed (said above)"
echo "planted ${#Kinds[@]} kinds at ${#table[@]} names of the table, the save folder and ${#shipped[@]} shipped files:" \
    "every run passed"
