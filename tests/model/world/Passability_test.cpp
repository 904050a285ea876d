/*
 * Checks how the cost of entering a map cell is worked out from its ground, decorations and
 * constructions, and how clear ground is judged, holes are dug and the ultimate artifact is placed
 * on such a map. A test builds a small TerrainWorld, edits its cells, fills its database with
 * avatars or road kinds, and places objects through the world's Add methods. ComputePassability
 * then turns all of that into the grid read through Passability(), so it is called after the edits
 * and before the checks. A blocked cell reads -1 there.
 */
#include "game/media/UiText.h"
#include "game/model/castles/Castle.h"
#include "game/model/mapobjects/MapGuard.h"
#include "game/model/mapobjects/MapItem.h"
#include "game/model/mapobjects/OwnableConstruction.h"
#include "game/model/mapobjects/VisitableConstruction.h"
#include "game/model/world/Passability.h"
#include "game/model/world/UltimateArtifact.h"

#include "tests/support/TerrainTestSupport.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

namespace {

TEST(Terrain, CellCostsAndNamesFollowTheirCorners)
{
    struct Case {
        uint32_t cell;
        int8_t cost;
        const char* name;
    };
    // A single water corner (0) among land corners blocks the cell as coast, while four of them
    // make it water; both cost -1. A mix of land corners takes one kind's cost, not a sum or the
    // dearest: 3, 3, 4, 5 costs 6 although four swamp corners (4) cost 14.
    const Case cases[] = {
        {TerrainWorld::Corners(0, 3, 3, 3), -1, "Coast"},
        {TerrainWorld::Corners(3, 3, 4, 5), 6, "Lava"},
        {TerrainWorld::Corners(0, 0, 0, 0), -1, "Water"},
        {TerrainWorld::Corners(10, 10, 10, 10), 4, "Pavement"},
        {TerrainWorld::Corners(4, 4, 4, 4), 14, "Swamp"},
        {TerrainWorld::Corners(9, 9, 7, 9), 12, "Desert"},
        {TerrainWorld::Corners(1, 11, 11, 11), 12, "Barren"},
        // A damaged cell of a kind without a row blocks and is named as water.
        {TerrainWorld::Corners(13, 13, 13, 13), -1, "Water"},
    };
    for (const Case& c : cases) {
        // Each case gets a world of its own, so no cell from an earlier case can affect the
        // result.
        TerrainWorld terrain(4, 4);
        terrain.world.SetCell(1, 1, c.cell);
        ComputePassability(terrain.world);
        EXPECT_EQ(terrain.world.Passability().At(1, 1), c.cost) << c.name;
        String text;
        // On bare ground the answer comes through text alone and the returned pointer is null.
        EXPECT_EQ(GetCellDescription(terrain.world, {1, 1}, text), nullptr);
        EXPECT_EQ(text.ToUtf8(), c.name);
    }
}

TEST(Terrain, HolesComeFromTheHighestCorner)
{
    // One corner of 5 among three of 1 is enough to pick the hole sprite, so the order and number
    // of the corners do not matter here. Water and the kind 15 have no hole and answer
    // NoHoleSprite.
    EXPECT_EQ(TerrainHoleSprite(HighestCornerKind(TerrainWorld::Corners(1, 1, 5, 1))), 836);
    EXPECT_EQ(TerrainHoleSprite(HighestCornerKind(TerrainWorld::Corners(0, 0, 0, 0))), NoHoleSprite);
    EXPECT_EQ(TerrainHoleSprite(15), NoHoleSprite);
}

TEST(Passability, RoadsOverrideOnlyWithAValue)
{
    TerrainWorld terrain(6, 6, 4);  // swamp, 14
    // The second field is the road's text id and the last its cost. A cost of 0 means the road has
    // no value of its own, so cell (1, 1) keeps the swamp's 14, while the next kind puts its 3 on
    // cell (2, 1).
    terrain.database.pathElementKinds.push_back(PathElementKind{1, 500, 0, 0, 0});
    terrain.database.pathElementKinds.push_back(PathElementKind{1, 501, 0, 0, 3});
    terrain.world.SetCell(1, 1, WithDecoration(UniformCell(4), PathElementDecoration + 0));
    terrain.world.SetCell(2, 1, WithDecoration(UniformCell(4), PathElementDecoration + 1));
    // Index 7 lies past the two kinds in the table, so the cell must fall back to its ground cost.
    terrain.world.SetCell(3, 1, WithDecoration(UniformCell(4), PathElementDecoration + 7));  // no such kind
    ComputePassability(terrain.world);
    EXPECT_EQ(terrain.world.Passability().At(1, 1), 14);
    EXPECT_EQ(terrain.world.Passability().At(2, 1), 3);
    EXPECT_EQ(terrain.world.Passability().At(3, 1), 14);
    String text;
    // On a road the description is the road's own text, 501, and not the name of the swamp beneath
    // it.
    GetCellDescription(terrain.world, {2, 1}, text);
    EXPECT_EQ(text.ToUtf8(), String(UiText(501)).ToUtf8());
}

TEST(Passability, EveryDecoratedCellIsStampedWhereverItFallsInTheMap)
{
    // 37 x 5 cells: whole runs of 32 cells and a short one at the end, decorations on the first and
    // last cell of runs, of their 8-cell quarters, and scattered between; each stamps its own cell only.
    TerrainWorld terrain(37, 5, 4);  // swamp, 14
    terrain.database.pathElementKinds.push_back(PathElementKind{1, 500, 0, 0, 3});
    const int rock = terrain.AddAvatar(600, {{-1, 0, 0}});
    const int32_t decorated[] = {0,  1,  7,  8,   15,  16,  23,  24,  31,  32,  33,
                                 63, 64, 95, 100, 127, 128, 159, 160, 161, 183, 184};
    // Starts as undecorated swamp and is overwritten only where a decoration goes. Comparing the
    // whole map with it catches a stamp that was missed as well as one that spilled onto another
    // cell.
    std::vector<int8_t> expected(37 * 5, 14);
    for (size_t k = 0; k < std::size(decorated); ++k) {
        const int32_t i = decorated[k];
        // Roads and rocks alternate along the list, so decorated neighbours expect different
        // values: cell 31 (k = 8) is a road with 3 and cell 32 (k = 9) a rock with -1. A stamp
        // that lands one cell off therefore shows.
        const bool road = k % 2 == 0;
        const uint16_t decoration = road ? PathElementDecoration : static_cast<uint16_t>(rock);
        // Cells are numbered row by row: 100 becomes x = 100 % 37 = 26 and y = 100 / 37 = 2.
        terrain.world.SetCell(i % 37, i / 37, WithDecoration(UniformCell(4), decoration));
        expected[static_cast<size_t>(i)] = road ? 3 : -1;
    }
    ComputePassability(terrain.world);
    for (int32_t i = 0; i < 37 * 5; ++i)
        EXPECT_EQ(terrain.world.Passability().At(i % 37, i / 37), expected[static_cast<size_t>(i)]) << "cell " << i;
}

TEST(Passability, DecorationFootprintsStayInsideTheMap)
{
    TerrainWorld terrain(5, 5);
    // Each footprint entry is a value followed by its x and y offsets from the decorated cell.
    // From (4, 4) they reach (4, 4), (5, 4), (3, 3), (13, 13) and (4, -296); only the first and
    // third are on the 5 x 5 map, and the others must be dropped without wrapping onto another
    // cell.
    const int rock = terrain.AddAvatar(600, {{-1, 0, 0}, {-1, 1, 0}, {-1, -1, -1}, {-1, 9, 9}, {-1, 0, -300}});
    terrain.world.SetCell(4, 4, WithDecoration(UniformCell(3), static_cast<uint16_t>(rock)));
    ComputePassability(terrain.world);
    const CharGrid& grid = terrain.world.Passability();
    EXPECT_EQ(grid.At(4, 4), -1);
    EXPECT_EQ(grid.At(3, 3), -1);  // (-1, -1)
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 5; ++x)
            if (!((x == 4 && y == 4) || (x == 3 && y == 3))) {
                EXPECT_EQ(grid.At(x, y), 6) << x << "," << y;
            }
    String text;
    // A decorated cell is described by its avatar's text, the id given first to AddAvatar.
    GetCellDescription(terrain.world, {4, 4}, text);
    EXPECT_EQ(text.ToUtf8(), String(UiText(600)).ToUtf8());
}

