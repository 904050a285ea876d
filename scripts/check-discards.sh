#!/usr/bin/env bash
# Fails on a call whose result is dropped by a cast to void. A result that is not [[nodiscard]] is let go by
# the plain call, which the compiler accepts as it stands; a [[nodiscard]] one let go on purpose is dropped
# with `std::ignore = Call();` and a comment giving the reason, so the one spelling says "on purpose" and a
# cast cannot hide a result that should have been read. A cast of a plain name (an unused parameter) is not
# a call and passes. Takes an optional tree root.
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root"

folders=()
for folder in device vuvoz game tools tests bench; do
  [ -d "$folder" ] && folders+=("$folder")
done
[ "${#folders[@]}" -eq 0 ] && exit 0

# A cast to void, C-style or static_cast, whose operand holds a parenthesis before the statement ends: a
# call. Macro definitions are left alone (they cast their arguments to use them).
found=$(grep -rnE '(\(void\)|static_cast<void>)[[:space:]]*\(?[A-Za-z_][^;]*\(' --include='*.h' --include='*.cpp' \
  "${folders[@]}" | grep -vE '^[^:]+:[0-9]+:[[:space:]]*#[[:space:]]*define' || true)
if [ -n "$found" ]; then
  echo "$found" >&2
  echo "discard check failed: a call's result dropped by a cast to void (call it plainly, or std::ignore = with the reason)" >&2
  exit 1
fi
