#!/usr/bin/env bash
# Fails when a library's file includes a header of a library above it. The libraries, lowest first:
#   device < vuvoz < game/media < game/model < game/dialogs < game/combat < game/screens < game/ai
# A folder may include its own headers and those of every folder under it; the model reaches the folders
# above it only through the interfaces they implement. Takes an optional tree root.
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root"

layers="device vuvoz game/media game/model game/dialogs game/combat game/screens game/ai"
folders=()
for folder in $layers; do
  [ -d "$folder" ] && folders+=("$folder")
done

grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' --include='*.h' --include='*.cpp' "${folders[@]}" |
awk -v layers="$layers" '
  BEGIN { n = split(layers, order, " "); for (i = 1; i <= n; ++i) rank[order[i]] = i }
  # The library of a path: its first part, or its first two under game/.
  function library(path,   parts, k) {
    k = split(path, parts, "/")
    if (parts[1] == "game") return k > 2 ? parts[1] "/" parts[2] : ""
    return k > 1 ? parts[1] : ""
  }
  {
    split($0, at, ":")
    file = at[1]; line = at[2]
    if (!match($0, /"[^"]+"/)) next
    header = substr($0, RSTART + 1, RLENGTH - 2)
    from = library(file); to = library(header)
    if (!(to in rank) || !(from in rank)) next
    if (rank[to] > rank[from]) {
      printf "%s:%s: %s includes %s, a header of %s above it\n", file, line, from, header, to > "/dev/stderr"
      failed = 1
    }
  }
  END {
    if (failed) { print "layering check failed: includes point up" > "/dev/stderr"; exit 1 }
  }'
