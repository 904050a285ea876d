// The computer's turn on the Duel, as the program plays it: the player ends the turn with the side panel's
// button, the computer plays under its banner with the map taking no taps, then the player has the map,
// the panel and a new day back.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/model/heroes/Hero.h"
#include "game/screens/adventure/AdventurePanels.h"
#include "tests/screens/SampleGameKit.h"

namespace {

class ComputerTurnOnTheMap : public SampleGame { };

TEST_F(ComputerTurnOnTheMap, TheComputerPlaysUnderTheBannerWithTheMapOffThenThePlayerHasItBack)
{
    AdventureScreen* screen = StartOnTheHumansMap(u"duel.zvm");
    ASSERT_NE(screen, nullptr);
    World& world = TheGame.GetWorld();
    Player* human = world.ActiveHuman();
    Hero* hero = human->CurrentHero();
    ASSERT_NE(hero, nullptr);
    hero->SetTravelPoints(0);  // nothing to be reminded of
    const MapPoint home = hero->Position();
    const int32_t day = world.Day();
    h.Step(1);
    std::vector<uint16_t> bottomBefore;
    for (int32_t y = 219; y < 240; ++y)
        for (int32_t x = 0; x < 320; ++x)
            bottomBefore.push_back(h.Pixel(x, y));

    // Each frame of the computer's turn: the banner over the panel and the map's controls off. A tap on
    // a free cell next to the hero, twice as a walk would take, on its first frame.
    int computerFrames = 0, bannerFrames = 0, enabledFrames = 0, bottomChanged = 0;
    everyFrame = [&](uint32_t) {
        if (world.CurrentPlayer() == nullptr || world.CurrentPlayer() == human)
            return;
        if (computerFrames++ == 0) {
            const Point anchor = screen->Map().ScreenAnchor(MapPoint{home.x + 1, home.y + 1});
            h.PostTap(anchor.x + 20, anchor.y + 9);
            h.PostTap(anchor.x + 20, anchor.y + 9);
        } else if (computerFrames == 2) {
            for (int32_t y = 219; y < 240; ++y)
                for (int32_t x = 0; x < 320; ++x)
                    bottomChanged += h.Pixel(x, y) != bottomBefore[size_t(y - 219) * 320 + size_t(x)] ? 1 : 0;
            h.DumpPng("ComputerTurn-banner");
        }
        bannerFrames += screen->Banner()->IsVisible() ? 1 : 0;
        enabledFrames += screen->ControlsEnabled() || screen->IsSelfEnabled() || screen->Side()->IsVisible() ? 1 : 0;
    };
    h.Tap(320 - 12, 240 - 10);  // the end turn button
    ASSERT_NE(world.CurrentPlayer(), human) << "the turn has passed";
    ASSERT_TRUE(h.StepUntil([&] { return (world.CurrentPlayer() == human && HumansMap()) || stalled; }));
    ASSERT_FALSE(stalled);
    everyFrame = nullptr;

    EXPECT_GT(computerFrames, 1);
    EXPECT_EQ(bannerFrames, computerFrames);
    EXPECT_EQ(enabledFrames, 0);
    EXPECT_GT(bottomChanged, 320) << "the banner is drawn over the panel";
    // Control is back: a new day, the map, the panel, and the taps made meanwhile walked nothing.
    h.Step(1);
    EXPECT_EQ(world.Day(), day + 1);
    EXPECT_TRUE(screen->ControlsEnabled());
    EXPECT_TRUE(screen->IsSelfEnabled());
    EXPECT_FALSE(screen->Banner()->IsVisible());
    EXPECT_TRUE(screen->Side()->IsVisible());
    EXPECT_EQ(hero->Position(), home);
    EXPECT_TRUE(hero->GetPath().IsEmpty());
    EXPECT_GT(hero->TravelPoints(), 0);
    // And the player plays on.
    WalkAllTheWay(*hero, MapPoint{home.x + 1, home.y + 1});
    EXPECT_EQ(hero->Position(), (MapPoint{home.x + 1, home.y + 1}));
}

}  // namespace
