#!/usr/bin/env bash
# Checks that the C++ files that changed are laid out as .clang-format says.
#
#   scripts/check-format.sh [BASE]
#
# "Changed" means changed since BASE (a commit), plus what is not committed yet. Without BASE it is the
# branch's fork point from origin/main, or, where that is HEAD itself (a fresh clone of the branch),
# the last commit. Prints each file that differs and fails; `clang-format -i FILE` mends it.
set -euo pipefail
cd "$(dirname "$0")/.."

base=${1:-}
if [ -z "$base" ]; then
  base=$(git merge-base HEAD origin/main 2>/dev/null || true)
  if [ -z "$base" ] || [ "$base" = "$(git rev-parse HEAD)" ]; then
    base=$(git rev-parse --verify -q HEAD~1 || git hash-object -t tree /dev/null)
  fi
fi

mapfile -t files < <({ git diff --name-only --diff-filter=d "$base" -- '*.cpp' '*.h'
                       git ls-files --others --exclude-standard -- '*.cpp' '*.h'; } | sort -u)
bad=0
for f in "${files[@]}"; do
  [ -f "$f" ] || continue
  if ! clang-format --dry-run --Werror "$f" >/dev/null 2>&1; then
    echo "not formatted: $f"
    bad=1
  fi
done
[ "$bad" = 0 ] || echo "run clang-format -i on the files above"
exit $bad
