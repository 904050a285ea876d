#!/usr/bin/env bash
# Plays days on the largest sample map (Endless Plains, 768 x 768) as a human would, in a scratch copy of
# a build's program folder with the default settings (no ZorVane.cfg, so the end-of-turn reminder asks and
# is answered Yes): a new game from the main menu, then every day a walk of the hero and End Turn, the
# computer kingdom playing its turn after each, the week's news read at every week's start. The human
# keeps his hero safe: the computer's hero comes for the castle and for a hero near it in the second week
# (a hero who waits in his castle or walks back and forth below it is attacked, and every later frame is
# a battle), so every day he walks on east, away from it, a tap planning the walk and a second walking it.
# The days played are counted from the game's own frame log (each End Turn and each new day the program
# names there); the script fails when it played fewer than it was asked.
# Prints the days played, the peak resident memory and, per kind of wait as the program named the frame
# (End Turn, the computer's turn, a new month, a battle, ...), the longest frame and the fresh pages (page
# faults), each frame timed by the program itself (ZV_FRAME_TIMES). A frame's wait is its wall time, as
# the player meets it (a disk the frame waits for included), with its processor time beside it.
#   scripts/human-days.sh [--window] [--fast] [BUILD_DIR] [DAYS]     (default build/release, 30 days)
# --window plays in a real window (under xvfb-run when no display is set), sound on where a device exists,
# in real time: 30 ms a frame, 9 s a day. Without it the run is headless on the simulated clock.
# --fast is the pace of a player who passes days as fast as the game lets him, each as soon as the turn
# has returned: End Turn + Yes every 20 frames (0.6 s in a window) from the second day to the sixth, the
# hero resting while the computer kingdom plays in the End Turn's own frame; from the seventh, when its
# turn takes up to 80 frames and its hero comes near, the walk at once and End Turn + Yes once it is
# walked, 120 frames a day.
# ZV_DISK_DELAY_MS=N in the environment plays on a slow disk (every step of a save that reaches storage
# waits N ms first).
# The frame log, the input script and the last autosave are kept in BUILD_DIR/human-days/ for a closer look.
set -euo pipefail
window=0
fast=0
while [ $# -gt 0 ]; do
  case "$1" in
    --window) window=1; shift ;;
    --fast) fast=1; shift ;;
    *) break ;;
  esac
done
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
                      # does not ask, the tap only plans a walk, which the next day's first tap replaces
News="160 120"        # the new week's news goes at a tap (days 8, 15, 22, ...)
East="300 117"        # the cell (3.5, -3.5) from the hero: east on the screen
DayFrames=300         # a day: the walk, End Turn, the computer kingdom's turn (up to 80 frames), the new day
Open=200              # the frames of the menu, the scenario list and the opening of the map
# --fast: each day ends as soon as the turn can return. Until the turn into the second week the computer
# kingdom plays its turn in the End Turn's own frame and its hero is far: from the second day to the sixth
# the hero rests and End Turn + Yes come every 20 frames (0.6 s in a window). From the seventh day its
# turn takes up to 80 frames and its hero comes for the human's: the walk east as soon as the day's
# banner has gone, End Turn + Yes once it is walked, 120 frames a day.
day_plan() {  # day index -> "frames walk walked ended yessed": the day's length and its taps' frames
  if [ "$fast" = 0 ]; then echo "$DayFrames 30 40 200 210"
  elif [ "$1" -eq 0 ]; then echo "80 30 40 70 73"  # the map's opening still shows its banner
  elif [ "$1" -lt 6 ]; then echo "20 0 0 10 13"     # no walk
  else echo "120 20 24 50 53"
  fi
}
{
  echo "10 tap 160 111    # main menu: \"Start New Game\""
  echo "20 tap 140 86     # scenario list: the second row, \"Endless Plains\""
  echo "30 tap 105 203    # \"Ok\" of the scenario list"
  echo "40 tap 105 193    # \"Ok\" of the scenario settings: the human against the computer"
  f=$Open
  for ((d = 0; d < days; ++d)); do
    read -r length walk walked ended yessed <<< "$(day_plan "$d")"
    [ $((d % 7)) -eq 0 ] && [ "$d" -gt 0 ] && echo "$f tap $News   # day $((d + 1)): the new week's news"
    if [ "$walk" -gt 0 ]; then
      echo "$((f + walk)) tap $East   # day $((d + 1)): the walk east is planned ..."
      echo "$((f + walked)) tap $East   # ... and walked"
    fi
    echo "$((f + ended)) tap $EndTurn  # End Turn"
    echo "$((f + yessed)) tap $Yes   # \"Yes\", should the reminder ask"
    f=$((f + length))
  done
  echo "# the end: frame $f"
} > "$out/session"
frames=$f
settings=(ZV_FRAMES="$frames" ZV_INPUT="$out/session" ZV_FRAME_TIMES="$out/frames" ZV_SCREENSHOT="$out/last.png")
if [ "$window" = 1 ]; then
  runner=()
  if [ -z "${DISPLAY:-}" ]; then
    command -v xvfb-run >/dev/null || { echo "--window needs a display or xvfb-run" >&2; exit 2; }
    runner=(xvfb-run -a -s "-screen 0 1280x1024x24")
  fi
