#!/usr/bin/env bash
# The fuzz-entry check against a tree of one target and one file of the program: each row changes the
# sound tree in one way and says whether the check must pass or fail. A row that fails the other way is
# printed.
set -uo pipefail
check="$(cd "$(dirname "$0")/../.." && pwd)/scripts/check-fuzz-entries.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The sound tree: fuzz_thing enters ReadThing, which game/model/Thing.cpp calls.
plant() {
  local tree=$1
  rm -rf "$tree" && mkdir -p "$tree/tests/fuzz" "$tree/game/model"
  printf 'thing ReadThing game/model/Thing.cpp\n' >"$tree/tests/fuzz/entries.txt"
  cat >"$tree/tests/fuzz/fuzz_thing.cpp" <<'CPP'
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    TakeInputsUpTo(argc, argv, 1024);
    return 0;
}
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > LargestInput())
        return 0;
    return ReadThing(data, size) ? 0 : 0;
}
CPP
  cat >"$tree/game/model/Thing.cpp" <<'CPP'
bool ReadThing(const uint8_t* data, size_t size)
{
    return size > 0 && data != nullptr;
}
bool LoadThing(const Bytes& bytes)
{
    return ReadThing(bytes.data(), bytes.size());
}
CPP
}

cases="
pass|the sound tree|true
pass|the entry handed to a reader|sed -i 's/return ReadThing(bytes.data(), bytes.size());/return ReadEach(bytes, ReadThing, 4);/' game/model/Thing.cpp
fail|a target with no row|cp tests/fuzz/fuzz_thing.cpp tests/fuzz/fuzz_other.cpp
fail|a row with no target|printf 'gone ReadThing game/model/Thing.cpp\n' >>tests/fuzz/entries.txt
fail|a target that calls another function|sed -i 's/ReadThing(data/ReadOther(data/' tests/fuzz/fuzz_thing.cpp
fail|a caller that only defines the entry|sed -i '/LoadThing/,\$d' game/model/Thing.cpp
fail|a caller where the entry is only in a comment|sed -i 's|    return ReadThing(bytes|    // ReadThing(bytes|' game/model/Thing.cpp
fail|a caller outside the program|mkdir -p tools && cp game/model/Thing.cpp tools/ && sed -i 's|game/model/Thing.cpp|tools/Thing.cpp|' tests/fuzz/entries.txt
fail|no largest input given to libFuzzer|sed -i '/TakeInputsUpTo/d' tests/fuzz/fuzz_thing.cpp
fail|inputs not held to the largest|sed -i 's/size > LargestInput()/size > 4096/' tests/fuzz/fuzz_thing.cpp
"
wrong=0
while IFS='|' read -r expected what change; do
  [ -z "$expected" ] && continue
  tree="$scratch/tree"
  plant "$tree"
  (cd "$tree" && eval "$change")
  if "$check" "$tree" >/dev/null 2>&1; then got=pass; else got=fail; fi
  if [ "$got" != "$expected" ]; then
    echo "$what: the check says $got, it should $expected"
    wrong=1
  fi
done <<<"$cases"
exit "$wrong"
