# Sourced by the program's tests that make their input scripts from the ones in this folder. The sourcing
# script sets `here` (this folder).

# last_frame SCRIPT: the highest frame number of an input script.
last_frame() {
    awk '!/^[[:space:]]*(#|$)/ { if ($1 > last) last = $1 } END { print last + 0 }' "$1"
}

# cut_frame SCRIPT: the frame of the script's cut line ("#@ cut": the map shown and no dialog open); fails
# when it has none.
cut_frame() {
    awk '/^#@ cut/ { print last + 0; found = 1; exit } !/^[[:space:]]*(#|$)/ { last = $1 } END { if (!found) exit 1 }' "$1"
}

# shifted SCRIPT FIRST LAST SHIFT: the steps of SCRIPT from frame FIRST to LAST (inclusive), SHIFT added to
# each frame.
shifted() {
    awk -v first="$2" -v last="$3" -v shift="$4" \
        '!/^[[:space:]]*(#|$)/ && $1 >= first && $1 <= last { $1 = $1 + shift; print }' "$1"
}

# duel_start_frame: the frame of the "Ok" of the scenario settings in duel_game.txt; the duel's map is shown
# with nothing over it ten frames later. Empty when the script holds no such step.
duel_start_frame() {
    awk '/"Ok" of the scenario settings/ { print $1; exit }' "$here/duel_game.txt"
}
