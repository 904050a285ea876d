#include "tests/ai/AiTestSupport.h"

#include "game/ai/DiscoveryList.h"
#include "game/model/world/PlayerVisibility.h"

#include <gtest/gtest.h>

namespace {

// Every cell of the map a path may enter (its pass-map cost is not 255) with an unexplored corner, row by row.
std::vector<MapPoint> PointsByTheRule(const Player& player)
{
    std::vector<MapPoint> points;
    for (int32_t y = 0; y < player.PassMap().Height(); ++y)
        for (int32_t x = 0; x < player.PassMap().Width(); ++x) {
            uint8_t unexplored = 0;
            uint8_t hidden = 0;
            player.Fog().GetCellMasks(x, y, unexplored, hidden);
            if (player.PassMap().At(x, y) != PassUnexplored && unexplored != 0)
                points.push_back({x, y});
        }
    return points;
}

// The kept list answers, after each change of the fog, the objects and the pass map, what a whole scan
// of the map finds; with and without the pass map marked for a rebuild (a fog change alone leaves the
// map's costs as they were, and the list must read them the same way).
TEST(DiscoveryList, KeptAcrossChangesEqualsAWholeScan)
{
    AiWorld w(48, 36);
    Player& red = w.AddPlayer(0, Player::KindComputer);
    Player& blue = w.AddPlayer(1);
    Hero& first = w.PlaceHero(red, {10, 8});
    Hero& second = w.PlaceHero(red, {30, 20}, 1);
    second.OwnBonuses()[StatPathfindingPercent] = 50 - second.GetStat(StatPathfindingPercent);
    red.SetCurrentHero(&first);
    w.PlaceHero(blue, {20, 12});
    DiscoveryList list;
    const auto check = [&](const char* step) {
        const std::vector<MapPoint> kept = list.Points(red);
        const std::vector<MapPoint> scanned = ScanDiscoveryPoints(red);
        ASSERT_EQ(kept.size(), scanned.size()) << step;
        for (size_t i = 0; i < kept.size(); ++i)
            ASSERT_EQ(kept[i], scanned[i]) << step << " point " << i;
    };
    red.Fog().ApplySpans(10, 8, 4, false);
    check("first list");
    EXPECT_FALSE(list.Points(red).empty());
    red.Fog().ApplySpans(16, 10, 3, false);
    check("a reveal, the pass map left as it was");
    red.MarkPassMapDirty();
    check("the pass map rebuilt");
    red.Fog().ApplySpans(11, 9, 1, true);
    red.MarkPassMapDirty();
    check("a hide");
    w.world.AddGuard(std::make_unique<MapGuard>(MapPoint{13, 8}, 0, 10, 0, MapGuardDisposition::MayJoin, false));
    red.MarkPassMapDirty();
    check("a guard put down");
    ASSERT_TRUE(w.world.MoveHero({20, 12}, {15, 10}));
    red.MarkPassMapDirty();
    check("a stranger walked in");
    red.Fog().ApplySpans(30, 20, 3, false);
    red.SetCurrentHero(&second);
    red.MarkPassMapDirty();
    check("another current hero, another pathfinding");
    red.Fog().ApplySpans(27, 20, 2, false);
    red.SetCurrentHero(&first);
    red.MarkPassMapDirty();
    check("a reveal and the first hero again");
    w.world.Passability().At(12, 12) = -1;
    red.MarkPassMapDirty();
    check("the ground changed");
    red.Fog().ApplySpans(0, 0, 100, false);
    red.MarkPassMapDirty();
    check("everything explored");
    EXPECT_TRUE(list.Points(red).empty());
}

// A place to explore is a cell a path may enter (its pass-map cost is not 255) with an unexplored corner:
// the block-wise scan finds every such cell of a long row, at the edges of its blocks and in the last
// short one, and no cell of a row that is explored or unexplored whole.
TEST(DiscoveryList, ScanFindsEveryOpenCellWithAnUnexploredCorner)
{
    constexpr int32_t W = 150;
    constexpr int32_t H = 9;
    AiWorld w(W, H);
    Player& red = w.AddPlayer(0, Player::KindComputer);
    w.Wall({{63, 4}, {64, 4}, {130, 5}});
    for (MapPoint at : {MapPoint{2, 4}, MapPoint{63, 3}, MapPoint{128, 5}, MapPoint{149, 8}})
        red.Fog().ApplySpans(at.x, at.y, 2, false);
    red.Fog().ApplySpans(100, 0, 0, false);
    red.MarkPassMapDirty();
    const std::vector<MapPoint> scanned = ScanDiscoveryPoints(red);
    const std::vector<MapPoint> expected = PointsByTheRule(red);
    ASSERT_GT(expected.size(), 40u);
    EXPECT_EQ(scanned, expected);
    DiscoveryList list;
    EXPECT_EQ(list.Points(red), expected);
}

// On a map of the largest size a kingdom that has explored two corners keeps pass-map rows for those
// alone: the list, kept across a change in the rows between, and a whole scan both find every open cell
// with an unexplored corner there, and none in the rows never explored.
TEST(DiscoveryList, AKingdomOfTwoCornersFindsTheirPointsAlone)
{
    constexpr int32_t Side = 768;
    AiWorld w(Side, Side);
    Player& red = w.AddPlayer(0, Player::KindComputer);
    red.Fog().ApplySpans(30, 30, 5, false);
    red.Fog().ApplySpans(700, 500, 3, false);
    DiscoveryList list;
    const auto check = [&](const char* step) {
        red.MarkPassMapDirty();
        const std::vector<MapPoint> kept = list.Points(red);
        const std::vector<MapPoint> expected = PointsByTheRule(red);
        ASSERT_GT(expected.size(), 40u) << step;
        EXPECT_EQ(kept, expected) << step;
        EXPECT_EQ(ScanDiscoveryPoints(red), expected) << step;
    };
    check("two corners");
    ASSERT_FALSE(red.PassMap().RowStored(Side - 1));
    // A guard put down in a row never explored: its cells are refilled and scanned again.
    w.world.AddGuard(
        std::make_unique<MapGuard>(MapPoint{300, Side - 1}, 0, 10, 0, MapGuardDisposition::MayJoin, false));
    check("a guard in the unexplored rows");
    EXPECT_FALSE(red.PassMap().RowStored(Side - 1));
}

}  // namespace
