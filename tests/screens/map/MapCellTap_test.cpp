// Taps on the map as the sample pictures draw it: the one water cell in a grass field is found in the
// frame by its colour, and every point inside the drawn diamond, its upper half too, selects that cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/media/MapSprite.h"
#include "game/media/SpriteManager.h"
#include "game/model/program/Globals.h"
#include "game/model/world/Terrain.h"
#include "game/screens/adventure/AdventureScreen.h"
#include "game/screens/map/MapView.h"
#include "tests/programharness/ProgramHarness.h"
#include "tests/screens/map/MapTestSupport.h"
#include "vuvoz/ui/ViewDispatcher.h"

namespace {

// Builds a grass world with one water cell, draws a frame of it with the sample sprites and checks
// that taps agree with the picture. The fixture fills the world before the first step, since both
// tests read pixels of a frame already drawn. FindPond turns that frame into the list and bounds
// of the water pixels. One test feeds the inner pixels straight to CellAtScreen; the other goes
// through pen events and then reads the cursor and the hero's path.
constexpr int Water = 0;
constexpr int GrassKind = 3;

// Pixels are 5-6-5, so blue is doubled to stand on green's 0-63 scale. Blue 20 with green 30 gives
// 40 > 38 and counts as water; blue 10 with green 30 gives 20 and does not.
bool LooksLikeWater(uint16_t pixel)
{
    const int32_t green = (pixel >> 5) & 63, blue = pixel & 31;
    return 2 * blue > green + 8;
}

struct DrawnCell {
    std::vector<Point> pixels;  // every pixel of the cell's colour
    int32_t top = 0, bottom = -1, left = 0, right = -1;
};

class MapCellTap : public ::testing::Test {
protected:
    MapCellTap()
    {
        const std::string data = std::string(ZV_TEST_PROGRAM_DIR) + "/Data/";
        // The result is kept for the tests to check, because a gtest ASSERT cannot be used in a
        // constructor.
        loaded = TheSpriteManager.LoadBank(0, String(data.c_str()) + u"game.gfx", SpriteBankMode::InMemory);
        Services().feedback = &feedback;
        feedback.screen = &screen;
        for (int32_t y = 0; y < duel.world.Height(); ++y)
            for (int32_t x = 0; x < duel.world.Width(); ++x)
                duel.world.SetCell(x, y, UniformCell(GrassKind));
        // This has to follow the fill, which would otherwise turn the pond back to grass.
        duel.world.SetCell(pond.x, pond.y, UniformCell(Water));
        duel.RevealAll();
        h.Dispatcher().SetMainView(&screen);
        // The centre is one cell from the pond, which puts the pond near the middle of the view.
        screen.CenterMapOn({4, 4}, {0, 0});
        h.OnEveryFrame([this](uint32_t) { screen.Update(1966); });
        h.Step();
    }
    ~MapCellTap() override { TheSpriteManager.FreeBank(0); }

    // The water cell as the frame shows it: the largest patch of water-coloured pixels in the map area (the
    // hero's clothes may be blue too).
    DrawnCell FindPond()
    {
        const Rect map = screen.Map().ViewRect();
        std::vector<uint8_t> seen(size_t(map.w) * size_t(map.h), 0);
        auto index = [&](Point p) { return size_t(p.y - map.y) * size_t(map.w) + size_t(p.x - map.x); };
        auto water = [&](Point p) {
            // The bounds come first, so neither the pixel read here nor the seen lookup after it
            // gets a point outside the view.
            return p.x >= map.x && p.x < map.x + map.w && p.y >= map.y && p.y < map.y + map.h &&
                LooksLikeWater(h.Pixel(p.x, p.y));
        };
        DrawnCell best;
        for (int32_t y = map.y; y < map.y + map.h; ++y)
            for (int32_t x = map.x; x < map.x + map.w; ++x) {
                if (seen[index({x, y})] || !water({x, y}))
                    continue;
                DrawnCell patch;
                std::vector<Point> open{{x, y}};
                // A pixel is marked when it is pushed, not when it is popped; otherwise several
                // neighbours could push it and it would be counted more than once.
                seen[index({x, y})] = 1;
                while (!open.empty()) {
                    const Point p = open.back();
                    open.pop_back();
                    patch.pixels.push_back(p);
                    for (const Point next :
                         {Point{p.x + 1, p.y}, Point{p.x - 1, p.y}, Point{p.x, p.y + 1}, Point{p.x, p.y - 1}})
                        if (water(next) && !seen[index(next)]) {
                            seen[index(next)] = 1;
                            open.push_back(next);
                        }
                }
                if (patch.pixels.size() > best.pixels.size())
                    best = std::move(patch);
            }
        // These start beyond any pixel so that the first one lowers them, as bottom and right
        // start at -1. With no water found they stay this large, so callers must check that pixels
        // is not empty before using the bounds.
        best.top = best.left = 1 << 20;
        for (const Point& p : best.pixels) {
            best.top = std::min(best.top, p.y);
            best.bottom = std::max(best.bottom, p.y);
            best.left = std::min(best.left, p.x);
            best.right = std::max(best.right, p.x);
        }
        return best;
    }