else
  runner=()
  settings+=(ZV_HEADLESS=1)
fi
env "${settings[@]}" ${runner[@]+"${runner[@]}"} /usr/bin/time -f %M -o "$scratch/rss" "$scratch/run/zorvane" \
  >/dev/null 2>"$out/stderr" || { echo "the program failed; see $out/stderr" >&2; exit 1; }
[ -f "$scratch/run/Save/save08.zvs" ] && cp "$scratch/run/Save/save08.zvs" "$out/"

# Each frame's kind as the program named it (the log's last field): an End Turn's frame writes the
# autosave and passes the turn; the computer kingdom plays in its own frames; a new day, week or month
# begins in the frame where the last player's turn ends. Frames the program named nothing are the
# start-up, the menus and the map's opening before the first End Turn, the human's own day after it. A
# frame's wall time holds the waits for a core on a loaded machine; its processor time beside it is the
# work alone.
awk -v period=30000 -v asked="$days" -v open="$Open" -v peak="$(cat "$scratch/rss")" -v window="$window" -v fast="$fast" -v delay="${ZV_DISK_DELAY_MS:-0}" '
  function has(kinds, name) { return index("+" kinds "+", "+" name "+") > 0 }
  function kind(frame, kinds) {
    if (has(kinds, "battle")) return "a battle"
    if (has(kinds, "new-month")) return "the turn into a new month"
    if (has(kinds, "end-turn")) return endTurns == 1 ? "the first End Turn (autosave included)" : "a later End Turn (autosave included)"
    if (has(kinds, "new-week")) return "the turn into a new week"
    if (has(kinds, "new-day")) return "the turn into a new day"
    if (has(kinds, "computer")) return "the computer kingdom'"'"'s turn"
    if (endTurns > 0) return "the human'"'"'s day (walk, news)"
    if (frame <= 10) return "start-up to the main menu"
    if (frame <= 40) return "menu and scenario dialogs"
    if (frame <= open) return "opening the map"
    return "the human'"'"'s day (walk, news)"
  }
  {
    kinds = NF >= 6 ? $6 : "-"
    if (has(kinds, "end-turn")) ++endTurns
    if (has(kinds, "new-day")) ++newDays
    if (has(kinds, "battle") && battleFrames++ == 0) battleDay = endTurns
    k = kind($1, kinds)
    if (!(k in count)) order[++kindCount] = k
    ++count[k]
    if ($2 > longest[k]) { longest[k] = $2; at[k] = $1; busyAt[k] = $5 }
    if ($3 > mostFaults[k]) mostFaults[k] = $3
    faults[k] += $3
    # A frame is held against 30 ms by its wall time, the wait the player meets (a disk the frame waits
    # for, a core it waits for), its processor time beside it. In a window a frame of no work lasts the
    # 30 ms paint period already: there the wall time beyond the period is what the frame added.
    if (has(kinds, "end-turn") && endTurns > 1) {
      ++laterEndTurns
      wall = window ? $2 - period : $2
      if (wall > 30000) ++slowEndTurns
      if (wall > slowestWall) { slowestWall = wall; slowestBusy = $5; slowestAt = $1 }
    }
  }
  END {
    printf "played %d of %d days (%d End Turns; the game reached day %d)\n", endTurns, asked, endTurns, newDays + 1
    printf "run: %s%s%s\n", window ? "in a window, real time" : "headless, simulated clock", fast ? ", the fast pace" : "",
      (delay > 0 ? sprintf(", a slow disk (%d ms a storage step)", delay) : "")
    printf "peak RSS over %d days: %.1f MB (%d KiB)\n", endTurns, peak / 1024, peak
    printf "later End Turn frames over 30 ms of wall time%s: %d of %d; the longest %.1f ms (frame %d, %.1f ms processor)\n",
      window ? " beyond the 30 ms paint period" : "", slowEndTurns, laterEndTurns, slowestWall / 1000, slowestAt, slowestBusy / 1000
    for (i = 1; i <= kindCount; ++i) {
      k = order[i]
      printf "%s: %d frames; longest %.1f ms (frame %d, %.1f ms processor); fresh pages: most %d in a frame, %d in all\n",
        k, count[k], longest[k] / 1000, at[k], busyAt[k] / 1000, mostFaults[k], faults[k]
    }
    if (battleFrames > 0)
      printf "a battle began after End Turn %d (%d frames of battle in all)\n", battleDay, battleFrames
    if (endTurns < asked) { printf "played fewer days than asked\n"; exit 1 }
  }' "$out/frames"
# The yardstick beside them: a frame of the human's own day (after the first End Turn, nothing named). In a
# window a frame lasts at least the 30 ms paint period, and on a loaded machine every frame waits for a
# core as well.
awk '$6 == "-" && seen { print $2 } $6 ~ /end-turn/ { seen = 1 }' "$out/frames" | sort -n |
  awk '{ wall[NR] = $1 }
    END {
      if (NR == 0) exit
      p90 = int(NR * 0.9); if (p90 < 1) p90 = 1
      printf "a frame of the human'"'"'s day for comparison: median %.1f ms, 90th percentile %.1f ms\n",
        wall[int((NR + 1) / 2)] / 1000, wall[p90] / 1000
    }'
