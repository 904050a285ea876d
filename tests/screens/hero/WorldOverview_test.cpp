// The world overview on Twin Rivers: taps move the chosen cell and the map is centred there on leaving,
// leaving untouched keeps the map still, the zoom stops at its ends, and the picture: unexplored black,
// fogged ground darkened without owners' colours, owners' colours in sight, ground a quarter darker than
// its table colour (but under decoration 0), decorations darker still, heroes only where the active human
// sees them.
#include <gtest/gtest.h>

#include "game/model/castles/Castle.h"
#include "game/model/heroes/Hero.h"
#include "game/model/heroes/Player.h"
#include "game/model/mapobjects/OwnableConstruction.h"
#include "game/model/world/FogMap.h"
#include "game/model/world/Terrain.h"
#include "game/model/world/World.h"
#include "game/screens/adventure/AdventureScreen.h"
#include "game/screens/hero/OverviewColours.h"
#include "game/screens/hero/WorldOverviewScreen.h"
#include "game/screens/map/MapView.h"
#include "game/widgets/IconButton.h"
#include "game/widgets/PlayerColours.h"
#include "tests/screens/hero/HeroScreensKit.h"
#include "vuvoz/gfx/Fill.h"
#include "vuvoz/gfx/Surface.h"

namespace {

constexpr int GrassTerrain = 3;
constexpr int SnowTerrain = 8;

// The colour left after fills of black at the alphas, in turn, over the colour.
uint16_t Blackened(uint16_t colour, std::initializer_list<uint32_t> alphas)
{
    Surface pixel(Size{1, 1});
    pixel.At(0, 0) = colour;
    for (uint32_t alpha : alphas)
        FillRect(pixel, Rect{0, 0, 1, 1}, 0x0000, alpha);
    return pixel.At(0, 0);
}

class OverviewOnTwinRivers : public TwinRiversGame {
protected:
    void SetUp() override
    {
        TwinRiversGame::SetUp();
        ASSERT_TRUE(StartTwinRivers());
        map = Current<AdventureScreen>();
        ASSERT_NE(map, nullptr);
    }
    WorldOverviewScreen* Open()
    {
        TheGame.SwitchView(GameViewIndex::WorldOverview);
        h.Step(2);
        return Current<WorldOverviewScreen>();
    }
    void TapBar(WorldOverviewScreen& overview, int32_t id)
    {
        TapView(*overview.Bar()->FindChild(id));
        // (Taps on one button less than 500 ms apart would be a double tap.)
        h.Step(20);
    }
    // How many pixels of the cell's rectangle on the overview have the colour, of how many.
    int CellPixels(const WorldOverviewScreen& overview, MapPoint cell, uint16_t colour)
    {
        const Point at = overview.CellCorner(cell);
        return CountColourIn(h, Rect{at.x, at.y, 2 * overview.Scale(), overview.Scale()}, colour);
    }
    int CellSize(const WorldOverviewScreen& overview) const { return 2 * overview.Scale() * overview.Scale(); }
    AdventureScreen* map = nullptr;
};

TEST_F(OverviewOnTwinRivers, ATapChoosesTheCellAndTheExitCentresTheMapThere)
{
    map->CenterMapOn({20, 20}, Point{0, 0});
    WorldOverviewScreen* overview = Open();
    ASSERT_NE(overview, nullptr);
    EXPECT_EQ(overview->ChosenCell(), (MapPoint{20, 20}));
    EXPECT_EQ(overview->Scale(), 3);
    EXPECT_EQ(overview->CellCorner({20, 20}), (Point{160, 120}));
    // The white marker of 16s x 18s is centred on the chosen cell's corner.
    EXPECT_EQ(h.Pixel(160 - 24, 120 - 27), OverviewMarker);
    EXPECT_EQ(h.Pixel(160 + 23, 120 + 26), OverviewMarker);
    Snapshot("-opened");

    // While the pen is held the yellow marker follows it; the release chooses the cell under it.
    h.PenDown(160 + 30, 120 + 12);
    const MapPoint held = overview->PenCell();
    EXPECT_EQ(held, (MapPoint{20 + 7, 20 - 3}));
    EXPECT_TRUE(overview->PenHeld());
    h.Step(1);
    const Point heldCorner = overview->CellCorner(held);
    EXPECT_EQ(h.Pixel(heldCorner.x - 24, heldCorner.y - 27), OverviewPenMarker);
    h.PenMove(160 + 60, 120 + 12);
    h.PenUp(160 + 60, 120 + 12);
    EXPECT_FALSE(overview->PenHeld());
    const MapPoint chosen = overview->ChosenCell();
    EXPECT_EQ(chosen, (MapPoint{20 + 12, 20 - 8}));
    h.Step(1);
    EXPECT_EQ(overview->CellCorner(chosen), (Point{160, 120}));
    EXPECT_EQ(h.Pixel(160 - 24, 120 - 27), OverviewMarker);

    TapBar(*overview, OverviewBar::ExitId);
    h.Step(1);
    EXPECT_EQ(Current<AdventureScreen>(), map);
    EXPECT_EQ(map->MapCenterCell(), chosen);
    EXPECT_EQ(TheGame.ViewAt(GameViewIndex::WorldOverview), nullptr);
}

TEST_F(OverviewOnTwinRivers, ADragPastTheEdgeChoosesTheNearestCellOnTheMap)
{
    map->CenterMapOn({2, 2}, Point{0, 0});
    WorldOverviewScreen* overview = Open();
    ASSERT_NE(overview, nullptr);
    h.PenDown(160, 120);
    h.PenMove(100, 10);
    h.PenMove(20, 5);
    // Up and left of the map's top corner: west of column 0.
    const MapPoint beyond = overview->PenCell();
    EXPECT_EQ(beyond, (MapPoint{-40, 6}));
    h.PenUp(20, 5);
    EXPECT_EQ(overview->ChosenCell(), (MapPoint{0, 6}));
    // And past the far corner.
    h.PenDown(160, 120);
    h.PenMove(318, 216);
    EXPECT_GT(overview->PenCell().x + overview->PenCell().y, 2 * 2);
    h.PenUp(318, 216);
    const MapPoint far = overview->ChosenCell();
    EXPECT_GE(far.x, 0);
    EXPECT_GE(far.y, 0);
    EXPECT_LT(far.x, GetWorld().Width());
    EXPECT_LT(far.y, GetWorld().Height());
}

TEST_F(OverviewOnTwinRivers, LeavingWithoutATapKeepsTheMapWhereItWas)
{
    map->CenterMapOn({17, 29}, Point{0, 0});
    h.Step(1);
    const MapPoint centre = map->MapCenterCell();
    const Point origin = map->Map().Origin();
    for (int round = 0; round < 3; ++round) {
        WorldOverviewScreen* overview = Open();
        ASSERT_NE(overview, nullptr);
        EXPECT_EQ(overview->ChosenCell(), centre);
        TapBar(*overview, OverviewBar::ExitId);
        ASSERT_EQ(Current<AdventureScreen>(), map);
        EXPECT_EQ(map->MapCenterCell(), centre) << "round " << round;
        EXPECT_EQ(map->Map().Origin(), origin) << "round " << round;
    }
}

TEST_F(OverviewOnTwinRivers, TheZoomStopsAtOneAndFourKeepingTheChosenCellInTheMiddle)
{
    map->CenterMapOn({24, 24}, Point{0, 0});
    WorldOverviewScreen* overview = Open();
    ASSERT_NE(overview, nullptr);
    IconButton& in = *overview->Bar()->ZoomIn();
    IconButton& out = *overview->Bar()->ZoomOut();
    EXPECT_EQ(in.AbsoluteRect(), (Rect{0, 220, 20, 20}));
    EXPECT_EQ(out.AbsoluteRect(), (Rect{20, 220, 20, 20}));
    EXPECT_TRUE(in.IsEnabled());
    EXPECT_TRUE(out.IsEnabled());
    const int expected[] = {4, 4};
    for (int s : expected) {
        TapBar(*overview, OverviewBar::ZoomInId);
        EXPECT_EQ(overview->Scale(), s);
    }
    EXPECT_FALSE(in.IsEnabled());
    EXPECT_TRUE(out.IsEnabled());
    Snapshot("-four");
    for (int s : {3, 2, 1, 1}) {
        TapBar(*overview, OverviewBar::ZoomOutId);
        EXPECT_EQ(overview->Scale(), s);
        EXPECT_EQ(overview->CellCorner({24, 24}), (Point{160, 120}));
        EXPECT_EQ(h.Pixel(160 - 8 * s, 120 - 9 * s), OverviewMarker) << "scale " << s;
    }
    EXPECT_TRUE(in.IsEnabled());
    EXPECT_FALSE(out.IsEnabled());
    Snapshot("-one");
    TapBar(*overview, OverviewBar::ZoomInId);
    EXPECT_EQ(overview->Scale(), 2);
    EXPECT_TRUE(out.IsEnabled());
}

TEST_F(OverviewOnTwinRivers, FogOwnersAndGroundHaveTheirColours)
{
    World& world = GetWorld();
    // Three mines of green's home: the ore pit green owns at (38, 4), the free mercury mine eight cells
    // west of it at (30, 3) and the free gold mine at (32, 15), below the marker drawn around the second.
    const MapPoint fogged{38, 4}, seen{30, 3}, unexplored{32, 15};
    const auto* greenMine = QueryAs<OwnableConstruction>(world.ObjectAt(fogged.x, fogged.y));
    const auto* freeMine = QueryAs<OwnableConstruction>(world.ObjectAt(seen.x, seen.y));
    ASSERT_NE(greenMine, nullptr);
    ASSERT_NE(freeMine, nullptr);
    ASSERT_EQ(greenMine->Owner(), 1);
    ASSERT_EQ(freeMine->Owner(), -1);
    ASSERT_NE(world.ObjectAt(unexplored.x, unexplored.y), nullptr);
    // Ground laid for the test: plain grass, snow under a road, snow under a road that blocks, snow under
    // decoration 0.
    const MapPoint plain{seen.x - 1, seen.y - 2}, road{seen.x + 1, seen.y - 2}, blocked{seen.x, seen.y - 3},
        first{seen.x + 2, seen.y - 1};
    world.SetCell(plain.x, plain.y, UniformCell(GrassTerrain));
    world.SetCell(road.x, road.y, WithDecoration(UniformCell(SnowTerrain), 0xFF00));
    world.SetCell(blocked.x, blocked.y, WithDecoration(UniformCell(SnowTerrain), 0xFF00));
    world.SetCell(first.x, first.y, WithDecoration(UniformCell(SnowTerrain), 0));
    world.SetCell(fogged.x, fogged.y, UniformCell(GrassTerrain));
    world.Passability().At(road.x, road.y) = 6;
    world.Passability().At(blocked.x, blocked.y) = -1;
    world.Passability().At(first.x, first.y) = 6;
    // Red has seen around the green mine but no longer sees it, sees around the free one, and has
    // never been near the third.
    FogMap& fog = Red().Fog();
    ASSERT_TRUE(fog.Init(world.Width(), world.Height(), true));
    fog.ApplySpans(fogged.x, fogged.y, 3, false);
    fog.DimVisible();
    fog.ApplySpans(seen.x, seen.y - 1, 4, false);

    map->CenterMapOn(seen, Point{0, 0});
    WorldOverviewScreen* overview = Open();
    ASSERT_NE(overview, nullptr);
    TapBar(*overview, OverviewBar::ZoomInId);
    ASSERT_EQ(overview->Scale(), 4);
    h.Step(1);
    Snapshot("-fog");
    const int n = CellSize(*overview);

    EXPECT_EQ(CellPixels(*overview, unexplored, 0x0000), n) << "unexplored is black whatever lies there";
    EXPECT_EQ(CellPixels(*overview, seen, UnownedColour), n);
    EXPECT_EQ(CellPixels(*overview, fogged, PlayerColourOf(1)), 0) << "no owner shows through the fog";
    EXPECT_EQ(CellPixels(*overview, fogged, Blackened(ThreeQuarters(OverviewTerrainColours[GrassTerrain]), {64})), n);
    // Every cell is stored a quarter darker than the table but one of decoration 0; plain ground has no
    // decoration (NoDecoration), so it is dimmed as well, and only what lies on a cell is darkened again.
    const uint16_t plainGrass = ThreeQuarters(OverviewTerrainColours[GrassTerrain]);
    EXPECT_EQ(CellPixels(*overview, plain, plainGrass), n) << "plain ground is a quarter darker than the table";
    const uint16_t snowUnderRoad = ThreeQuarters(OverviewTerrainColours[SnowTerrain]);
    EXPECT_EQ(overview->Bitmap().Data()[road.y * world.Width() + road.x], snowUnderRoad);
    EXPECT_EQ(overview->Bitmap().Data()[plain.y * world.Width() + plain.x], plainGrass);
    EXPECT_EQ(overview->Bitmap().Data()[first.y * world.Width() + first.x], OverviewTerrainColours[SnowTerrain])
        << "decoration 0 keeps the table's colour";
    EXPECT_EQ(CellPixels(*overview, first, Blackened(OverviewTerrainColours[SnowTerrain], {32})), n);
    EXPECT_EQ(CellPixels(*overview, road, Blackened(snowUnderRoad, {32})), n);
    EXPECT_EQ(CellPixels(*overview, blocked, Blackened(snowUnderRoad, {128})), n);
}

TEST_F(OverviewOnTwinRivers, HeroesShowOnlyWhereTheActiveHumanSeesThem)
{
    World& world = GetWorld();
    Hero* aldric = RedHero(u"Aldric");
    ASSERT_NE(aldric, nullptr);
    Player* green = world.FindPlayer(1);
    ASSERT_NE(green, nullptr);
    ASSERT_GE(green->HeroCount(), 1);
    const MapPoint greenCell = green->HeroAt(0)->Position();
    const MapPoint redCell = aldric->Position();
    // Red sees green's hero; Aldric's own cell lies under fog (explored, out of sight).
    FogMap& fog = Red().Fog();
    ASSERT_TRUE(fog.Init(world.Width(), world.Height(), true));
    fog.ApplySpans(redCell.x, redCell.y, 1, false);
    fog.DimVisible();
    fog.ApplySpans(greenCell.x, greenCell.y, 2, false);
    ASSERT_TRUE(fog.IsCellHidden(redCell.x, redCell.y));
    ASSERT_FALSE(fog.IsCellHidden(greenCell.x, greenCell.y));

    map->CenterMapOn(MapPoint{(greenCell.x + redCell.x) / 2, (greenCell.y + redCell.y) / 2}, Point{0, 0});
    WorldOverviewScreen* overview = Open();
    ASSERT_NE(overview, nullptr);
    h.Step(1);
    Snapshot("-heroes");
    const int s = overview->Scale();
    const Point g = overview->CellCorner(greenCell);
    const Point r = overview->CellCorner(redCell);
    EXPECT_EQ(CountColourIn(h, Rect{g.x, g.y, s, s}, PlayerColourOf(1)), s * s);
    EXPECT_EQ(CountColourIn(h, Rect{r.x, r.y, s, s}, PlayerColourOf(0)), 0);
}

}  // namespace

