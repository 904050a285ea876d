#!/usr/bin/env bash
# duel_questions.sh PROGRAM_DIR SCRATCH_DIR FACTS_TOOL: plays duel_questions.txt headless with every setting
# at its default (no ZorVane.cfg) through scripted_game.sh, and reads what the questions did from the
# saved games with FACTS_TOOL (zv_saved_game_facts):
# - up to its cut, then a quit: "No" to the End Turn reminder kept day 1, the hero at the gate with his
#   travel points, and wrote no autosave;
# - the whole script, twice: each run ends with 0 and leaves the autosave, both the same; in it the
#   goblins of the dwelling and the centaurs are in the hero's army, the dwelling is empty, the kingdom
#   holds the green key, the green border guard and both groups are gone, the blue guard stays, and the
#   hero stands beyond the border on day 3.
set -u

program_dir=$1
scratch=$2
facts_tool=$3
here=$(dirname "$0")
script="$here/duel_questions.txt"
quit_steps="$here/duel_quit.txt"

fail() {
    echo "$*"
    exit 1
}

# facts SAVED_GAME: the tool's lines for the saved game.
facts() {
    "$facts_tool" "$program_dir" "$1" || fail "cannot read the facts of $1"
}

# expect FACTS LINE WHAT: a line of FACTS is LINE (an extended regular expression).
expect() {
    grep -qxE -- "$2" <<<"$1" || { printf '%s\n' "$1"; fail "$3: no line \"$2\""; }
}

# expect_none FACTS PATTERN WHAT: no line of FACTS matches PATTERN.
expect_none() {
    ! grep -q -- "$2" <<<"$1" || { printf '%s\n' "$1"; fail "$3: a line matches \"$2\""; }
}

rm -rf "$scratch"
mkdir -p "$scratch"

bash "$here/scripted_game.sh" --default-settings "$program_dir" "$scratch" "$script" "$quit_steps" quit ||
    fail "the run up to the cut failed"
[ ! -e "$scratch/quit/Save/save08.zvs" ] || fail "\"No\" to the reminder still wrote the autosave"
at_cut=$(facts "$scratch/quit/Save/lastses.zvs")
expect "$at_cut" "day 1" "\"No\" to the reminder ended the turn"
expect "$at_cut" "hero 6 8 [0-9]+" "the hero left the gate"
points=$(grep -xE 'hero 6 8 [0-9]+' <<<"$at_cut" | cut -d' ' -f4)
[ "$points" -gt 27 ] || fail "the hero at the cut has $points travel points, too few for the reminder to ask"
expect_none "$at_cut" "^stack 6 " "goblins in the army before the dwelling was visited"

bash "$here/scripted_game.sh" --default-settings "$program_dir" "$scratch" "$script" "$quit_steps" whole ||
    fail "the whole script failed"
end=$(facts "$scratch/first/Save/save08.zvs")
expect "$end" "day 3" "the autosave is not of day 3"
expect "$end" "stack 6 20" "the goblins of the dwelling did not join"
expect "$end" "dwelling 8 6 6 0" "the goblin camp still offers creatures"
expect "$end" "stack 18 4" "the centaurs did not join"
expect_none "$end" "^guard 9 4 " "the centaurs are still on the map"
expect "$end" "keys 2" "the kingdom holds other keys than the green one"
expect_none "$end" "^keyguard 7 2 " "the green border guard still stands"
expect "$end" "keyguard 12 14 2" "the blue border guard is gone"
expect_none "$end" "^guard 6 1 " "the skeletons did not scatter"
expect "$end" "hero 6 1 [0-9]+" "the hero is not beyond the border"
echo "passed"