TEST(Passability, LaterRowsAndConstructionsOverwriteEarlierWrites)
{
    TerrainWorld terrain(8, 8);
    // A decoration on row 1 marks the cell below it 9; the one on row 2 then marks that cell itself -1.
    const int below = terrain.AddAvatar(1, {{9, 0, 1}});
    const int self = terrain.AddAvatar(2, {{-1, 0, 0}});
    terrain.world.SetCell(3, 1, WithDecoration(UniformCell(3), static_cast<uint16_t>(below)));
    terrain.world.SetCell(3, 2, WithDecoration(UniformCell(3), static_cast<uint16_t>(self)));
    // A site whose template places an avatar with an entrance (5) over the decorated cell.
    const int gate = terrain.AddAvatar(3, {{-1, 0, 0}, {5, 0, 1}});
    VisitableTemplate siteTemplate;
    // The avatar sits at offset (1, 1) from the site at (2, 1), so its blocked cell falls on (3,
    // 2) and its entrance, one row lower, on (3, 3).
    siteTemplate.AddSpriteCells(terrain.database.avatars, static_cast<uint16_t>(gate), 1, 1);
    terrain.world.AddConstruction(std::make_unique<VisitableConstruction>(siteTemplate, MapPoint{2, 1}, false));
    ComputePassability(terrain.world);
    const CharGrid& grid = terrain.world.Passability();
    EXPECT_EQ(grid.At(3, 2), -1);
    EXPECT_EQ(grid.At(3, 3), 5);
}

