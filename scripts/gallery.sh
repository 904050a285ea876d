#!/usr/bin/env bash
# Writes a PNG of every screen, page and dialog of the game into one folder (default build/gallery) with an
# index.html that shows them all at once, grouped under their titles. The pictures are the ones the headless
# tests take of each through the real frame loop; tests/gallery/screens.txt lists them (title, test program,
# test, picture). Only the listed tests run. A listed picture that is not written, or a test that fails,
# fails the command; the index is written all the same and marks what is missing.
#
# Usage: scripts/gallery.sh [FOLDER] [PRESET]         builds the preset's test programs (default debug) first
#        scripts/gallery.sh --built BUILD [FOLDER]    uses the test programs already built in the tree BUILD
set -euo pipefail
caller="$PWD"
cd "$(dirname "$0")/.."
list="tests/gallery/screens.txt"

built=""
if [ "${1:-}" = "--built" ]; then
  built="${2:?--built needs the build tree}"
  shift 2
fi
out="${1:-build/gallery}"
preset="${2:-debug}"
case "$out" in /*) ;; *) out="$caller/$out" ;; esac
if [ -n "$built" ]; then
  case "$built" in /*) ;; *) built="$caller/$built" ;; esac
fi

# The list without comments and blank lines, its fields trimmed: title|program|test|dump|caption.
rows="$(sed -e '/^[[:space:]]*#/d' -e '/^[[:space:]]*$/d' "$list" |
  awk -F'|' -v OFS='|' '{ for (i = 1; i <= NF; ++i) gsub(/^[[:space:]]+|[[:space:]]+$/, "", $i); print }')"
bad="$(awk -F'|' 'NF != 5 || $1 == "" || $2 == "" || $3 == "" || $4 == ""' <<<"$rows")"
if [ -n "$bad" ]; then
  echo "gallery: lines of $list without their five fields:" >&2
  echo "$bad" >&2
  exit 2
fi
programs="$(cut -d'|' -f2 <<<"$rows" | sort -u)"

if [ -z "$built" ]; then
  cmake --preset "$preset" >/dev/null
  # shellcheck disable=SC2086  # one target a word
  cmake --build --preset "$preset" -j3 --target $programs >/dev/null
  built="$PWD/build/$preset"
fi

# The tests run in a scratch folder of their own, their temporary files too, so that a run beside the
# test suites (ctest -j) shares no folder with them.
scratch="$(mktemp -d "${TMPDIR:-/tmp}/zv-gallery.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/dumps" "$scratch/tmp" "$scratch/run"

status=0
for program in $programs; do
  exe="$built/tests/$program"
  if [ ! -x "$exe" ]; then
    echo "gallery: $exe is not built" >&2
    status=1
    continue
  fi
  filter="$(awk -F'|' -v p="$program" '$2 == p { print $3 }' <<<"$rows" | sort -u | paste -sd:)"
  if ! (cd "$scratch/run" && TMPDIR="$scratch/tmp" ZV_HEADLESS=1 ZV_TEST_DUMP_DIR="$scratch/dumps" \
        "$exe" --gtest_filter="$filter" --gtest_brief=1 >"$scratch/$program.log" 2>&1); then
    echo "gallery: tests of $program failed:" >&2
    tail -n 40 "$scratch/$program.log" >&2
    status=1
  fi
done

mkdir -p "$out"
rm -f "$out"/*.png "$out/index.html"
missing=()
while IFS='|' read -r title program test dump caption; do
  if [ -f "$scratch/dumps/$dump.png" ]; then
    cp "$scratch/dumps/$dump.png" "$out/$dump.png"
  else
    missing+=("$title: $dump.png ($program $test)")
  fi
done <<<"$rows"

# The index: one section a title, in the list's order, each picture at twice its size.
awk -F'|' -v folder="$out" '
  function esc(s) { gsub(/&/, "\\&amp;", s); gsub(/</, "\\&lt;", s); gsub(/>/, "\\&gt;", s); gsub(/"/, "\\&quot;", s); return s }
  BEGIN {
    print "<!DOCTYPE html>"
    print "<html><head><meta charset=\"utf-8\"><title>ZorVane: every screen</title><style>"
    print "body { background: #202020; color: #e0e0e0; font-family: sans-serif; margin: 1em 2em; }"
    print "section { margin-bottom: 2em; } h2 { border-bottom: 1px solid #606060; }"
    print "figure { display: inline-block; vertical-align: top; margin: 0 1em 1em 0; width: 640px; }"
    print "img { width: 640px; image-rendering: pixelated; border: 1px solid #606060; }"
    print ".missing { width: 640px; height: 480px; border: 2px dashed #e04040; color: #e04040; display: flex; align-items: center; justify-content: center; }"
    print "</style></head><body><h1>ZorVane: every screen, page and dialog</h1>"
  }
  {
    if (!($1 in seen)) { seen[$1] = 1; order[++n] = $1 }
    item[$1] = item[$1] sprintf("<figure>%s<figcaption>%s</figcaption></figure>\n",
      (system("test -f \"" folder "/" $4 ".png\"") == 0) ? "<img src=\"" esc($4) ".png\" alt=\"" esc($5) "\">" \
                                                        : "<div class=\"missing\">missing: " esc($4) ".png</div>",
      esc($5))
  }
  END {
    print "<ul>"
    for (i = 1; i <= n; ++i) printf "<li><a href=\"#s%d\">%s</a></li>\n", i, esc(order[i])
    print "</ul>"
    for (i = 1; i <= n; ++i) printf "<section id=\"s%d\"><h2>%s</h2>\n%s</section>\n", i, esc(order[i]), item[order[i]]
    print "</body></html>"
  }' <<<"$rows" >"$out/index.html"

if [ "${#missing[@]}" -gt 0 ]; then
  echo "gallery: ${#missing[@]} listed pictures were not written:" >&2
  printf '  %s\n' "${missing[@]}" >&2
  status=1
fi
echo "gallery: $(grep -c '<figure>' "$out/index.html") pictures in $out/index.html"
exit "$status"
