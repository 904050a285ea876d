#include "game/model/world/ObjectGrid.h"

#include "game/model/mapobjects/MapObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class Thing : public MapObject {
    ZV_TYPED_OBJECT(Thing)
public:
    explicit Thing(MapPoint at = {0, 0}) : MapObject(at) { }
};

TEST(ObjectGrid, AnObjectOnManyCellsKeepsOneSlotUntilItLeavesTheLast)
{
    ObjectGrid grid;
    ASSERT_TRUE(grid.Init(6, 4));
    Thing site;
    Thing hero;
    for (int32_t x = 1; x <= 3; ++x)
        EXPECT_TRUE(grid.Set(x, 2, &site));
    EXPECT_EQ(grid.ObjectCount(), 1u);
    // The hero steps onto one of the site's cells and off again.
    EXPECT_TRUE(grid.Set(2, 2, &hero));
    EXPECT_EQ(grid.At(2, 2), &hero);
    EXPECT_EQ(grid.At(1, 2), &site);
    EXPECT_EQ(grid.ObjectCount(), 2u);
    EXPECT_TRUE(grid.Set(2, 2, &site));
    EXPECT_TRUE(grid.Set(0, 0, &hero));
    EXPECT_EQ(grid.ObjectCount(), 2u);
    // The site leaves cell by cell; it is gone only with its last cell.
    EXPECT_TRUE(grid.Set(1, 2, nullptr));
    EXPECT_TRUE(grid.Set(3, 2, nullptr));
    EXPECT_EQ(grid.At(2, 2), &site);
    EXPECT_EQ(grid.ObjectCount(), 2u);
    EXPECT_TRUE(grid.Set(2, 2, nullptr));
    EXPECT_EQ(grid.ObjectCount(), 1u);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 6; ++x)
            EXPECT_EQ(grid.At(x, y), x == 0 && y == 0 ? &hero : nullptr) << x << "," << y;
    // Writing an object over itself changes nothing.
    EXPECT_TRUE(grid.Set(0, 0, &hero));
    EXPECT_EQ(grid.ObjectCount(), 1u);
}

// The object keeps its last slot itself; a slot the grid no longer gives it is never taken for its own.
TEST(ObjectGrid, ASlotLeftBehindIsNeverTakenForTheObjectsOwn)
{
    ObjectGrid grid;
    ASSERT_TRUE(grid.Init(4, 4));
    Thing first;
    Thing second;
    Thing third;
    // The first leaves its only cell and the second takes its slot: the first's remembered slot now
    // names another object.
    ASSERT_TRUE(grid.Set(0, 0, &first));
    ASSERT_TRUE(grid.Set(0, 0, nullptr));
    ASSERT_TRUE(grid.Set(1, 1, &second));
    ASSERT_TRUE(grid.Set(2, 2, &first));
    EXPECT_EQ(grid.At(1, 1), &second);
    EXPECT_EQ(grid.At(2, 2), &first);
    EXPECT_EQ(grid.ObjectCount(), 2u);
    // Cleared and made again: every slot is free, whatever the objects remember.
    ASSERT_TRUE(grid.Init(4, 4));
    ASSERT_TRUE(grid.Set(3, 3, &third));
    ASSERT_TRUE(grid.Set(0, 3, &second));
    ASSERT_TRUE(grid.Set(3, 0, &first));
    ASSERT_TRUE(grid.Set(3, 1, &first));
    EXPECT_EQ(grid.At(3, 3), &third);
    EXPECT_EQ(grid.At(0, 3), &second);
    EXPECT_EQ(grid.At(3, 0), &first);
    EXPECT_EQ(grid.At(3, 1), &first);
    EXPECT_EQ(grid.ObjectCount(), 3u);
    // The first keeps one slot for both its cells: it is gone only with the second of them.
    ASSERT_TRUE(grid.Set(3, 0, nullptr));
    EXPECT_EQ(grid.ObjectCount(), 3u);
    ASSERT_TRUE(grid.Set(3, 1, nullptr));
    EXPECT_EQ(grid.ObjectCount(), 2u);
}

TEST(ObjectGrid, CellsOutsideAreNeverReadOrWritten)
{
    ObjectGrid grid;
    Thing thing;
    EXPECT_FALSE(grid.Set(0, 0, &thing));  // no grid yet
    ASSERT_TRUE(grid.Init(3, 3));
    for (MapPoint outside : {MapPoint{-1, 0}, MapPoint{3, 0}, MapPoint{0, 3}, MapPoint{INT32_MIN, INT32_MAX}}) {
        EXPECT_FALSE(grid.Set(outside.x, outside.y, &thing));
        EXPECT_EQ(grid.At(outside.x, outside.y), nullptr);
    }
    EXPECT_EQ(grid.ObjectCount(), 0u);
    EXPECT_FALSE(grid.Init(0, 3));
    EXPECT_EQ(grid.Width(), 0);
    EXPECT_EQ(grid.At(0, 0), nullptr);
}

