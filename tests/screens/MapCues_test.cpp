// What a player reads off the map at the start of a sample map: the two heroes at a Twin Rivers gate
// stand as two figures, not one above the other.
#include "game/model/heroes/Hero.h"
#include "game/model/heroes/Player.h"
#include "game/model/world/World.h"
#include "tests/screens/SampleGameKit.h"

#include <cstdlib>

namespace {

class MapCues : public SampleGame { };

TEST_F(MapCues, TheTwoHeroesAtATwinRiversGateAreTwoFigures)
{
    ASSERT_NE(StartOnTheHumansMap(u"twinrivers.zvm"), nullptr);
    const World& world = TheGame.GetWorld();
    Screen()->CenterMapOn(world.ActiveHuman()->HeroAt(0)->Position(), {0, 0});
    h.Step(2);
    h.DumpPng("MapCues-twinrivers-gate");
    ASSERT_EQ(world.PlayerCount(), 4);
    int pairs = 0;
    for (int i = 0; i < world.PlayerCount(); ++i) {
        const Player& player = *world.PlayerAt(i);
        SCOPED_TRACE(player.Colour());
        // The kingdom whose race is drawn has the one hero its castle receives.
        if (player.HeroCount() != 2)
            continue;
        ++pairs;
        // A figure stands about 20 pixels wide and 40 tall on its cell's point: two read as one when one
        // stands less than a figure's width beside and less than most of its height below the other.
        const Point a = Screen()->Map().ScreenAnchor(player.HeroAt(0)->Position());
        const Point b = Screen()->Map().ScreenAnchor(player.HeroAt(1)->Position());
        EXPECT_TRUE(std::abs(a.x - b.x) >= 20 || std::abs(a.y - b.y) >= 30)
            << a.x << "," << a.y << " and " << b.x << "," << b.y;
    }
    EXPECT_EQ(pairs, 3) << "the three kingdoms of a chosen race";
}

}  // namespace