namespace {

TEST_F(OverviewOnTwinRivers, CastlesInSightShowTheirOwnersColour)
{
    World& world = GetWorld();
    // A cell of red's castle at (5, 5) that no hero stands on.
    MapPoint castleCell{-1, -1};
    for (int32_t y = 2; y <= 8 && castleCell.x < 0; ++y)
        for (int32_t x = 1; x <= 9 && castleCell.x < 0; ++x) {
            const Castle* castle = QueryAs<Castle>(world.ObjectAt(x, y));
            if (castle != nullptr && castle->Owner() == 0)
                castleCell = MapPoint{x, y};
        }
    ASSERT_GE(castleCell.x, 0) << "red's castle is on the object grid";
    FogMap& fog = Red().Fog();
    ASSERT_TRUE(fog.Init(world.Width(), world.Height(), true));
    fog.ApplySpans(castleCell.x, castleCell.y, 3, false);
    map->CenterMapOn(castleCell, Point{0, 0});
    WorldOverviewScreen* overview = Open();
    ASSERT_NE(overview, nullptr);
    h.Step(1);
    EXPECT_EQ(CellPixels(*overview, castleCell, PlayerColourOf(0)), CellSize(*overview));
    // Once red no longer sees it, the castle's ground shows through the fog instead.
    fog.DimVisible();
    h.Step(1);
    EXPECT_EQ(CellPixels(*overview, castleCell, PlayerColourOf(0)), 0);
}

}  // namespace
