#include "AiTestSupport.h"

#include "game/ai/DiscoveryList.h"
#include "game/model/world/PlayerVisibility.h"

#include <gtest/gtest.h>

namespace {

// The kept list answers, after each change of the fog, the objects and the pass map, what a whole scan
// of the map finds; with and without the pass map marked for a rebuild (a fog change alone leaves the
// map's costs as they were, and the list must read them the same way).
TEST(DiscoveryList, KeptAcrossChangesEqualsAWholeScan)
{
    AiWorld w(48, 36);
    Player& red = w.AddPlayer(0, Player::KindComputer);
    Player& blue = w.AddPlayer(1);
    w.PlaceHero(red, {10, 8});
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
    w.world.Passability().At(12, 12) = -1;
    red.MarkPassMapDirty();
    check("the ground changed");
    red.Fog().ApplySpans(0, 0, 100, false);
    red.MarkPassMapDirty();
    check("everything explored");
    EXPECT_TRUE(list.Points(red).empty());
}

}  // namespace