TEST(Passability, OwnersStampAfterTheUnownedInPlayerOrder)
{
    TerrainWorld terrain(16, 12);
    Player& first = terrain.AddPlayer(0);
    Player& second = terrain.AddPlayer(1);
    // Stamping order: visitable sites, unowned capturables, unowned castles, then player by player.
    // Construction of rank r (0 stamped first) at (r, 5) covers cells (10 + r, 5) to (14, 5) with 20 + r,
    // so cell (10 + k, 5) is reached by ranks 0 to k and must end with 20 + k.
    auto cover = [&terrain](ObjectTemplate& objectTemplate, int rank) {
        // The avatar covers one cell with a value that names its rank, so the final grid tells
        // which construction wrote last.
        const int avatar = terrain.AddAvatar(1, {{static_cast<int8_t>(20 + rank), 0, 0}});
        // The construction of rank r stands at x = r, so the offset 10 + k - r always lands on x =
        // 10 + k. Rank 2 with k = 3 uses offset 11 and reaches cell 13. Cell 12 is written with
        // 20, 21 and 22 in turn and must keep 22.
        for (int k = rank; k <= 4; ++k)
            objectTemplate.AddSpriteCells(terrain.database.avatars, static_cast<uint16_t>(avatar),
                                          static_cast<int16_t>(10 + k - rank), 0);
    };
    VisitableTemplate site;
    cover(site, 0);
    OwnableTemplate mine;
    cover(mine, 1);
    CastleTemplate unownedCastle;
    cover(unownedCastle, 2);
    CastleTemplate firstsCastle;
    cover(firstsCastle, 3);
    CastleTemplate secondsCastle;
    cover(secondsCastle, 4);
    for (CastleTemplate* t : {&unownedCastle, &firstsCastle, &secondsCastle})
        t->size = 1;

    auto castle = [](const CastleTemplate& t, MapPoint at, Player* owner) {
        auto made = std::make_unique<Castle>(t, at, String(u"Keep"), false);
        // A null owner leaves the castle unowned. Otherwise the colour is set before the castle is
        // handed to the world, and the second player's castle is later found through CastleAt.
        if (owner)
            made->SetOwner(owner->Colour());
        return made;
    };
    // Added in the reverse of the stamping order.
    terrain.world.AddCastle(castle(secondsCastle, {4, 5}, &second), false);
    terrain.world.AddCastle(castle(firstsCastle, {3, 5}, &first), false);
    terrain.world.AddCastle(castle(unownedCastle, {2, 5}, nullptr), false);
    auto ownable = std::make_unique<OwnableConstruction>(mine, MapPoint{1, 5});
    // Kept before the move below, which hands ownership to the world and leaves the unique_ptr
    // empty.
    OwnableConstruction* mineAt = ownable.get();
    terrain.world.AddOwnableConstruction(std::move(ownable), false);
    terrain.world.AddConstruction(std::make_unique<VisitableConstruction>(site, MapPoint{0, 5}, false));
    ComputePassability(terrain.world);
    for (int k = 0; k <= 4; ++k)
        EXPECT_EQ(terrain.world.Passability().At(10 + k, 5), 20 + k) << k;
    // The addresses are compared, so a construction must refer to the very template it was made
    // from, and that template has to outlive it.
    EXPECT_EQ(ConstructionTemplate(*mineAt), &mine);
    EXPECT_EQ(ConstructionTemplate(*second.CastleAt(0)), &secondsCastle);
}

