#!/usr/bin/env bash
# The discard check against small trees of one line each: every row names the file, the line planted in
# it and whether the check must pass or fail. A row that comes out the other way is printed.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
check="$here/../../scripts/check-discards.sh"
source "$here/planted-tree.sh"

cases='
game/dialogs/Ask.cpp     fail    (void)EndDialog(DialogOk);
vuvoz/ui/List.cpp        fail        (void)m_bar->SetPos(top);
game/model/Load.cpp      fail    (void) ScenarioInfo::Read(info, *file);  // judged later
tests/fuzz/fuzz_a.cpp    fail    (void)table.Read(input);
bench/Map.h              fail    static_cast<void>(Prepare(map));
device/Io.cpp            fail    (void)(Flush());
tools/builder/Art.cpp    fail    if (ready) (void)Paint(surface);
game/dialogs/Ask.cpp     pass    EndDialog(DialogOk);
game/model/Load.cpp      pass    std::ignore = ScenarioInfo::Read(info, *file);  // judged later
game/model/Hero.cpp      pass    (void)hero;
game/model/Hero.h        pass        virtual void Apply(Hero& hero) const { (void)hero; }
vuvoz/base/Mem.cpp       pass    #define ZV_POISON(p, n) ((void)(p), (void)(n))
'
while read -r file expected line; do
  [ -z "$file" ] && continue
  expect "$check" "$file" "$line" "$expected" "$file holding \"$line\""
done <<<"$cases"
exit "$wrong"
