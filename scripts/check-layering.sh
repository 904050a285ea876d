#!/usr/bin/env bash
# Fails when a library's file includes a header of a library above it. The libraries, lowest first:
#   device < vuvoz/base < vuvoz/io < vuvoz/gfx < vuvoz/platform < vuvoz/ui < game/media < game/model
#   < game/combat/rules < game/widgets < game/dialogs < game/combat/view < game/combat/drivers
#   < game/screens < game/ai < game (the files straight in game/: the program put together, its globals, its entry)
# A folder may include its own headers and those of every folder under it; the model reaches the folders
# above it only through the interfaces they implement. The battle's rules draw nothing: besides the game's
# views above them, they include nothing of the toolkit's views (vuvoz/ui) either. No library of the product
# includes a header of the builder (tools/), of the tests (tests/) or of the benchmarks (bench/), which are
# built on top of it. Every include of a project header is a path from the root in double quotes: the check
# refuses a bare or relative name ("Support.h", "../../game/..."), a project header in angle brackets and a
# file in, or a header of, a folder it does not rank (a new room is given its place in the order first).
# Takes an optional tree root.
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root"

layers="device vuvoz/base vuvoz/io vuvoz/gfx vuvoz/platform vuvoz/ui game/media game/model game/combat/rules
        game/widgets game/dialogs game/combat/view game/combat/drivers game/screens game/ai game"
# The trees built on top of the product, whose headers no library of it includes.
outside="tools tests bench"
# The toolkit's room of views and their machinery, which the battle's rules never include.
toolkit_views="vuvoz/ui"
# Every source file of the tree, the build folders and hidden ones aside.
files=$(find . -mindepth 1 \( -path './build*' -o -name '.*' \) -prune -o -type f \( -name '*.h' -o -name '*.cpp' \) -print |
  sed 's|^\./||' | sort)
[ -z "$files" ] && exit 0

{
  printf '%s\n' "$files" | sed 's/^/file:/'
  printf '%s\n' "$files" | tr '\n' '\0' |
    xargs -0 grep -nHE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]' | sed 's/^/include:/' || true
} |
awk -v layers="$layers" -v views="$toolkit_views" -v outside="$outside" '
  BEGIN {
    n = split(layers, order, /[[:space:]]+/); for (i = 1; i <= n; ++i) rank[order[i]] = i
    n = split(outside, trees, /[[:space:]]+/); for (i = 1; i <= n; ++i) above[trees[i]] = 1
    # The first parts of the project'"'"'s paths: where a path from the root starts.
    for (l in rank) { split(l, parts, "/"); top[parts[1]] = 1 }
    for (t in above) top[t] = 1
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
  function known(lib) { return lib in rank || lib in above || lib == "vuvoz" }
  function fail(message) { print message > "/dev/stderr"; failed = 1 }
  /^file:/ {
    file = substr($0, 6); lib = library(file)
    if (lib == "vuvoz") fail(file ": is in none of the rooms of the toolkit")
    else if (!known(lib)) fail(file ": is in a folder the layering check does not rank")
    next
  }
  {
    entry = substr($0, 9)
    split(entry, at, ":")
    file = at[1]; line = at[2]
    if (match(entry, /<[^>]+>/)) {
      header = substr(entry, RSTART + 1, RLENGTH - 2)
      split(header, parts, "/")
      if (parts[1] in top)
        fail(file ":" line ": includes <" header ">, a header of the project in angle brackets")
      next
    }
    if (!match(entry, /"[^"]+"/)) next
    header = substr(entry, RSTART + 1, RLENGTH - 2)
    split(header, parts, "/")
    if (!(parts[1] in top) || index(header, "/") == 0 || header ~ /(^|\/)\.\.?\//) {
      fail(file ":" line ": includes \"" header "\", not a path from the root of the tree")
      next
    }
    from = library(file); to = library(header)
    if (!known(to)) {
      fail(file ":" line ": includes " header ", a header of a folder the layering check does not rank")
      next
    }
    if (from == "game/combat/rules" && to == views)
      fail(file ":" line ": the rules of the battle include " header ", a view of the toolkit")
    if (from in above) next
    if (to in above) {
      fail(file ":" line ": includes " header ", a header of " to "/, which the product never includes")
      next
    }
    if (to == "vuvoz")
      fail(file ":" line ": includes " header ", which is in none of the rooms of the toolkit")
    if (!(to in rank) || !(from in rank)) next
    if (rank[to] > rank[from])
      fail(file ":" line ": " from " includes " header ", a header of " to " above it")
  }
  END {
    if (failed) { print "layering check failed: an include points up or is not a path from the root" > "/dev/stderr"; exit 1 }
  }'