TEST(Passability, ClearGroundRules)
{
    TerrainWorld terrain(10, 10);
    terrain.world.SetCell(1, 1, TerrainWorld::Corners(0, 3, 3, 3));
    // The footprint is empty, so the tree changes no cost; the cell stops being clear ground
    // because of the decoration itself.
    const int tree = terrain.AddAvatar(1, {});
    terrain.world.SetCell(2, 1, WithDecoration(UniformCell(3), static_cast<uint16_t>(tree)));
    // Placed at (5, 5), this blocks (5, 5) and (6, 5) and puts an entrance of cost 3 on (5, 6).
    // The entrance can be walked on but still belongs to the site.
    const int mine = terrain.AddAvatar(2, {{-1, 0, 0}, {-1, 1, 0}, {3, 0, 1}});
    VisitableTemplate mineTemplate;
    mineTemplate.AddSpriteCells(terrain.database.avatars, static_cast<uint16_t>(mine), 0, 0);
    terrain.world.AddConstruction(std::make_unique<VisitableConstruction>(mineTemplate, MapPoint{5, 5}, false));
    terrain.world.AddMapItem(std::make_unique<ResourcePile>(MapPoint{7, 7}, 0, 5));
    terrain.world.AddGuard(std::make_unique<MapGuard>(MapPoint{8, 7}, 0, 10, 0, MapGuardDisposition::MayJoin, false));
    Player& player = terrain.AddPlayer(0);
    terrain.PlaceHero(player, {3, 8});
    terrain.PlaceHero(player, {5, 6});  // the site's entrance
    ComputePassability(terrain.world);

    EXPECT_TRUE(IsClearGround(terrain.world, {0, 0}));
    EXPECT_FALSE(IsClearGround(terrain.world, {1, 1}));  // coast
    EXPECT_FALSE(IsClearGround(terrain.world, {2, 1}));  // decoration
    EXPECT_FALSE(IsClearGround(terrain.world, {5, 5}));  // the site's footprint
    EXPECT_FALSE(IsClearGround(terrain.world, {6, 5}));
    EXPECT_TRUE(IsClearGround(terrain.world, {7, 7}));  // under an item
    EXPECT_TRUE(IsClearGround(terrain.world, {8, 7}));  // under a guard
    EXPECT_TRUE(IsClearGround(terrain.world, {3, 8}));  // a hero on bare land
    EXPECT_FALSE(IsClearGround(terrain.world, {5, 6}));  // a hero standing in the site
    EXPECT_FALSE(IsClearGround(terrain.world, {-1, 0}));
    // The first column past the right edge: cells off the map answer false.
    EXPECT_FALSE(IsClearGround(terrain.world, {10, 0}));
}

TEST(Passability, DiggingLeavesAHoleAndFindsTheArtifactOnce)
{
    TerrainWorld terrain(12, 12);
    // Sprite 835 is the hole for this world's default ground. Digging has to find the avatar with
    // that sprite and write its index into the cell.
    const int hole = terrain.AddAvatar(1, {}, 835);
    terrain.world.ultimateCell = {4, 4};
    terrain.world.ultimateFound = 0;

    // A dig that misses the artifact still leaves its hole.
    EXPECT_FALSE(DigAt(terrain.world, {3, 4}));
    EXPECT_EQ(CellDecorationOf(terrain.world.CellAt(3, 4)), hole);
    EXPECT_TRUE(DigAt(terrain.world, {4, 4}));
    EXPECT_EQ(terrain.world.ultimateFound, 1);
    // A second dig in the same cell finds nothing more.
    EXPECT_FALSE(DigAt(terrain.world, {4, 4}));

    // In water no hole is left; the answer still says whether the artifact was there.
    TerrainWorld sea(12, 12, 0);
    // The hole's avatar is in the database here too, so the bare cell after the dig is due to the
    // water and not to a missing sprite.
    sea.AddAvatar(1, {}, 835);
    sea.world.ultimateCell = {2, 2};
    EXPECT_TRUE(DigAt(sea.world, {2, 2}));
    EXPECT_EQ(CellDecorationOf(sea.world.CellAt(2, 2)), NoDecoration);
    EXPECT_FALSE(DigAt(sea.world, {-5, 2}));
}

