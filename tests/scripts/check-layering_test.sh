#!/usr/bin/env bash
# The layering check against small trees of one include each: every row names the including file, the
# header it includes and whether the check must pass or fail. A header in angle brackets is planted as it
# stands, any other in double quotes. A row that fails the other way is printed.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
check="$here/../../scripts/check-layering.sh"
source "$here/planted-tree.sh"

cases="
game/model/world/Site.cpp      game/ProgramParts.h            fail
game/media/Bank.cpp            tools/builder/ContactSheets.h  fail
vuvoz/ui/Window.cpp            tests/support/PeakMemory.h     fail
game/screens/Map.cpp           bench/LargestMap.h             fail
game/model/Hero.cpp            game/screens/map/MapScreen.h   fail
game/combat/rules/Hit.cpp      vuvoz/ui/View.h                fail
game/ai/Plan.cpp               game/ProgramParts.h            fail
game/ProgramParts.cpp          game/ai/ComputerPlayer.h       pass
game/main.cpp                  game/ProgramParts.h            pass
game/ai/Plan.cpp               game/model/world/World.h       pass
game/media/Bank.cpp            vuvoz/io/Stream.h              pass
vuvoz/ui/Window.cpp            ../../game/model/world/World.h fail
game/model/world/Site.cpp      ./Terrain.h                    fail
game/model/world/Site.cpp      Terrain.h                      fail
tests/ai/Plan_test.cpp         AiTestSupport.h                fail
tests/ai/Plan_test.cpp         tests/ai/AiTestSupport.h       pass
tests/tools/Art_test.cpp       tools/builder/SpriteArt.h      pass
game/ai/Plan.cpp               <game/model/world/World.h>     fail
tests/ai/Plan_test.cpp         <vuvoz/base/String.h>          fail
game/model/world/Site.cpp      <vector>                       pass
tests/ai/Plan_test.cpp         <gtest/gtest.h>                pass
game/newroom/Thing.cpp         vuvoz/io/Stream.h              fail
game/combat/Loose.cpp          game/model/world/World.h       fail
engine/Core.cpp                vuvoz/io/Stream.h              fail
Loose.cpp                      vuvoz/io/Stream.h              fail
vuvoz/Loose.cpp                vuvoz/io/Stream.h              fail
game/ai/Plan.cpp               game/newroom/Thing.h           fail
game/ai/Plan.cpp               engine/Core.h                  fail
"
while read -r file header expected; do
  [ -z "$file" ] && continue
  case "$header" in
    "<"*) line="#include $header" ;;
    *) line="#include \"$header\"" ;;
  esac
  expect "$check" "$file" "$line" "$expected" "$file including $header"
done <<<"$cases"
exit "$wrong"
