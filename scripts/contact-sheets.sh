#!/usr/bin/env bash
# Writes contact sheets of every sprite group of the sample game.gfx, with mock adventure-map and battle
# screens, into a folder (default build/contact-sheets) with an index.html to look at them all. When the
# screens' gallery script is there, the gallery is written beside them with the same art.
# Usage: scripts/contact-sheets.sh [FOLDER] [PRESET]
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-build/contact-sheets}"
preset="${2:-debug}"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j3 --target zv_databuilder >/dev/null
mkdir -p "$out"
"build/$preset/tools/zv_databuilder" --sheets "$out"
if [ -x scripts/gallery.sh ]; then
  scripts/gallery.sh "$out/gallery" "$preset"
fi
echo "contact sheets in $out/index.html"