TEST(UltimateArtifact, RandomCellInsideTheMargin)
{
    for (uint32_t seed : {1u, 77u, 4242u}) {
        TerrainWorld terrain(40, 36, 3, seed);
        ComputePassability(terrain.world);
        // With no cell given by the map, the artifact may go anywhere inside the margin of 8
        // cells: x from 8 to 32 and y from 8 to 28 on this 40 x 36 map.
        terrain.world.ultimateCell = NoUltimateCell;
        terrain.world.ultimateSearchHalfSize = 0;
        ASSERT_EQ(PlaceUltimateArtifact(terrain.world), 1);
        const MapPoint cell = terrain.world.ultimateCell;
        EXPECT_GE(cell.x, 8);
        EXPECT_LE(cell.x, 40 - 8);
        EXPECT_GE(cell.y, 8);
        EXPECT_LE(cell.y, 36 - 8);
        EXPECT_TRUE(IsClearGround(terrain.world, cell));
        // Placing the artifact also overwrites the search size, so a caller that places again must
        // set it anew.
        EXPECT_EQ(terrain.world.ultimateSearchHalfSize, 255);
    }
}

TEST(UltimateArtifact, SquareAroundTheMapsCell)
{
    TerrainWorld terrain(64, 64);
    ComputePassability(terrain.world);
    for (int i = 0; i < 10; ++i) {
        // Both fields are set again in each round because placement replaces them with its result.
        terrain.world.ultimateCell = {20, 30};
        terrain.world.ultimateSearchHalfSize = 2;
        ASSERT_EQ(PlaceUltimateArtifact(terrain.world), 1);
        const MapPoint cell = terrain.world.ultimateCell;
        // The given cell is the top left corner of the square, not its centre: a half size of 2
        // spans 2 * 2 cells onward, from 20 to 24 and from 30 to 34.
        EXPECT_TRUE(cell.x >= 20 && cell.x <= 24 && cell.y >= 30 && cell.y <= 34) << cell.x << "," << cell.y;
    }
}

TEST(UltimateArtifact, FixedCellFoundArtifactAndNoGround)
{
    TerrainWorld terrain(32, 32, 0);  // all water
    ComputePassability(terrain.world);
    terrain.world.ultimateCell = {3, 3};
    terrain.world.ultimateSearchHalfSize = 0;
    // A given cell with a half size of 0 is kept as it is, even in water, where a search would
    // never settle.
    EXPECT_EQ(PlaceUltimateArtifact(terrain.world), 1);  // stands unchecked
    EXPECT_EQ(terrain.world.ultimateCell, (MapPoint{3, 3}));

    terrain.world.ultimateFound = 1;
    terrain.world.ultimateCell = NoUltimateCell;
    const uint32_t seed = terrain.world.Seed();
    EXPECT_EQ(PlaceUltimateArtifact(terrain.world), 0);
    // Once the artifact has been found nothing is drawn, so the world's random sequence goes on as
    // if the call had not been made.
    EXPECT_EQ(terrain.world.Seed(), seed);

    // No clear ground anywhere: the search ends and the map has no ultimate artifact.
    terrain.world.ultimateFound = 0;
    terrain.world.ultimateCell = NoUltimateCell;
    EXPECT_EQ(PlaceUltimateArtifact(terrain.world), 0);
    EXPECT_EQ(terrain.world.ultimateCell, NoUltimateCell);
}

TEST(UltimateArtifact, SmallMapsAndScarceGround)
{
    // 12 x 10 leaves no room inside the margin: the whole map is the area.
    TerrainWorld small(12, 10);
    ComputePassability(small.world);
    small.world.ultimateCell = NoUltimateCell;
    // A margin of 8 on both sides needs more than the 12 x 10 cells there are, so keeping it would
    // leave no cell to choose.
    ASSERT_EQ(PlaceUltimateArtifact(small.world), 1);
    EXPECT_TRUE(IsClearGround(small.world, small.world.ultimateCell));

    // One clear cell in a sea: found by the draws or by the scan after them.
    TerrainWorld scarce(64, 64, 0);
    // The cell lies inside the margin, which runs from 8 to 56 here, so it belongs to the searched
    // area. It is 1 of 4096 cells, so random draws alone could easily miss it.
    scarce.world.SetCell(50, 13, UniformCell(2));
    ComputePassability(scarce.world);
    scarce.world.ultimateCell = NoUltimateCell;
    ASSERT_EQ(PlaceUltimateArtifact(scarce.world), 1);
    EXPECT_EQ(scarce.world.ultimateCell, (MapPoint{50, 13}));
}

}  // namespace
