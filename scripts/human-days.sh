#!/usr/bin/env bash
# Plays days on the largest sample map (Endless Plains, 768 x 768) as a human would, headless, in a scratch
# copy of a build's program folder with the default settings (no ZorVane.cfg, so the end-of-turn reminder
# asks and is answered Yes): a new game from the main menu, then every day a walk of the hero (a tap plans
# it, a second tap walks it, back and forth below the castle) and End Turn, the computer kingdom playing
# its turn after each, the week's news read at every week's start. Prints the peak resident memory, the fresh pages (page faults) of an End Turn and
# the longest frame of each kind of wait, each frame timed by the program itself (ZV_FRAME_TIMES).
#   scripts/human-days.sh [BUILD_DIR] [DAYS]     (default build/release, 30 days)
# The frame log, the input script and the last autosave are kept in BUILD_DIR/human-days/ for a closer look.
set -euo pipefail
build=${1:-build/release}
days=${2:-30}
[ -x "$build/ZorVane/zorvane" ] && [ -f "$build/ZorVane/Maps/endless.zvm" ] ||
  { echo "build the game and its sample maps in $build first" >&2; exit 2; }
out="$build/human-days"
mkdir -p "$out"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp -R "$build/ZorVane/." "$scratch/run/"
rm -f "$scratch/run"/*.lock "$scratch/run/ZorVane.cfg" "$scratch/run/Save"/*

# Screen places on the 320 x 240 landscape screen; frames at the game's 30 ms a frame. A map cell (dx, dy)
# away from the hero lies at (160 + 20 (dx - dy), 117 + 10 (dx + dy)) while the map is centred on him.
EndTurn="308 230"     # the side panel's end turn button
Yes="135 135"         # "Yes" of the question whether to end the turn with travel points left; when it
                      # does not ask, the tap only shows a path to open ground below the hero
News="160 120"        # the new week's news goes at a tap (days 8, 15, 22 and 29)
First="140 167"       # day 1: from the castle's gate to the cell (2, 3) from it, below the castle
Out="240 117"         # then back and forth between there and the cell (4, 1) from the gate: (2, -2) ...
Home="80 117"         # ... and (-2, 2) back
DayFrames=700         # a day: the walk, End Turn, the computer kingdom's turn
Open=200              # the frames of the menu, the scenario list and the opening of the map
{
  echo "10 tap 160 111    # main menu: \"Start New Game\""
  echo "20 tap 140 86     # scenario list: the second row, \"Endless Plains\""
  echo "30 tap 105 203    # \"Ok\" of the scenario list"
  echo "40 tap 105 193    # \"Ok\" of the scenario settings: the human against the computer"
  for ((d = 0; d < days; ++d)); do
    f=$((Open + d * DayFrames))
    if [ "$d" -eq 0 ]; then cell=$First; elif [ $((d % 2)) -eq 1 ]; then cell=$Out; else cell=$Home; fi
    [ $((d % 7)) -eq 0 ] && [ "$d" -gt 0 ] && echo "$f tap $News   # day $((d + 1)): the new week's news"
    echo "$((f + 30)) tap $cell   # day $((d + 1)): the walk is planned ..."
    echo "$((f + 40)) tap $cell   # ... and walked"
    echo "$((f + 300)) tap $EndTurn  # End Turn"
    echo "$((f + 310)) tap $Yes   # \"Yes\", should the reminder ask"
  done
} > "$out/session"
frames=$((Open + days * DayFrames))
env ZV_HEADLESS=1 ZV_FRAMES="$frames" ZV_INPUT="$out/session" ZV_FRAME_TIMES="$out/frames" \
  ZV_SCREENSHOT="$out/last.png" /usr/bin/time -f %M -o "$scratch/rss" "$scratch/run/zorvane" >/dev/null 2>"$out/stderr" ||
  { echo "the program failed; see $out/stderr" >&2; exit 1; }
[ -f "$scratch/run/Save/save08.zvs" ] || { echo "the session never ended a turn (no autosave)" >&2; exit 1; }
cp "$scratch/run/Save/save08.zvs" "$out/"

# Each frame's kind by where it falls in the script: the End Turn's frames run from its tap to the next
# day's walk, so they hold the autosave, the computer kingdom's turn and the new day. A frame's wall time
# holds the waits for a core on a loaded machine; its processor time beside it is the work alone.
awk -v open="$Open" -v day="$DayFrames" -v days="$days" -v peak="$(cat "$scratch/rss")" '
  function kind(frame,   d, at) {
    if (frame <= 10) return "start-up to the main menu"
    if (frame <= 40) return "menu and scenario dialogs"
    if (frame <= open + 30) return "opening the map"
    d = int((frame - open - 31) / day); at = (frame - open - 31) % day
    if (at < 270) return "walk"
    if (d == 0) return "first End Turn (autosave included)"
    if ((d + 1) % 28 == 0) return "End Turn into a new month"
    return "later End Turns"
  }
  function turn(frame) { return int((frame - open - 31) / day) }
  {
    k = kind($1)
    if ($2 > longest[k]) { longest[k] = $2; at[k] = $1 }
    if ($5 > busiest[k]) busiest[k] = $5
    if (k ~ /End Turn/) { t = turn($1); faults[t] += $3; if ($2 > turnLongest[t]) turnLongest[t] = $2 }
    if ($1 == open + 31 + day - 1) afterDay1 = $4
  }
  END {
    printf "peak RSS over %d days: %.1f MB (%d KiB); after day 1: %.1f MB\n", days, peak / 1024, peak, afterDay1 / 1024
    for (t = 2; t < days; ++t) { sum += faults[t]; ++n }
    if (n > 0) printf "fresh pages of an End Turn (days 3-%d, mean): %d (%.1f MB); of the first: %d\n", days, sum / n,
      sum / n * 4 / 1024, faults[0]
    over = 0; for (t = 1; t < days; ++t) if (turnLongest[t] > 30000) ++over
    printf "later End Turns whose longest frame is over 30 ms: %d of %d\n", over, days - 1
    split("start-up to the main menu|menu and scenario dialogs|opening the map|walk|first End Turn (autosave included)|later End Turns|End Turn into a new month", order, "|")
    for (i = 1; i <= 7; ++i) if (order[i] in longest)
      printf "longest frame, %s: %.1f ms (frame %d); most processor time in a frame: %.1f ms\n", order[i],
        longest[order[i]] / 1000, at[order[i]], busiest[order[i]] / 1000
  }' "$out/frames"