    const MapPoint pond{5, 4};
    bool loaded = false;
    DuelWorld duel;
    ScopedServices saved{Services()};
    ScreenFeedback feedback;
    ProgramHarness h;
    AdventureScreen screen{&h.Dispatcher()};
};

TEST_F(MapCellTap, EveryPointInsideADrawnCellSelectsIt)
{
    ASSERT_TRUE(loaded) << "the sample game.gfx is built into the program folder";
    const DrawnCell drawn = FindPond();
    ASSERT_FALSE(drawn.pixels.empty());
    // One cell's diamond, 40 x 20 but for the corner pixels.
    EXPECT_GE(drawn.right - drawn.left + 1, 36);
    EXPECT_LE(drawn.right - drawn.left + 1, 40);
    EXPECT_GE(drawn.bottom - drawn.top + 1, 18);
    EXPECT_LE(drawn.bottom - drawn.top + 1, 20);
    // The diamond's inside: pixels whose four neighbours are water too (its edge is shared with the
    // neighbours' regions).
    auto water = [&](int32_t x, int32_t y) {
        return std::find(drawn.pixels.begin(), drawn.pixels.end(), Point{x, y}) != drawn.pixels.end();
    };
    int32_t inside = 0, elsewhere = 0;
    Point first = InvalidPoint;
    for (const Point& p : drawn.pixels) {
        if (!water(p.x - 1, p.y) || !water(p.x + 1, p.y) || !water(p.x, p.y - 1) || !water(p.x, p.y + 1))
            continue;
        ++inside;
        if (screen.Map().CellAtScreen(p) == pond)
            continue;
        // Only the first miss is kept for the message; the count goes on.
        if (elsewhere++ == 0)
            first = p;
    }
    // A 40 x 20 diamond covers about 400 pixels. The lower limit keeps the loop from passing with
    // few or no points checked.
    EXPECT_GT(inside, 300);
    EXPECT_EQ(elsewhere, 0) << "the first at (" << first.x << ", " << first.y << ") of the cell drawn from ("
                            << drawn.left << ", " << drawn.top << ")";
}

TEST_F(MapCellTap, APenOnTheUpperOrLowerHalfOfADrawnCellPreviewsIt)
{
    ASSERT_TRUE(loaded) << "the sample game.gfx is built into the program folder";
    const DrawnCell drawn = FindPond();
    ASSERT_FALSE(drawn.pixels.empty());
    // The probes are offsets from the drawn bounds. With half sizes of about 20 and 10, (6, -4)
    // lies at 6/20 + 4/10 = 0.7 of the way to the edge, well inside.
    const int32_t middleX = (drawn.left + drawn.right) / 2, middleY = (drawn.top + drawn.bottom) / 2;
    struct Probe {
        const char* where;
        Point at;
    };
    for (const Probe& probe :
         {Probe{"near the top", {middleX, drawn.top + 2}}, Probe{"upper half", {middleX + 6, middleY - 4}},
          Probe{"middle", {middleX, middleY}}, Probe{"lower half", {middleX - 6, middleY + 4}},
          Probe{"near the bottom", {middleX, drawn.bottom - 2}},
          Probe{"near the left corner", {drawn.left + 3, middleY}},
          Probe{"near the right corner", {drawn.right - 3, middleY}}}) {
        h.PenDown(probe.at.x, probe.at.y);
        EXPECT_EQ(screen.Map().CursorCell(), pond) << probe.where;
        EXPECT_EQ(screen.Map().CursorSprite(), MapSprite::CursorReachable) << probe.where;
        h.PenUp(probe.at.x, probe.at.y);
        // An empty path stops the test here, before LastStep is read.
        ASSERT_FALSE(duel.redHero->GetPath().IsEmpty()) << probe.where;
        EXPECT_EQ(duel.redHero->GetPath().LastStep().x, pond.x) << probe.where;
        EXPECT_EQ(duel.redHero->GetPath().LastStep().y, pond.y) << probe.where;
        EXPECT_FALSE(duel.redHero->IsMoving()) << probe.where;
        // Path and cursor are cleared so that the next probe cannot pass on what this one left
        // behind.
        duel.redHero->ClearPath();
        screen.Map().ClearCursor();
        h.Step();
    }
}

}  // namespace
