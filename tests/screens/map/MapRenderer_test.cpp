// The map frame read back pixel by pixel with flat-colour sprites: the terrain rules, the depth order of
// heroes, walkers and the selected hero's copy, fog, the path's marks and label, and the terrain cache.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/model/heroes/Hero.h"
#include "game/model/mapobjects/MapGuard.h"
#include "game/model/program/Globals.h"
#include "game/model/program/Settings.h"
#include "game/model/world/Terrain.h"
#include "game/screens/adventure/AdventureScreen.h"
#include "game/screens/map/MapView.h"
#include "tests/programharness/ProgramHarness.h"
#include "tests/screens/castle/CastleScreenKit.h"
#include "tests/screens/map/MapTestSprites.h"
#include "tests/support/SampleMedia.h"
#include "tests/support/VisitTestSupport.h"
#include "vuvoz/gfx/Shade.h"
#include "vuvoz/gfx/Surface.h"
#include "vuvoz/ui/ViewDispatcher.h"

namespace {

using namespace map_sprites;

// Draws map frames with one flat colour per sprite and checks single pixels, label places and the
// number of terrain renders. MapScene sets up the world and screen, and its At redraws before it
// reads a pixel. Each scene row changes the world, names a cell and an offset, and gives the
// colour expected there. The label's text and place are checked by calling their functions
// directly, then label pixels are counted in real frames. The cache tests compare a reused terrain
// picture with a fresh one and watch the render counter.
constexpr int GrassTerrainKind = 3;

// Red's knight at (2, 2) on grass, the whole map seen, the map centred on (5, 5).
class MapScene : public ::testing::Test {
public:
    MapScene()
    {
        // EXPECT reports a failed load without returning, which a constructor needs; the tests
        // then still run.
        EXPECT_TRUE(Load());
        for (int32_t y = 0; y < duel.world.Height(); ++y)
            for (int32_t x = 0; x < duel.world.Width(); ++x)
                duel.world.SetCell(x, y, UniformCell(GrassTerrainKind));
        duel.RevealAll();
        h.Dispatcher().SetMainView(&screen);
        screen.Map().CenterOnCell({5, 5}, {0, 0});
    }
    ~MapScene() override { TheSpriteManager.FreeBank(0); }

    // The pixel at the cell's anchor + (dx, dy) of a fresh frame.
    uint16_t At(MapPoint cell, int32_t dx, int32_t dy)
    {
        // Set-ups change the world's cells directly, so terrain drawn by an earlier frame must be
        // dropped before the step that draws the one to read.
        screen.InvalidateTerrain();
        h.Step();
        // The anchor is the left corner of the 40 x 20 diamond. An offset of (20, 0) is its
        // centre, (20, -6) lies in the top corner's part and (20, 8) in the bottom corner's.
        const Point anchor = screen.Map().ScreenAnchor(cell);
        return h.Pixel(anchor.x + dx, anchor.y + dy);
    }
    uint16_t Darkened(uint16_t colour)
    {
        Surface one(Size{1, 1});
        one.At(0, 0) = colour;
        // The expected colour comes from the shading function itself, run on a single pixel, so
        // its rounding need not be repeated here.
        DarkenRect75(one, Rect{0, 0, 1, 1});
        return one.At(0, 0);
    }
    // Each step gets the same cost, so two steps of 10 need 20 points. The path starts at the
    // hero's present cell, so move the hero before calling this. The cells are taken as given,
    // with no check that they touch.
    void SetPath(Hero& hero, std::vector<MapPoint> cells, int32_t cost)
    {
        Path path(Point{hero.Position().x, hero.Position().y});
        for (MapPoint cell : cells)
            path.steps.push_back(PathStep{cell.x, cell.y, cost, StepKind::Move});
        hero.SetPath(path);
    }

