#!/usr/bin/env bash
# Fails when a library's file includes a header of a library above it. The libraries, lowest first:
#   device < vuvoz/base < vuvoz/io < vuvoz/gfx < vuvoz/platform < vuvoz/ui < game/media < game/model
#   < game/combat/rules < game/widgets < game/dialogs < game/combat/view < game/combat/drivers
#   < game/screens < game/ai < game (the files straight in game/: the program put together, its globals, its entry)
# A folder may include its own headers and those of every folder under it; the model reaches the folders
# above it only through the interfaces they implement. The battle's rules draw nothing: besides the game's
# views above them, they include nothing of the toolkit's views (vuvoz/ui) either. No library of the product
# includes a header of the builder (tools/), of the tests (tests/) or of the benchmarks (bench/), which are
# built on top of it. Takes an optional tree root.
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root"

layers="device vuvoz/base vuvoz/io vuvoz/gfx vuvoz/platform vuvoz/ui game/media game/model game/combat/rules
        game/widgets game/dialogs game/combat/view game/combat/drivers game/screens game/ai game"
# The trees built on top of the product, whose headers no library of it includes.
outside="tools tests bench"
# The toolkit's room of views and their machinery, which the battle's rules never include.
toolkit_views="vuvoz/ui"
folders=()
for folder in $layers; do
  [ "$folder" = game ] && continue # its root files, listed below, the rooms under it being listed already
  [ -d "$folder" ] && folders+=("$folder")
done
for file in game/*.h game/*.cpp; do
  [ -f "$file" ] && folders+=("$file")
done

grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' --include='*.h' --include='*.cpp' "${folders[@]}" |
awk -v layers="$layers" -v views="$toolkit_views" -v outside="$outside" '
  BEGIN {
    n = split(layers, order, /[[:space:]]+/); for (i = 1; i <= n; ++i) rank[order[i]] = i
    n = split(outside, trees, /[[:space:]]+/); for (i = 1; i <= n; ++i) above[trees[i]] = 1
  }
  # The library of a path: its first part, or under game/ and vuvoz/ its first two (the rooms of the
  # toolkit), or its first three where those are a library of their own (the rooms of the battle). A
  # file straight in game/ is of the program put together ("game"); a header straight in vuvoz/ is in none
  # of the rooms and is named so.
  function library(path,   parts, k) {
    k = split(path, parts, "/")
    if (parts[1] == "game") {
      if (k > 3 && (parts[1] "/" parts[2] "/" parts[3]) in rank) return parts[1] "/" parts[2] "/" parts[3]
      return k > 2 ? parts[1] "/" parts[2] : "game"
    }
    if (parts[1] == "vuvoz") return k > 2 ? parts[1] "/" parts[2] : "vuvoz"
    return k > 1 ? parts[1] : ""
  }
  {
    split($0, at, ":")
    file = at[1]; line = at[2]
    if (!match($0, /"[^"]+"/)) next
    header = substr($0, RSTART + 1, RLENGTH - 2)
    from = library(file); to = library(header)
    if (from == "game/combat/rules" && to == views) {
      printf "%s:%s: the rules of the battle include %s, a view of the toolkit\n", file, line, header > "/dev/stderr"
      failed = 1
    }
    if (to in above) {
      printf "%s:%s: includes %s, a header of %s/, which the product never includes\n", file, line, header, to > "/dev/stderr"
      failed = 1
      next
    }
    if (to == "vuvoz") {
      printf "%s:%s: includes %s, which is in none of the rooms of the toolkit\n", file, line, header > "/dev/stderr"
      failed = 1
    }
    if (!(to in rank) || !(from in rank)) next
    if (rank[to] > rank[from]) {
      printf "%s:%s: %s includes %s, a header of %s above it\n", file, line, from, header, to > "/dev/stderr"
      failed = 1
    }
  }
  END {
    if (failed) { print "layering check failed: includes point up" > "/dev/stderr"; exit 1 }
  }'