TEST(ObjectGrid, OneObjectPastTheLimitIsRefusedAndSlotsFreedAreTakenAgain)
{
    ObjectGrid grid;
    ASSERT_TRUE(grid.Init(257, 256));
    std::vector<std::unique_ptr<Thing>> things;
    for (uint32_t i = 0; i <= ObjectGrid::MaxObjects; ++i)
        things.push_back(std::make_unique<Thing>());
    for (uint32_t i = 0; i < ObjectGrid::MaxObjects; ++i)
        ASSERT_TRUE(grid.Set(static_cast<int32_t>(i % 257), static_cast<int32_t>(i / 257), things[i].get()));
    EXPECT_FALSE(grid.Overflowed());
    EXPECT_EQ(grid.ObjectCount(), ObjectGrid::MaxObjects);

    // The next distinct object finds no slot: the cell keeps what it held.
    const int32_t lastX = 256;
    const int32_t lastY = 255;
    EXPECT_EQ(grid.At(lastX, lastY), nullptr);
    EXPECT_FALSE(grid.Set(lastX, lastY, things.back().get()));
    EXPECT_EQ(grid.At(lastX, lastY), nullptr);
    EXPECT_FALSE(grid.Set(0, 0, things.back().get()));
    EXPECT_EQ(grid.At(0, 0), things[0].get());
    EXPECT_TRUE(grid.Overflowed());
    // An object already on the map may still take more cells.
    EXPECT_TRUE(grid.Set(lastX, lastY, things[5].get()));
    EXPECT_EQ(grid.At(lastX, lastY), things[5].get());

    // Once an object leaves its only cell, its slot serves the next one, and every other cell still
    // names its own object.
    EXPECT_TRUE(grid.Set(7, 0, nullptr));
    EXPECT_TRUE(grid.Set(7, 0, things.back().get()));
    EXPECT_EQ(grid.At(7, 0), things.back().get());
    for (uint32_t i = 0; i < ObjectGrid::MaxObjects; ++i) {
        if (i != 7) {
            ASSERT_EQ(grid.At(static_cast<int32_t>(i % 257), static_cast<int32_t>(i / 257)), things[i].get()) << i;
        }
    }
    grid.Free();
    EXPECT_FALSE(grid.Overflowed());
    EXPECT_EQ(grid.ObjectCount(), 0u);
}

}  // namespace

// What the grid answers matches a plain map of cells through writes, clears, a second object on a cell
// and a new Init, rows never written included (they are answered without being read).
TEST(ObjectGrid, EmptinessAndObjectsFollowEveryWrite)
{
    struct Step {
        int32_t x;
        int32_t y;
        int thing;  // -1 clears the cell
    };
    const std::vector<std::vector<Step>> cases = {
        {},
        {{0, 0, 0}},
        {{2, 5, 0}, {2, 5, -1}},
        {{1, 1, 0}, {1, 1, 1}, {3, 1, 0}},
        {{4, 6, 2}, {0, 6, 2}, {4, 6, -1}, {0, 0, -1}},
        {{1, 2, 0}, {1, 3, 1}, {1, 4, 2}, {1, 3, -1}, {1, 3, 0}},
    };
    Thing things[3];
    for (size_t c = 0; c < cases.size(); ++c) {
        ObjectGrid grid;
        ASSERT_TRUE(grid.Init(5, 7));
        grid.Set(0, 0, &things[2]);  // from before the new Init below: forgotten by it
        ASSERT_TRUE(grid.Init(5, 7));
        MapEntity* expected[7][5] = {};
        for (const Step& step : cases[c]) {
            MapEntity* entity = step.thing < 0 ? nullptr : &things[step.thing];
            ASSERT_TRUE(grid.Set(step.x, step.y, entity));
            expected[step.y][step.x] = entity;
        }
        for (int32_t y = 0; y < 7; ++y)
            for (int32_t x = 0; x < 5; ++x) {
                EXPECT_EQ(grid.At(x, y), expected[y][x]) << "case " << c << " at " << x << "," << y;
                EXPECT_EQ(grid.IsEmpty(x, y), expected[y][x] == nullptr) << "case " << c << " at " << x << "," << y;
            }
        EXPECT_TRUE(grid.IsEmpty(-1, 0));
        EXPECT_TRUE(grid.IsEmpty(0, 7));
    }
}

TEST(ObjectGrid, ReservedRoomChangesNoSlot)
{
    ObjectGrid grid;
    ASSERT_TRUE(grid.Init(4, 4));
    Thing a;
    Thing b;
    ASSERT_TRUE(grid.Set(0, 0, &a));
    grid.ReserveObjects(1000);
    grid.ReserveObjects(size_t{1} << 20);  // more than the grid can name: kept to the limit
    ASSERT_TRUE(grid.Set(1, 0, &b));
    EXPECT_EQ(grid.At(0, 0), &a);
    EXPECT_EQ(grid.At(1, 0), &b);
    EXPECT_EQ(grid.ObjectCount(), 2u);
}

// The largest map's grid and the room its month of creatures is carved from are touched ahead a share a
// call, once, with every cell as it was; a new grid is touched afresh, a small one has nothing to touch.
TEST(ObjectGrid, TouchingAheadGoesThroughTheGridOnceAndKeepsItsCells)
{
    ObjectGrid grid;
    ASSERT_TRUE(grid.Init(768, 768));
    Thing site({5, 700});
    ASSERT_TRUE(grid.Set(5, 700, &site));
    EXPECT_FALSE(grid.TouchAhead(0));
    // The grid's 2 MB huge page, 64 pages a call, however much of its spare room a pool took already.
    int calls = 0;
    while (calls < 100 && grid.TouchAhead(64))
        ++calls;
    EXPECT_GE(calls, 5) << "at least the grid's own 288 pages";
    EXPECT_LE(calls, 8) << "at most the whole huge page";
    EXPECT_FALSE(grid.TouchAhead(64));
    EXPECT_EQ(grid.At(5, 700), &site);
    EXPECT_TRUE(grid.IsEmpty(6, 700));
    EXPECT_EQ(grid.ObjectCount(), 1u);
    ASSERT_TRUE(grid.Init(768, 768));
    EXPECT_TRUE(grid.TouchAhead(64)) << "a new grid is touched from its start";
    ASSERT_TRUE(grid.Init(40, 40));
    EXPECT_FALSE(grid.TouchAhead(64)) << "a small grid lives on the heap";
}