    DuelWorld duel;
    ProgramHarness h;
    AdventureScreen screen{&h.Dispatcher()};
};

// Corner nibbles: bits 12-15 the top corner, 8-11 right, 4-7 bottom, 0-3 left.
constexpr uint32_t Corners(int top, int right, int bottom, int left)
{
    // Corners(2, 2, 7, 2) gives 0xFFFF2272. Each kind must fit in four bits, or it spills into the
    // next corner.
    return 0xFFFF0000u | static_cast<uint32_t>(top << 12 | right << 8 | bottom << 4 | left);
}

struct SceneRow {
    const char* name;
    std::function<void(MapScene&, DuelWorld&)> setUp;
    MapPoint cell;
    Point at;  // from the cell's anchor
    // Called after the frame is drawn, so a row may work out its answer from that same frame.
    std::function<uint16_t(MapScene&)> expected;
};

class MapFrame : public MapScene, public ::testing::WithParamInterface<SceneRow> { };

TEST_P(MapFrame, DrawsTheCellAsTheRulesSay)
{
    const SceneRow& row = GetParam();
    row.setUp(*this, duel);
    const uint16_t drawn = At(row.cell, row.at.x, row.at.y);
    EXPECT_EQ(drawn, row.expected(*this));
}

// Moves Red's knight and makes him the current hero. The move starts from his present position, so
// it can be used wherever he stands.
Hero& Selected(DuelWorld& duel, MapPoint at)
{
    duel.world.MoveHero(duel.redHero->Position(), at);
    duel.red->SetCurrentHero(duel.redHero);
    return *duel.redHero;
}

INSTANTIATE_TEST_SUITE_P(
    Table, MapFrame,
    ::testing::Values(
        // Water with a grass bottom corner: the shore tile of that corner, then grass through its mask.
        SceneRow{"WaterWithAGrassCornerShowsTheShore",
                 [](MapScene&, DuelWorld& d) { d.world.SetCell(5, 5, Corners(0, 0, GrassTerrainKind, 0)); },
                 {5, 5},
                 {20, -6},
                 [](MapScene&) { return ShoreColour(4); }},
        SceneRow{"WaterWithAGrassCornerShowsTheGrass",
                 [](MapScene&, DuelWorld& d) { d.world.SetCell(5, 5, Corners(0, 0, GrassTerrainKind, 0)); },
                 {5, 5},
                 {20, 8},
                 [](MapScene&) { return TileColour(GrassTerrainKind); }},
        // Beach is never an overlay: water and beach only is the shore tile alone.
        SceneRow{"WaterAndBeachOnlyIsTheShoreTile",
                 [](MapScene&, DuelWorld& d) { d.world.SetCell(5, 5, Corners(0, 0, 1, 0)); },
                 {5, 5},
                 {20, 8},
                 [](MapScene&) { return ShoreColour(4); }},
        SceneRow{"LandWithAnOverlayCorner",
                 [](MapScene&, DuelWorld& d) { d.world.SetCell(5, 5, Corners(2, 2, 7, 2)); },
                 {5, 5},
                 {20, 8},
                 [](MapScene&) { return TileColour(7); }},
        SceneRow{"LandBaseUnderTheOverlay",
                 [](MapScene&, DuelWorld& d) { d.world.SetCell(5, 5, Corners(2, 2, 7, 2)); },
                 {5, 5},
                 {20, -6},
                 [](MapScene&) { return TileColour(2); }},
        // A hero in front covers the selected hero, whose half-transparent copy then shows through.
        SceneRow{"SelectedHeroShowsThroughTheOneInFront",
                 [](MapScene& s, DuelWorld& d) {
                     Selected(d, {5, 5});
                     // The cell {6, 6} lies 20 pixels straight below {5, 5}. Hero blocks are 30
                     // high, so the two overlap at the pixel read, 5 above the rear hero's anchor.
                     s.duel.PlaceHero(*d.red, {6, 6}, Barbarian);
                     // Selected again after the second hero is placed, so the row does not depend
                     // on what PlaceHero does to the selection.
                     d.red->SetCurrentHero(d.redHero);
                 },
                 {5, 5},
                 {20, -5},
                 [](MapScene& s) {
                     // This is the pixel At has just returned, so a blend is compared with itself
                     // and passes. A pure hero colour gives 0 instead, which no hero colour
                     // equals, and the row fails. The position must stay in step with the row's
                     // cell and offset.
                     const uint16_t p = s.h.Pixel(s.screen.Map().ScreenAnchor({5, 5}).x + 20,
                                                  s.screen.Map().ScreenAnchor({5, 5}).y - 5);
                     // Neither hero's own colour: a blend of both.
                     return p != HeroColour(Knight, 0) && p != HeroColour(Barbarian, 0) ? p : uint16_t(0);
                 }},
        SceneRow{"HeroInFrontCoversAnUnselectedOne",
                 [](MapScene& s, DuelWorld& d) {
                     Selected(d, {5, 5});
                     // The hero in front becomes the current one, so the knight behind him gets no
                     // half-transparent copy.
                     d.red->SetCurrentHero(&s.duel.PlaceHero(*d.red, {6, 6}, Barbarian));
                 },
                 {5, 5},
                 {20, -5},
                 [](MapScene&) { return HeroColour(Barbarian, 0); }},
        // A walker is sorted by the cell it walks to: in front of the group between its two cells.
        SceneRow{"WalkerIsSortedByItsTargetCell",
                 [](MapScene& s, DuelWorld& d) {
                     Hero& hero = Selected(d, {5, 5});
                     // The group at {6, 4} is as deep as the hero's {5, 5}, as 6 + 4 = 5 + 5,
                     // while his target {6, 5} is one deeper. Its picture is 60 wide and starts 50
                     // left of its anchor, so it covers the pixel read unless the hero is drawn
                     // later.
                     d.world.AddGuard(
                         std::make_unique<MapGuard>(MapPoint{6, 4}, 0, 50, 30, MapGuardDisposition::MayJoin, false));
                     s.SetPath(hero, {{6, 5}}, 10);
                     hero.Step();
                     // A failed ASSERT inside the lambda leaves only the set-up; the test body
                     // still reads the pixel.
                     ASSERT_TRUE(hero.IsMoving());
                     // The row expects the knight's frame 1, which differs in colour from the
                     // standing frame 0, so it also shows that the walk is being drawn.
                     ASSERT_TRUE(s.screen.AnimateHeroStep(hero));
                 },
                 {5, 5},
                 {20, -5},
                 [](MapScene&) { return HeroColour(Knight, 1); }},
        SceneRow{"GroupCoversTheHeroStandingBehind",
                 [](MapScene& s, DuelWorld& d) {
                     s.duel.PlaceHero(*d.red, {5, 5}, Barbarian);
                     // The knight stays at {2, 2} and is the selected one, so no copy of the
                     // Barbarian is drawn over the group.
                     d.red->SetCurrentHero(d.redHero);
                     d.world.AddGuard(
                         std::make_unique<MapGuard>(MapPoint{6, 4}, 0, 50, 30, MapGuardDisposition::MayJoin, false));
                 },
                 {5, 5},
                 {20, -5},
                 [](MapScene&) { return CreatureColour(0); }},
        // Unexplored corners are drawn over; explored ones out of sight are darkened.
        SceneRow{"UnexploredIsCovered",
                 [](MapScene&, DuelWorld& d) {
                     d.red->Fog().SetFogMode(true);
                     d.red->Fog().DimVisible();
                     // With true the span covers the cells round {10, 5} again, after DimVisible
                     // has put the rest of the map out of sight.
                     d.red->Fog().ApplySpans(10, 5, 1, true);
                 },
                 {10, 5},
                 {20, 0},
                 [](MapScene&) { return FogColour; }},
        SceneRow{"FoggedIsDarkened",
                 [](MapScene&, DuelWorld& d) {
                     d.red->Fog().SetFogMode(true);
                     d.red->Fog().DimVisible();
                     // The same fog as in the row before, but read at {5, 5}, which the covered
                     // span does not reach: seen once, now out of sight.
                     d.red->Fog().ApplySpans(10, 5, 1, true);
                 },
                 {5, 5},
                 {20, 0},
                 [](MapScene& s) { return s.Darkened(TileColour(GrassTerrainKind)); }},
        SceneRow{"InSightIsClear",
                 [](MapScene&, DuelWorld& d) {
                     d.red->Fog().SetFogMode(true);
                     d.red->Fog().DimVisible();
                     // With false the span opens the cells round {5, 5}. It comes after
                     // DimVisible, which would otherwise dim them too.
                     d.red->Fog().ApplySpans(5, 5, 2, false);
                 },
                 {5, 5},
                 {20, 0},
                 [](MapScene&) { return TileColour(GrassTerrainKind); }},
        // A path marks its steps but the last, and ends in the end mark of the last step's kind.
        SceneRow{"OneStepPathHasOnlyItsEnd",
                 [](MapScene& s, DuelWorld& d) {
                     // The knight stands at {2, 2}, so this single step is also the last and gets
                     // the end mark, 724, rather than the step mark, 723.
                     s.SetPath(*d.redHero, {{3, 2}}, 10);
                 },
                 {3, 2},
                 {20, 0},
                 [](MapScene&) { return MarkColour(724); }},
        SceneRow{"LongerPathMarksItsSteps",
                 [](MapScene& s, DuelWorld& d) {
                     s.SetPath(*d.redHero, {{3, 2}, {4, 2}}, 10);
                 },
                 {3, 2},
                 {20, 0},
                 [](MapScene&) { return MarkColour(723); }},
        SceneRow{"StepBeyondTodayIsMarkedSo",
                 [](MapScene& s, DuelWorld& d) {
                     // With 15 points and steps of 10, {3, 2} is reached at 10 but {4, 2} needs
                     // 20. It is not the last step, so it takes the step mark for later days, 729.
                     d.redHero->SetTravelPoints(15);
                     s.SetPath(*d.redHero, {{3, 2}, {4, 2}, {5, 2}}, 10);
                 },
                 {4, 2},
                 {20, 0},
                 [](MapScene&) { return MarkColour(729); }},
        SceneRow{"EndBeyondTodayIsMarkedSo",
                 [](MapScene& s, DuelWorld& d) {
                     // The end needs 20 of 15 points, so its mark is 730 in place of 724.
                     d.redHero->SetTravelPoints(15);
                     s.SetPath(*d.redHero, {{3, 2}, {4, 2}}, 10);
                 },
                 {4, 2},
                 {20, 0},
                 [](MapScene&) { return MarkColour(730); }},
        SceneRow{"EndWithinTodayExactly",
                 [](MapScene& s, DuelWorld& d) {
                     // The cost equals the points, 20 and 20, and still counts as today: the limit
                     // is inclusive.
                     d.redHero->SetTravelPoints(20);
                     s.SetPath(*d.redHero, {{3, 2}, {4, 2}}, 10);
                 },
                 {4, 2},
                 {20, 0},
                 [](MapScene&) { return MarkColour(724); }},
        SceneRow{
            "CellsOffTheMap", [](MapScene&, DuelWorld&) {}, {-1, 5}, {20, 0}, [](MapScene&) { return OffMapColour; }}),
    [](const ::testing::TestParamInfo<SceneRow>& info) { return std::string(info.param.name); });

struct LabelRow {
    const char* name;
    int64_t cost;
    int32_t points;
    int32_t perDay;
    bool showPoints;
    // The day rows fit (cost - points) / perDay + 2 in whole numbers: 1 / 150 + 2 = 2 and 301 /
    // 150 + 2 = 4. With no points a day the divisor acts as 1, so 50 / 1 + 2 = 52. With showPoints
    // the text is the cost, then the points in brackets.
    const char16_t* text;
    uint16_t colour;
};

class PathLabels : public ::testing::TestWithParam<LabelRow> { };

TEST_P(PathLabels, NameTheArrivalDayOrThePoints)
{
    const LabelRow& row = GetParam();
    const PathLabel label = PathEndLabel(row.cost, row.points, row.perDay, row.showPoints);
    EXPECT_EQ(label.text, String(row.text));
    // An empty label has no colour to check; the 0 in that row is only a filler.
    if (!label.text.IsEmpty()) {
        EXPECT_EQ(label.colour, row.colour);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, PathLabels,
                         ::testing::Values(LabelRow{"OnePointShortArrivesTomorrow", 101, 100, 150, false, u"2", 0xFE00},
                                           LabelRow{"ExactlyEnoughHasNoLabel", 100, 100, 150, false, u"", 0},
                                           LabelRow{"TwoDaysMore", 401, 100, 150, false, u"4", 0xFE00},
                                           // No points a day: still a day count, never a division by zero.
                                           LabelRow{"NoPointsADay", 150, 100, 0, false, u"52", 0xFE00},
                                           LabelRow{"PointsShown", 150, 100, 150, true, u"150 (100)", 0xFFFF}),
                         [](const ::testing::TestParamInfo<LabelRow>& info) { return std::string(info.param.name); });

// ---- The path's label stands where it reads.

struct LabelPlaceRow {
    const char* name;
    Point anchor;
    // Added to the anchor it gives the label's top left corner: {100, 100} + {28, 14} = {128,
    // 114}.
    Point offset;
    Size text;
    // Past the bottom the label turns to anchor - offset - height, as in 196 - 14 - 10 = 172. Past
    // the right it is mirrored in the 40-pixel cell: 243 + (40 - 28) - 50 = 205. What still sticks
    // out is pushed to the view's edge: 310 + 12 - 50 = 272 would end at 322, so it becomes 270.
    Point expected;
};

class PathLabelPlaces : public ::testing::TestWithParam<LabelPlaceRow> { };

TEST_P(PathLabelPlaces, KeepTheirPlaceOrTurnToTheSideThatReads)
{
    const LabelPlaceRow& row = GetParam();
    // Covers columns 0 to 319 and rows 15 to 218. A label 10 high placed at 209 ends on row 218
    // and fits; at 210 it does not.
    const Rect view{0, 15, 320, 204};
    EXPECT_EQ(PathLabelPlace(row.anchor, row.offset, row.text, view), row.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PathLabelPlaces,
    ::testing::Values(
        LabelPlaceRow{"FitsWhereTheRulesPutIt", {100, 100}, {28, 14}, {50, 10}, {128, 114}},
        // The last pixel row of the view is 218: a label ending there fits, one pixel more does not.
        LabelPlaceRow{"EndsOnTheViewsLastRow", {100, 195}, {28, 14}, {50, 10}, {128, 209}},
        LabelPlaceRow{"OneRowPastTheBottomGoesAbove", {100, 196}, {28, 14}, {50, 10}, {128, 196 - 14 - 10}},
        LabelPlaceRow{"OnePixelPastTheRightGoesLeft", {243, 100}, {28, 14}, {50, 10}, {243 + 12 - 50, 114}},
        LabelPlaceRow{"EndsOnTheLastColumn", {242, 100}, {28, 14}, {50, 10}, {270, 114}},
        LabelPlaceRow{"BottomRightCornerGoesAboveAndLeft", {290, 210}, {25, 11}, {12, 10}, {290 + 15 - 12, 189}},
        // A cell half off the view still has its label wholly inside it.
        LabelPlaceRow{"HalfOffTheRightStaysInside", {310, 100}, {28, 14}, {50, 10}, {270, 114}},
        LabelPlaceRow{"HalfOffTheBottomStaysInside", {100, 228}, {28, 14}, {50, 10}, {128, 204}},
        LabelPlaceRow{"UnderTheTopBarComesDown", {100, -10}, {28, 14}, {50, 10}, {128, 15}},
        LabelPlaceRow{"PastTheLeftEdgeComesIn", {-40, 100}, {28, 14}, {50, 10}, {0, 114}}),
    [](const ::testing::TestParamInfo<LabelPlaceRow>& info) { return std::string(info.param.name); });

struct LabelSightRow {
    const char* name;
    Point screen;  // a point of the end cell on the screen
    bool showPoints;
};

class PathLabelSight : public MapScene, public ::testing::WithParamInterface<LabelSightRow> {
protected:
    PathLabelSight()
    {
        // Static, so the file is read once for all the rows.
        static const std::vector<uint8_t> fonts = ReadSampleDataFile("fonts.dat");
        // The empty check comes first, so a missing file leaves fontsLoaded false and the test
        // stops on it.
        fontsLoaded =
            !fonts.empty() && TheTextComposer.LoadFontsFromMemory(fonts.data(), static_cast<uint32_t>(fonts.size()));
        // The settings are global, so the destructor must put the old value back for the tests
        // that follow.
        TheSettings.SetClamped(SettingShowTravelPoints, GetParam().showPoints ? 1 : 0);
        duel.redHero->SetTravelPoints(100);
    }
    ~PathLabelSight() override { TheSettings.SetClamped(SettingShowTravelPoints, savedShowPoints); }
    // Pixels of the label's colour in the map view.
    int LabelPixels(uint16_t colour)
    {
        screen.InvalidateTerrain();
        h.Step();
        return CountColourIn(h, screen.Map().ViewRect(), colour);
    }
    // The label's pixels when its path ends at the cell: those of the frame with the path less those of
    // the frame without it.
    int LabelPixelsAt(MapPoint cell, uint16_t colour)
    {
        // A path without steps has no end and so no label. This frame counts whatever else in the
        // view has the label's colour, to be subtracted below.
        duel.redHero->SetPath(Path(Point{duel.redHero->Position().x, duel.redHero->Position().y}));
        const int without = LabelPixels(colour);
        // A cost of 250 against the 100 points set in the constructor is always too much, so both
        // label kinds have a text to draw. The single step may jump over many cells, as no route
        // is searched.
        SetPath(*duel.redHero, {cell}, 250);
        return LabelPixels(colour) - without;
    }

    // Initialised before the constructor's body runs, so it holds the value from before the test
    // changed it.
    int32_t savedShowPoints = TheSettings.Get(SettingShowTravelPoints);
    bool fontsLoaded = false;
};

TEST_P(PathLabelSight, EveryPixelOfTheLabelShowsInTheView)
{
    ASSERT_TRUE(fontsLoaded);
    const LabelSightRow& row = GetParam();
    // MapScene centres the map on {5, 5}, so the hero and the reference label at {6, 6} are well
    // inside the view.
    Selected(duel, {5, 5});
    const uint16_t colour = row.showPoints ? 0xFFFF : 0xFE00;
    const int whole = LabelPixelsAt({6, 6}, colour);
    // Without this check a label that is never drawn would pass, as 0 equals 0.
    ASSERT_GT(whole, 10) << "the label in the middle of the view";
    const MapPoint cell = screen.Map().CellAtScreen(row.screen);
    // Cost and points are the same at both cells, so the text is too, and any lost pixel means the
    // label was cut off.
    EXPECT_EQ(LabelPixelsAt(cell, colour), whole);
    h.DumpPng(std::string("PathLabelSight-") + row.name);
}

INSTANTIATE_TEST_SUITE_P(Table, PathLabelSight,
                         ::testing::Values(LabelSightRow{"BottomRow", {160, 214}, true},
                                           LabelSightRow{"SecondRowFromTheBottom", {160, 204}, true},
                                           LabelSightRow{"RightColumn", {312, 160}, true},
                                           LabelSightRow{"BottomRightCorner", {312, 214}, true},
                                           LabelSightRow{"DaysAtTheBottom", {100, 214}, false},
                                           LabelSightRow{"DaysAtTheRight", {314, 60}, false}),
                         [](const ::testing::TestParamInfo<LabelSightRow>& info) {
                             return std::string(info.param.name);
                         });

// ---- The terrain cache.

class TerrainCache : public MapScene {
protected:
    // Kinds stay within 0 to 11, those the flat sprites have tiles for. Each corner weighs x and y
    // differently, so the pattern changes from cell to cell.
    TerrainCache()
    {
        // Mixed corners everywhere, so that a misplaced cache shows.
        for (int32_t y = 0; y < duel.world.Height(); ++y)
            for (int32_t x = 0; x < duel.world.Width(); ++x)
                duel.world.SetCell(x, y, Corners((x + y) % 12, (x * 3 + y) % 12, (x + 2 * y) % 12, (5 * x + y) % 12));
    }
    // Rows 17 to 218 in full width, in a fixed order, so two frames can be compared as whole
    // vectors.
    std::vector<uint16_t> MapPixels()
    {
        std::vector<uint16_t> pixels;
        for (int32_t y = 17; y < 219; ++y)
            for (int32_t x = 0; x < 320; ++x)
                pixels.push_back(h.Pixel(x, y));
        return pixels;
    }
};

TEST_F(TerrainCache, ScrollsOfUpTo32PixelsReuseItAndMatchAFreshRender)
{
    screen.InvalidateTerrain();
    h.Step();
    // The cache has just been made at this origin, and every delta below is measured from it.
    const Point start = screen.Map().Origin();
    for (Point delta :
         {Point{1, 0}, Point{0, -1}, Point{32, 0}, Point{-32, 0}, Point{0, 32}, Point{-32, -32}, Point{17, -9}}) {
        const uint32_t renders = screen.Map().TerrainRenders();
        screen.Map().ScrollTo(Point{start.x + delta.x, start.y + delta.y});
        h.Step();
        // An unchanged counter proves that the frame came from the cache; without it the
        // comparison below could be between two fresh renders.
        ASSERT_EQ(screen.Map().TerrainRenders(), renders) << delta.x << "," << delta.y;
        const std::vector<uint16_t> reused = MapPixels();
        screen.InvalidateTerrain();
        h.Step();
        ASSERT_EQ(MapPixels(), reused) << delta.x << "," << delta.y;
        // Back to where the cache was made.
        screen.Map().ScrollTo(start);
        // Scrolling back is not enough, because the cache was last made at the scrolled origin.
        // After {32, 0} the next delta, {-32, 0}, would lie 64 pixels from it and force a render.
        screen.InvalidateTerrain();
        h.Step();
    }
}

TEST_F(TerrainCache, ThirtyThreePixelsRenderItAgain)
{
    h.Step();
    for (Point delta : {Point{33, 0}, Point{0, -33}}) {
        const uint32_t renders = screen.Map().TerrainRenders();
        // Read anew for each delta: the first scroll renders the cache at its new origin, so the
        // second 33 pixels count from there.
        const Point origin = screen.Map().Origin();
        screen.Map().ScrollTo(Point{origin.x + delta.x, origin.y + delta.y});
        h.Step();
        EXPECT_EQ(screen.Map().TerrainRenders(), renders + 1);
    }
}

TEST_F(TerrainCache, AReplacedWorldIsRenderedAgainAtTheSameOrigin)
{
    h.Step();
    // Taken after a first frame, so the one extra render can only come from the replaced world, as
    // the origin does not move.
    const uint32_t renders = screen.Map().TerrainRenders();
    screen.OnWorldReplaced();
    h.Step();
    EXPECT_EQ(screen.Map().TerrainRenders(), renders + 1);
}

}  // namespace
