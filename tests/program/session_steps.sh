# Sourced by the program's tests that end a run while a game is played: the steps they share. The sourcing
# script defines `fail` and sets `here` (this folder), `scratch` (its runs' folders are $scratch/NAME),
# `program_dir` and `facts_tool`.

# fresh NAME [WORD=VALUE ...]: $scratch/NAME a copy of the program folder as built, with no sound, quick
# combat and the hero reminder off, and the settings words given (write_cfg.sh).
fresh() {
    local folder="$scratch/$1"
    shift
    rm -rf "$folder"
    mkdir -p "$folder"
    cp -R "$program_dir/." "$folder/"
    rm -f "$folder/ZorVane.cfg" "$folder"/*.lock "$folder/DeviceRegistry.txt" "$folder"/Save/*
    "$here/write_cfg.sh" 0 "$folder/ZorVane.cfg" 5=0 6=0 "$@" || fail "cannot write the settings"
}

facts() {
    "$facts_tool" "$program_dir" "$1" || fail "cannot read the facts of $1"
}

# resume NAME: the next start in the folder of NAME, a few frames long, resumes its session.
resume() {
    local folder="$scratch/$1"
    ZV_HEADLESS=1 ZV_FRAMES=30 "$folder/zorvane" >"$folder/resumed-stdout.txt" 2>"$folder/resumed-stderr.txt" ||
        fail "$1: the resumed start did not end with 0"
    [ ! -e "$folder/Save/lastses.zvs" ] || fail "$1: the next start did not resume Save/lastses.zvs"
    [ ! -s "$folder/resumed-stderr.txt" ] || { cat "$folder/resumed-stderr.txt"; fail "$1: the resumed start said something"; }
}
