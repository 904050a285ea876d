# Sourced by the program's tests that end a run while a game is played: the steps they share. The sourcing
# script defines `fail` and sets `scratch` (its folders are $scratch/NAME) and `facts_tool`, `program_dir`.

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
