// The map view's geometry and scrolling, its animations on the simulated clock, and a walk finished step
// by step through the view's tick.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/model/heroes/Hero.h"
#include "game/model/program/Globals.h"
#include "game/model/program/Settings.h"
#include "game/screens/adventure/AdventureScreen.h"
#include "game/screens/map/MapAnimation.h"
#include "game/screens/map/MapAnimationTables.h"
#include "game/screens/map/MapView.h"
#include "tests/programharness/ProgramHarness.h"
#include "tests/screens/map/MapTestSupport.h"
#include "tests/support/VisitTestSupport.h"
#include "vuvoz/gfx/Surface.h"
#include "vuvoz/ui/ViewDispatcher.h"

namespace {

// ---- Geometry.

struct TapRow {
    const char* name;
    Point point;
    MapPoint cell;
};

class TapFrame : public ::testing::TestWithParam<TapRow> { };

TEST_P(TapFrame, SelectsTheCellOfThePoint)
{
    EXPECT_EQ(IsoCellFromPoint(5, GetParam().point), GetParam().cell);
}

// One cell on in x moves a centre by (20, 10), one on in y by (-20, 10). So cell (-1, 1) has its
// centre at (0 - 20 - 20, 9 - 10 + 10) = (-40, 9), and (-1, -1) at (0, -11), one pixel from the
// point tapped here.
INSTANTIATE_TEST_SUITE_P(Table, TapFrame,
                         ::testing::Values(TapRow{"FirstCentre", {0, 9}, {0, 0}}, TapRow{"NextInX", {20, 19}, {1, 0}},
                                           TapRow{"NextInY", {-20, 19}, {0, 1}},
                                           // A and B exactly 0 fall to row and column 0.
                                           TapRow{"ZeroSums", {0, 9}, {0, 0}},
                                           TapRow{"LeftNeighbour", {-40, 9}, {-1, 1}},
                                           TapRow{"AboveOrigin", {0, -12}, {-1, -1}}),
                         [](const ::testing::TestParamInfo<TapRow>& info) { return std::string(info.param.name); });

class MapGeometry : public ::testing::Test {
protected:
    // The screen keeps to the harness's dispatcher, so h is declared before it and outlives it.
    // The constructor's body runs once both exist.
    MapGeometry() { h.Dispatcher().SetMainView(&screen); }
    VisitWorld model{12, 9};
    ProgramHarness h;
    AdventureScreen screen{&h.Dispatcher()};
};

TEST_F(MapGeometry, EveryDiamondCentreTapsBackToItsCell)
{
    MapView& map = screen.Map();
    for (Point origin : {Point{0, 0}, Point{137, 41}, Point{300, 120}}) {
        map.ScrollTo(origin);
        // From -1 up to the map's size, so the ring of cells just outside the 12 by 9 map is
        // tapped too.
        for (int32_t y = -1; y <= 9; ++y)
            for (int32_t x = -1; x <= 12; ++x) {
                // The anchor lies at the height of the diamond's centre but 20 pixels left of it,
                // hence the + 20 in the tap.
                const Point anchor = map.ScreenAnchor({x, y});
                ASSERT_EQ(map.CellAtScreen({anchor.x + 20, anchor.y}), (MapPoint{x, y})) << x << "," << y;
            }
    }
}

TEST_F(MapGeometry, CentringOnACellPutsItsCentreMidViewAndGivesItBack)
{
    MapView& map = screen.Map();
    EXPECT_EQ(map.ViewRect(), (Rect{0, 15, 320, 204}));
    for (int32_t y = 0; y < 9; ++y)
        for (int32_t x = 0; x < 12; ++x) {
            map.CenterOnCell({x, y}, {0, 0});
            const Point anchor = map.ScreenAnchor({x, y});
            EXPECT_EQ(anchor.x + 20, 160);
            EXPECT_EQ(anchor.y, 15 + 102);
            // The overview's round trip keeps the centre.
            ASSERT_EQ(map.CenterCell(), (MapPoint{x, y}));
            map.CenterOnCell(map.CenterCell(), {0, 0});
            ASSERT_EQ(map.CenterCell(), (MapPoint{x, y}));
        }
    // The loops end on the last cell, (11, 8), and the screen must report the same centre as its
    // view.
    EXPECT_EQ(screen.MapCenterCell(), (MapPoint{11, 8}));
}

struct BoundRow {
    const char* name;
    MapPoint centre;
    // True when the view must take the origin asked for, false when it must stay where it was.
    bool kept;
};

// MapGeometry is already a Test, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class ScrollBounds : public MapGeometry, public ::testing::WithParamInterface<BoundRow> { };

TEST_P(ScrollBounds, KeepOneCellBeyondTheMapAndInvalidateEitherWay)
{
    MapView& map = screen.Map();
    map.CenterOnCell({5, 5}, {0, 0});
    const Point before = map.Origin();
    // Centring leaves the screen dirty. These frames paint it, as otherwise the dirty check after
    // the scroll would prove nothing.
    h.Step(2);
    ASSERT_FALSE(screen.IsDirty());
    const Point asked = map.OriginForCell(GetParam().centre, {0, 0});
    map.ScrollTo(asked);
    EXPECT_TRUE(screen.IsDirty());
    // A refused scroll is dropped whole, not cut to the nearest allowed origin: asking for (13, 4)
    // leaves the view centred on (5, 5).
    EXPECT_EQ(map.Origin(), GetParam().kept ? asked : before);
    if (GetParam().kept) {
        EXPECT_EQ(map.CenterCell(), GetParam().centre);
    }
}

// On the 12 by 9 map the centre may run from -1 to 12 in x and from -1 to 9 in y; the Two rows go
// one cell further.
INSTANTIATE_TEST_SUITE_P(Table, ScrollBounds,
                         ::testing::Values(BoundRow{"Left", {-1, 4}, true}, BoundRow{"Right", {12, 4}, true},
                                           BoundRow{"Top", {3, -1}, true}, BoundRow{"Bottom", {3, 9}, true},
                                           BoundRow{"Corner", {-1, -1}, true}, BoundRow{"TwoLeft", {-2, 4}, false},
                                           BoundRow{"TwoRight", {13, 4}, false}, BoundRow{"TwoUp", {3, -2}, false},
                                           BoundRow{"TwoDown", {3, 10}, false}),
                         [](const ::testing::TestParamInfo<BoundRow>& info) { return std::string(info.param.name); });

// ---- Animations.

// A hero at (4, 4) with a first step to the cell, not yet announced.
struct Stepper {
    explicit Stepper(DuelWorld& duel, MapPoint to)
    {
        hero = duel.redHero;
        duel.world.MoveHero(hero->Position(), {4, 4});
        Path path(Point{4, 4});
        path.steps.push_back(PathStep{to.x, to.y, 10, StepKind::Move});
        hero->SetPath(path);
    }
    // Borrowed from the DuelWorld given to the constructor, which must outlive this.
    Hero* hero;
};

struct SpeedRow {
    const char* name;
    int32_t setting;
    MapPoint to;
    int32_t duration;  // 16.16
};

class StepLength : public ::testing::TestWithParam<SpeedRow> { };

TEST_P(StepLength, FollowsTheSpeedSettingAndTheStepsShape)
{
    DuelWorld duel;
    TheSettings.SetClamped(SettingHeroSpeed, GetParam().setting);
    Stepper stepper(duel, GetParam().to);
    const HeroStepAnimation step(*stepper.hero);
    // Fractions are cut, not rounded: 0.3 * 65536 = 19660.8 gives 19660. A step that changes both
    // coordinates takes half as long again as a straight one.
    EXPECT_EQ(step.Duration(), GetParam().duration);
    EXPECT_EQ(step.Cell(), (MapPoint{4, 4}));
    EXPECT_EQ(step.NextCell(), GetParam().to);
    // TheSettings is global and outlives the test. The checks above are EXPECTs, which do not
    // return early, so this line is reached even when one fails.
    TheSettings.SetClamped(SettingHeroSpeed, 0);
}

// 0.2 and 0.3 s at 2.5 cells a second, 0.0909 and 0.1364 s at 5.5.
INSTANTIATE_TEST_SUITE_P(Table, StepLength,
                         ::testing::Values(SpeedRow{"SlowStraight", 0, {4, 3}, 13107},
                                           SpeedRow{"SlowDiagonal", 0, {5, 3}, 19660},
                                           SpeedRow{"FastStraight", 4, {5, 4}, 5957},
                                           SpeedRow{"FastDiagonal", 4, {3, 3}, 8936}),
                         [](const ::testing::TestParamInfo<SpeedRow>& info) { return std::string(info.param.name); });

TEST(NextStepLength, IsNothingForAPathWithoutSteps)
{
    EXPECT_EQ(NextStepLength(Path(Point{3, 3})), 0);
}

TEST(HeroStepAnimation, WalksFromNoOffsetToTheWholeStepThroughEightFrames)
{
    DuelWorld duel;
    TheSettings.SetClamped(SettingHeroSpeed, 0);
    Stepper stepper(duel, {5, 4});
    stepper.hero->Step();  // announces the step: one cell on in x is down-right (direction 3)
    ASSERT_EQ(stepper.hero->Facing(), 3);
    HeroStepAnimation step(*stepper.hero);
    EXPECT_EQ(step.Offset(), (Point{0, 0}));
    EXPECT_EQ(step.Frame(), 1);
    std::vector<int32_t> frames;
    // Starts at the frame checked above, so the list takes in only changes of frame.
    int32_t last = 1;
    int32_t advances = 0;
    // Twenty advances reach 20 * 655 = 13100, still 7 short of the step's 13107. The 21st returns
    // true and ends the loop without being counted.
    while (!step.Advance(655)) {  // about 10 ms a frame
        ++advances;
        if (step.Frame() != last)
            frames.push_back(last = step.Frame());
        ASSERT_GE(step.Offset().x, 0);
        ASSERT_LE(step.Offset().x, 20);
    }
    EXPECT_EQ(advances, 20);  // 0.2 s
    // The last advance brought the sum to 13755, past the duration, yet the offset stops at the
    // whole step.
    EXPECT_EQ(step.Offset(), (Point{20, 9}));
    // About 7.5 frames over a straight step: frames 2 to 8 come, with a wrap back to 1 at the end.
    ASSERT_GE(frames.size(), 7u);
    for (int32_t f = 0; f < 7; ++f)
        EXPECT_EQ(frames[static_cast<size_t>(f)], f + 2);
}

TEST(FadeAnimation, FallsFromOpaqueToOneJustBeforeItsEnd)
{
    FadeAnimation fade(333, {2, 2});
    EXPECT_EQ(fade.Duration(), 14979);  // 0.8 / 3.5 s
    EXPECT_EQ(fade.Alpha(), 63);
    int32_t previous = 63;
    while (fade.Elapsed() < fade.Duration() - 1) {
        // The last advance is trimmed to land one unit before the end: 149 of 100, then one of 78,
        // make 14978.
        fade.Advance(std::min(100, fade.Duration() - 1 - fade.Elapsed()));
        // About 150 advances share 63 levels, so many leave the alpha unchanged; it just may not
        // rise.
        EXPECT_LE(fade.Alpha(), previous);
        previous = fade.Alpha();
    }
    EXPECT_EQ(fade.Alpha(), 1);
    EXPECT_TRUE(fade.Advance(1));
}

TEST(CrossFade, StartsOpaqueAndIsGoneAfterHalfASecond)
{
    Surface picture(Size{4, 4});
    picture.At(1, 1) = 0xF800;
    CrossFade fade(picture);
    EXPECT_TRUE(fade.IsOverlay());
    EXPECT_EQ(fade.Cell(), InvalidMapPoint);
    EXPECT_EQ(fade.Alpha(), 255);
    Surface target(Size{4, 4});
    fade.Draw(target);
    // Red fills the top five bits of the pixel, so full red reads 31 here; 30 leaves room for a
    // level lost in blending.
    EXPECT_GE(target.At(1, 1) >> 11, 30);  // the old picture, all but whole
    EXPECT_EQ(target.At(2, 2), 0);
    // Half a second is 1 << 15 units; this stops one unit short of it.
    EXPECT_FALSE(fade.Advance((1 << 15) - 1));
    EXPECT_GT(fade.Alpha(), 0);
    EXPECT_TRUE(fade.Advance(1));
    EXPECT_EQ(fade.Alpha(), 0);
}

// ---- The view's tick.

class MapTick : public ::testing::Test {
protected:
    // The body runs after saved was built from Services(), so the feedback is replaced only then.
    // Without a screen set, ScreenFeedback would step the hero at once and nothing would be
    // animated.
    MapTick()
    {
        Services().feedback = &feedback;
        feedback.screen = &screen;
        duel.RevealAll();
    }
    DuelWorld duel;
    ScopedServices saved{Services()};
    ScreenFeedback feedback;
    ProgramHarness h;
    AdventureScreen screen{&h.Dispatcher()};
};

TEST_F(MapTick, WithNothingRunningChangesNothing)
{
    const Point origin = screen.Map().Origin();
    EXPECT_FALSE(screen.Map().Tick(1000));
    EXPECT_EQ(screen.Map().Origin(), origin);
}

TEST_F(MapTick, AnAnimationOfNoLengthFinishesOnTheFirstTickAndOnlyOnce)
{
    Hero& hero = *duel.redHero;
    Path path(Point{hero.Position().x, hero.Position().y});
    hero.SetPath(path);  // no steps: a length of 0
    screen.Map().SetAnimation(std::make_unique<HeroStepAnimation>(hero));
    ASSERT_EQ(screen.Map().Animation()->Duration(), 0);
    // With a duration of 0 there is no elapsed share to scale by, so the offset is the whole step
    // from the start.
    EXPECT_EQ(static_cast<HeroStepAnimation*>(screen.Map().Animation())->Offset(), DirectionSteps[hero.Facing() & 7]);
    EXPECT_TRUE(screen.Map().Tick(1));
    // The view owns the animation and drops it when it finishes, so a pointer got from Animation()
    // must not be kept across a tick.
    EXPECT_EQ(screen.Map().Animation(), nullptr);
    EXPECT_FALSE(screen.Map().Tick(1));
}

TEST_F(MapTick, AWalkFinishesEachStepOnceAndFollowsTheHero)
{
    Hero& hero = *duel.redHero;  // at (2, 2)
    hero.SetTravelPoints(1000);
    hero.SetTargetAndMove({6, 2});
    ASSERT_EQ(hero.GetPath().StepCount(), 4);
    const int32_t points = hero.TravelPoints();
    const int64_t cost = hero.GetPath().TotalCost();
    // The first call only laid the path; the same target again starts the walk. Points and cost
    // are read in between, before the walk uses them up.
    hero.SetTargetAndMove({6, 2});
    ASSERT_NE(screen.Map().Animation(), nullptr);
    int32_t frames = 0;
    // Tick returns false once nothing is left to animate. The cap, about 31 simulated seconds,
    // keeps a walk that never ends from hanging the test.
    while (screen.Map().Tick(1 << 11) && frames < 1000)  // 1/32 s a tick
        ++frames;
    EXPECT_EQ(hero.Position(), (MapPoint{6, 2}));
    // Had the screen declined a step, the feedback would have moved the hero itself and he would
    // still arrive; only this count would show it.
    EXPECT_EQ(feedback.animated, 4);
    EXPECT_EQ(feedback.steps.size(), 4u);
    EXPECT_EQ(hero.TravelPoints(), points - cost);
    EXPECT_FALSE(hero.IsMoving());
    EXPECT_EQ(screen.Map().CenterCell(), (MapPoint{6, 2}));
}

TEST_F(MapTick, FloatingTextsFadeOverTwoSecondsAndGo)
{
    MapView& map = screen.Map();
    map.AddFloatingText(String(u"+5"), {3, 3});
    ASSERT_EQ(map.FloatingTexts().size(), 1u);
    EXPECT_EQ(map.FloatingTexts().front().level, 0);  // invisible until the first tick
    EXPECT_TRUE(map.Tick(1));
    EXPECT_EQ(map.FloatingTexts().front().level, 255);
    EXPECT_TRUE(map.Tick(1 << 16));
    // 65537 of the 131072 units have passed, so the level is about half of 255.
    EXPECT_EQ(map.FloatingTexts().front().level, 128);
    EXPECT_TRUE(map.Tick((1 << 16) - 1));
    ASSERT_EQ(map.FloatingTexts().size(), 1u);
    // The ticks add up to 1 + 65536 + 65535 = 131072, exactly two seconds: the text is invisible
    // but still listed, and the next tick removes it.
    EXPECT_EQ(map.FloatingTexts().front().level, 0);
    EXPECT_TRUE(map.Tick(1));
    EXPECT_TRUE(map.FloatingTexts().empty());
}

}  // namespace
