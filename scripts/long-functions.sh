#!/usr/bin/env bash
# Lists the functions whose bodies run past a screenful of logic, longest first, and fails when there is one.
#   scripts/long-functions.sh [--limit N] [folder...]     (default: 80 lines, game vuvoz device tools)
# A line of logic is a line of the body that holds more than a comment or a lone brace; universal-ctags finds
# where each function begins and ends, so braces in strings and comments do not mislead it.
set -euo pipefail
limit=80
if [ "${1:-}" = "--limit" ]; then
  limit="$2"
  shift 2
fi
cd "$(dirname "$0")/.."
folders=("$@")
[ ${#folders[@]} -eq 0 ] && folders=(game vuvoz device tools)
command -v ctags >/dev/null || { echo "long-functions: needs universal-ctags (apt-get install universal-ctags)" >&2; exit 2; }

found=$(
  find "${folders[@]}" \( -name '*.cpp' -o -name '*.h' \) -print | sort |
  while read -r file; do
    ctags --c++-kinds=f --fields=+ne --language-force=C++ -f - "$file" |
    awk -F'\t' '{
      name = $1; line = ""; end = ""; scope = ""
      for (i = 4; i <= NF; ++i) {
        if ($i ~ /^line:/) line = substr($i, 6)
        else if ($i ~ /^end:/) end = substr($i, 5)
        else if ($i ~ /^(class|struct|namespace):/) { scope = $i; sub(/^[a-z]+:/, "", scope) }
      }
      gsub(/__anon[0-9a-f]+(::)?/, "", scope)
      if (line != "" && end != "") print line, end, (scope != "" ? scope "::" : "") name
    }' | sort -n |
    awk -v file="$file" -v limit="$limit" '
      # The spans come first, then the source file itself.
      FILENAME == "-" { first[++spans] = $1; last[spans] = $2; name[spans] = $3; next }
      {
        text = $0
        if (inComment) {
          if (index(text, "*/") == 0) next
          text = substr(text, index(text, "*/") + 2); inComment = 0
        }
        while (match(text, /\/\*/)) {
          rest = substr(text, RSTART + 2)
          if (index(rest, "*/") == 0) { text = substr(text, 1, RSTART - 1); inComment = 1; break }
          text = substr(text, 1, RSTART - 1) " " substr(rest, index(rest, "*/") + 2)
        }
        sub(/\/\/.*/, "", text)
        if (text ~ /^[[:space:]{}();,]*$/) next
        for (i = 1; i <= spans; ++i)
          if (FNR >= first[i] && FNR <= last[i]) ++count[i]
      }
      END {
        for (i = 1; i <= spans; ++i)
          if (count[i] > limit) printf "%d\t%s:%d\t%s\n", count[i], file, first[i], name[i]
      }' - "$file"
  done | sort -rn
)
if [ -n "$found" ]; then
  echo "functions over $limit lines of logic (lines, where, name):"
  echo "$found"
  exit 1
fi
echo "no function runs past $limit lines of logic"
