#!/usr/bin/env bash
# Checks that every libFuzzer target enters the program where the program itself reads its input, and
# takes inputs as large as the program does. For each tests/fuzz/fuzz_<name>.cpp, tests/fuzz/entries.txt
# must have a row "name entry caller" where
#   - the target calls the entry (its last name, followed by "(");
#   - the caller, a file of the program (game/, device/, vuvoz/), calls it too (or hands it to a reader
#     that calls it) on a line of code that is not its definition (an indented line, not a comment); a "toolkit:" caller is the file the entry lives
#     in, for a toolkit reader no part of the game calls, and is listed as such;
#   - the target hands its largest input to libFuzzer (TakeInputsUpTo in LLVMFuzzerInitialize) and holds
#     its inputs to it (LargestInput() in its guard).
# Every row names a target that exists.
#
# Usage: check-fuzz-entries.sh [source dir]
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
table="$root/tests/fuzz/entries.txt"
[ -f "$table" ] || { echo "no $table" >&2; exit 1; }
failed=0
fail() { echo "check-fuzz-entries: $*" >&2; failed=1; }

declare -A entry caller
while read -r name function file; do
  case "$name" in '' | '#'*) continue ;; esac
  [ -n "${function:-}" ] && [ -n "${file:-}" ] || { fail "row '$name' lacks an entry or a caller"; continue; }
  [ -z "${entry[$name]:-}" ] || fail "$name is listed twice"
  entry[$name]=$function caller[$name]=$file
done <"$table"

# A call of the function on a line of code of the file (indented, not a comment), or the function handed to
# a reader that calls it.
calls() { awk -v name="$2" '/^[[:space:]]+[^\/[:space:]]/ && match($0, "(^|[^A-Za-z0-9_])" name "[[:space:]]*[(,]") { found = 1 } END { exit !found }' "$1"; }

toolkit=()
for source in "$root"/tests/fuzz/fuzz_*.cpp; do
  name=$(basename "$source" .cpp); name=${name#fuzz_}
  function=${entry[$name]:-}
  [ -n "$function" ] || { fail "fuzz_$name.cpp has no row in tests/fuzz/entries.txt"; continue; }
  bare=${function##*::}
  calls "$source" "$bare" || fail "fuzz_$name.cpp does not call $function"
  file=${caller[$name]}
  if [[ "$file" == toolkit:* ]]; then
    file=${file#toolkit:}
    toolkit+=("fuzz_$name ($function, $file)")
    grep -Eq "\\b$bare\\(" "$root/$file" 2>/dev/null || fail "$file holds no $function for fuzz_$name"
  else
    case "$file" in game/* | device/* | vuvoz/*) ;; *) fail "fuzz_$name: $file is not a file of the program" ;; esac
    [ -f "$root/$file" ] || { fail "fuzz_$name: no file $file"; continue; }
    calls "$root/$file" "$bare" || fail "fuzz_$name: $file does not call $function"
  fi
  grep -Eq '^[[:space:]]+TakeInputsUpTo\(argc, argv, ' "$source" || fail "fuzz_$name.cpp gives libFuzzer no largest input"
  grep -Eq 'size > LargestInput\(\)' "$source" || fail "fuzz_$name.cpp does not hold its inputs to its largest"
done
for name in "${!entry[@]}"; do
  [ -f "$root/tests/fuzz/fuzz_$name.cpp" ] || fail "entries.txt lists $name, which has no target"
done
for line in "${toolkit[@]}"; do echo "check-fuzz-entries: toolkit reader no part of the game calls: $line"; done
[ "$failed" -eq 0 ] || exit 1
echo "check-fuzz-entries: ${#entry[@]} targets, $(( ${#entry[@]} - ${#toolkit[@]} )) entering a function the game calls"
