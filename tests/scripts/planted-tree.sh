# Sourced by the tests of the tree checks: each case plants one file in a fresh scratch tree and runs the
# check over that tree. `wrong` is 1 once a case has come out the other way.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
wrong=0

# expect CHECK FILE LINE EXPECTED WHAT: LINE as the whole of FILE, and CHECK must pass or fail (EXPECTED);
# WHAT is printed when it does the other.
expect() {
  local check=$1 file=$2 line=$3 expected=$4 what=$5 tree="$scratch/tree" got
  rm -rf "$tree"
  mkdir -p "$tree/$(dirname "$file")"
  printf '%s\n' "$line" >"$tree/$file"
  if "$check" "$tree" 2>/dev/null; then got=pass; else got=fail; fi
  if [ "$got" != "$expected" ]; then
    echo "$what: the check says $got, it should $expected"
    wrong=1
  fi
}
