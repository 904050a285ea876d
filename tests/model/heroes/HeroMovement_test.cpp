/*
 * Checks how heroes plan, walk, stop and act on the map, up to the battle, visit or capture at the
 * end of a walk. A walk takes two taps on one goal: the first SetTargetAndMove stores a path, the
 * second begins its first step, and each later Step finishes one step and tries to begin the next.
 * MoveWorld puts plain ground under a red hero at {2, 2} and a computer's blue hero at {12, 12},
 * while the world's recorders collect steps, battles and messages. Later tests cover digging,
 * spell costs and the path finder that plans share.
 */
#include "tests/support/VisitTestSupport.h"

#include "game/model/castles/Castle.h"
#include "game/model/mapobjects/MapGuard.h"
#include "game/model/mapobjects/MapItem.h"
#include "game/model/mapobjects/OwnableConstruction.h"
#include "game/model/mapobjects/VisitableKinds.h"
#include "game/model/world/PathFinder.h"

#include <gtest/gtest.h>

namespace {

inline constexpr uint32_t PlainGrassCell = 0xFFFF3333u;  // four grass corners, nothing on the cell

// Uniform ground makes a straight step cost 6 travel points, so path lengths and costs can be
// counted by hand. The cells are written before RevealAll, so the reveal works on finished ground.
struct MoveWorld : DuelWorld {
    MoveWorld()
    {
        for (int32_t y = 0; y < world.Height(); ++y)
            for (int32_t x = 0; x < world.Width(); ++x)
                world.SetCell(x, y, PlainGrassCell);
        RevealAll();
    }
    // The returned reference stays valid after the castle goes into the world, because moving the
    // unique_ptr hands over the pointer and leaves the object where it is. Owner 0 is red, 1 is
    // blue, and NoOwner makes a neutral castle.
    Castle& AddCastle(MapPoint at, int32_t owner)
    {
        // The castle is built from a reference to this template, so the database has to keep it.
        // The list holds pointers, so templates added later do not move this one.
        auto t = std::make_unique<CastleTemplate>();
        t->race = 0;
        t->size = 1;
        t->footprint = {{0, 0}};
        database.castleTemplates.push_back(std::move(t));
        auto castle = std::make_unique<Castle>(*database.castleTemplates.back(), at, String(u"Keep"), false);
        Castle& added = *castle;
        castle->SetOwner(owner);
        world.AddCastle(std::move(castle), false);
        return added;
    }
    // Drives the started walk to its end; the number of steps completed.
    int Drive(Hero& hero)
    {
        int completed = 0;
        while (hero.IsMoving()) {
            // A step counts as completed when the path has become shorter. That is tested before
            // the result of Step, because one call can finish a step and fail to begin the next:
            // with 17 points and steps of 6, the second call finishes step two and returns 0, yet
            // must be counted.
            const size_t before = hero.GetPath().steps.size();
            const int started = hero.Step();
            if (hero.GetPath().steps.size() < before)
                ++completed;
            // Ends the loop even if the hero still reports moving when no further step could
            // begin.
            if (!started)
                break;
        }
        return completed;
    }
};

// What a tap does depends on two things: whether the hero is walking, and whether the goal is the
// one already planned.
TEST(HeroMovement, TapPlansASecondTapWalksAndATapDuringTheWalkStopsAfterTheStep)
{
    MoveWorld w;
    Hero& hero = *w.redHero;
    hero.SetTargetAndMove({2, 7});
    ASSERT_EQ(hero.GetPath().StepCount(), 5);
    EXPECT_EQ(hero.Position(), (MapPoint{2, 2}));
    EXPECT_FALSE(hero.IsMoving());
    EXPECT_TRUE(w.feedback.steps.empty());

    // A tap elsewhere plans again.
    hero.SetTargetAndMove({6, 2});
    EXPECT_EQ(hero.GetPath().LastStep().x, 6);

    hero.SetTargetAndMove({6, 2});
    EXPECT_TRUE(hero.IsMoving());
    ASSERT_EQ(w.feedback.steps.size(), 1u);
    // The values are x, y, cost and kind: the first step goes to {3, 2} for 6 travel points.
    EXPECT_EQ(w.feedback.steps[0], (PathStep{3, 2, 6, StepKind::Move}));
    EXPECT_EQ(hero.Facing(), 3);  // east
    EXPECT_EQ(hero.Position(), (MapPoint{2, 2}));  // the step is under way, not done

    hero.SetTargetAndMove({9, 9});  // a tap while walking only asks to stop
    EXPECT_EQ(hero.GetPath().LastStep().x, 6);
    // The step under way is finished before the stop takes effect. Four steps were planned to {6,
    // 2}, one gets done, and three stay in the path for Proceed.
    EXPECT_EQ(w.Drive(hero), 1);
    EXPECT_EQ(hero.Position(), (MapPoint{3, 2}));
    EXPECT_FALSE(hero.IsMoving());
    EXPECT_EQ(w.feedback.stops, 1);
    EXPECT_EQ(hero.GetPath().StepCount(), 3);

    // Proceed goes on with the rest.
    hero.Proceed();
    EXPECT_EQ(w.Drive(hero), 3);
    EXPECT_EQ(hero.Position(), (MapPoint{6, 2}));
    // The world's record of who stands where must move with the hero, or the old cell would go on
    // holding it.
    EXPECT_EQ(w.world.ObjectAt(6, 2), &hero);
    EXPECT_EQ(w.world.ObjectAt(2, 2), nullptr);
    EXPECT_FALSE(hero.NotMovedToday());
}

TEST(HeroMovement, TravelPointsEqualToTheStepAllowItAndFewerStopTheWalk)
{
    MoveWorld w;
    Hero& hero = *w.redHero;
    hero.SetTargetAndMove({5, 2});
    ASSERT_EQ(hero.GetPath().StepCount(), 3);
    // The path was planned above, so the next tap on the same goal starts the walk. Of 17 points
    // two steps leave 17 - 6 - 6 = 5, one short of the third.
    hero.SetTravelPoints(6 + 6 + 5);  // two steps of 6 and a little
    hero.SetTargetAndMove({5, 2});
    EXPECT_EQ(w.Drive(hero), 2);
    EXPECT_EQ(hero.Position(), (MapPoint{4, 2}));
    EXPECT_EQ(hero.TravelPoints(), 5);
    // The step that could not be paid for stays in the path, so Proceed can take it up later
    // without a new plan.
    EXPECT_EQ(hero.GetPath().StepCount(), 1);
    EXPECT_EQ(hero.Step(), 0);  // still too tired
    // Exactly the price of one step: 6 must pay for 6 and leave 0.
    hero.SetTravelPoints(6);
    hero.Proceed();
    EXPECT_EQ(w.Drive(hero), 1);
    EXPECT_EQ(hero.TravelPoints(), 0);
    EXPECT_EQ(hero.Position(), (MapPoint{5, 2}));
}

TEST(HeroMovement, EncountersByWhatStandsThere)
{
    MoveWorld w;
    Hero& friendly = w.PlaceHero(*w.red, {4, 4});
    w.world.AddGuard(std::make_unique<MapGuard>(MapPoint{5, 5}, 0, 10, 0, MapGuardDisposition::MayJoin, false));
    w.world.AddMapItem(std::make_unique<TreasureChest>(MapPoint{6, 6}, 500));
    VisitableTemplate& site = *w.database.visitableTemplates.emplace_back(MakeVisitableTemplate(7));
    // Two cells side by side, so {8, 8} and {9, 8} must both answer for the same construction.
    site.footprint = {{0, 0}, {1, 0}};
    w.world.AddConstruction(site.CreateInstance({8, 8}));
    Castle& open = w.AddCastle({10, 3}, NoOwner);
    Castle& garrisoned = w.AddCastle({13, 3}, NoOwner);
    // The garrison is what sets this castle apart from the neutral one at {10, 3}: the kind
    // changes from 4 to 2, while the entry mask stays 0x82.
    garrisoned.Garrison().SetSlot(0, 2, 5);
    Castle& own = w.AddCastle({10, 6}, 0);
    (void)open;
    (void)own;
    struct Case {
        MapPoint at;
        int32_t kind;
        uint8_t mask;
    };
    // Kind 2 is shared by another player's hero, a guard and a garrisoned castle; kind 5 is a hero
    // of the same player. Open ground, heroes, the guard and the chest give the full mask 0xFF,
    // whereas the construction and the castles narrow it.
    const Case cases[] = {{{1, 1}, 1, 0xFF},  {{4, 4}, 5, 0xFF}, {{12, 12}, 2, 0xFF}, {{5, 5}, 2, 0xFF},
                          {{6, 6}, 3, 0xFF},  {{8, 8}, 4, 0x83}, {{9, 8}, 4, 0x83},   {{10, 3}, 4, 0x82},
                          {{13, 3}, 2, 0x82}, {{10, 6}, 4, 0x82}};
    for (const Case& c : cases) {
        const Hero::Encounter e = w.redHero->EncounterAt(c.at.x, c.at.y, false);
        EXPECT_EQ(static_cast<int32_t>(e.kind), c.kind) << c.at.x << "," << c.at.y;
        EXPECT_EQ(e.entryMask, c.mask) << c.at.x << "," << c.at.y;
    }
    // A hero standing in a castle is entered like the castle.
    w.world.MoveHero({4, 4}, {10, 6});
    // On open ground at {4, 4} this hero gave the mask 0xFF. Now the castle beneath it decides how
    // the cell is entered.
    EXPECT_EQ(friendly.ObjectUnder(), &own);
    EXPECT_EQ(w.redHero->EncounterAt(10, 6, false).entryMask, 0x82);
}

TEST(HeroMovement, WalkingIntoAnotherPlayersHeroFightsAndIntoAFriendMeets)
{
    MoveWorld w;
    // Puts blue's hero on red's row. The fight starts from the cell before it, so red ends at {5,
    // 2} and blue keeps {6, 2}.
    ASSERT_TRUE(w.world.MoveHero({12, 12}, {6, 2}));
    ASSERT_TRUE(w.Walk(*w.redHero, {6, 2}));
    EXPECT_EQ(w.battles.started, std::vector<std::string>{"hero"});
    EXPECT_EQ(w.redHero->Position(), (MapPoint{5, 2}));
    EXPECT_EQ(w.world.ObjectAt(6, 2), w.blueHero);

    Hero& friendly = w.PlaceHero(*w.red, {5, 4});
    (void)friendly;
    ASSERT_TRUE(w.Walk(*w.redHero, {5, 4}));
    EXPECT_EQ(w.feedback.meetings, 1);
    EXPECT_EQ(w.redHero->Position(), (MapPoint{5, 3}));
}

// A plan is made from what the player sees at that moment, so a hidden guard counts as plain
// ground until the walk brings it into sight.
TEST(HeroMovement, FoggedGuardIsPlannedAsGroundAndTheWalkStopsWhenItIsSeen)
{
    MoveWorld w;
    Hero& hero = *w.redHero;
    w.world.SetDifficulty(1);
    w.red->Fog().SetFogMode(true);
    // The guard stands on the way in a cell the player has explored but no longer sees.
    w.world.AddGuard(std::make_unique<MapGuard>(MapPoint{12, 2}, 0, 10, 0, MapGuardDisposition::Hostile, false));
    // The order matters: the whole map, guard included, is first dimmed to explored, then sight is
    // given back within 3 cells of the hero at {2, 2}. The guard at {12, 2} is 10 cells away and
    // stays hidden.
    w.red->Fog().DimVisible();
    w.red->Fog().ApplySpans(2, 2, 3, false);
    w.red->UpdateVisibleObjects();
    // Clears what the setup itself changed, so that it is not taken for a new sighting once the
    // hero walks.
    w.red->ClearVisibilityChanges();
    ASSERT_TRUE(w.red->Fog().IsCellHidden(12, 2));
    EXPECT_EQ(hero.EncounterAt(12, 2, false).kind, StepKind::Move);
    hero.SetTargetAndMove({14, 2});
    // Twelve straight steps from x = 2 to x = 14 run through the guard's cell, so the plan does
    // not betray the guard by a detour.
    ASSERT_EQ(hero.GetPath().StepCount(), 12);
    // Twelve steps of 6 cost 72, so tiredness cannot be what ends this walk.
    hero.SetTravelPoints(1000);
    hero.SetTargetAndMove({14, 2});
    w.Drive(hero);
    EXPECT_FALSE(hero.IsMoving());
    EXPECT_TRUE(hero.GetPath().IsEmpty());
    // The hero halts short of the guard without a battle, and the rest of the path is dropped, as
    // it was planned over a cell now known to be guarded.
    EXPECT_LT(hero.Position().x, 12);
    EXPECT_TRUE(w.battles.started.empty());
}

// Both halves follow one pattern: hide the map, open just enough cells to plan over, then let an
// item off the path come into sight during the walk.
TEST(HeroMovement, HumanIgnoresSightingsOffThePathAndTheComputerStopsOnAny)
{
    MoveWorld w;
    w.red->Fog().ApplySpans(0, 0, 40, true);
    w.red->Fog().ApplySpans(2, 2, 3, false);
    w.red->UpdateVisibleObjects();
    w.red->ClearVisibilityChanges();
    // Something comes into sight two rows below the walk.
    w.world.AddMapItem(std::make_unique<ManaCrystal>(MapPoint{9, 4}, 5));
    Hero& hero = *w.redHero;
    hero.SetTravelPoints(1000);
    // Plan over explored cells only: reveal the row without seeing the crystal.
    w.red->Fog().ApplySpans(10, 0, 2, false);
    // Radius 2 from row 0 reaches row 2 at most. The way to {10, 1} becomes known, while the
    // crystal in row 4 stays unseen.
    w.red->Fog().ApplySpans(6, 0, 2, false);
    w.red->UpdateVisibleObjects();
    w.red->ClearVisibilityChanges();
    hero.SetTargetAndMove({10, 1});
    ASSERT_FALSE(hero.GetPath().IsEmpty());
    hero.SetTargetAndMove({10, 1});
    w.Drive(hero);
    EXPECT_EQ(hero.Position(), (MapPoint{10, 1}));

    Hero& computer = *w.blueHero;
    computer.SetTravelPoints(1000);
    w.blue->Fog().ApplySpans(0, 0, 40, true);
    // Radius 0 opens single cells: a lane in column 12 from row 5 to row 12. That is enough to
    // plan to {12, 6} but leaves {15, 7} hidden.
    for (int32_t y = 5; y <= 12; ++y)
        w.blue->Fog().ApplySpans(12, y, 0, false);
    w.world.AddMapItem(std::make_unique<ManaCrystal>(MapPoint{15, 7}, 5));  // off the path, not yet seen
    w.blue->UpdateVisibleObjects();
    w.blue->ClearVisibilityChanges();
    computer.SetTargetAndMove({12, 6});
    ASSERT_FALSE(computer.GetPath().IsEmpty());
    computer.SetTargetAndMove({12, 6});
    w.Drive(computer);
    EXPECT_EQ(w.computerHooks.stopped, 1);
    EXPECT_TRUE(computer.GetPath().IsEmpty());
    // Strictly between 6 and 12 means that at least one step was made and the goal was not
    // reached, so the stop came on the way.
    EXPECT_GT(computer.Position().y, 6);
    EXPECT_LT(computer.Position().y, 12);
    EXPECT_FALSE(computer.IsMoving());
}

TEST(HeroMovement, LeavingAConstructionTakesOnlyItsExitSides)
{
    MoveWorld w;
    VisitableTemplate& site = *w.database.visitableTemplates.emplace_back(MakeVisitableTemplate(7));
    site.footprint = {{0, 0}};
    w.world.AddConstruction(site.CreateInstance({6, 6}));
    ASSERT_TRUE(w.Walk(*w.redHero, {6, 6}));
    ASSERT_EQ(w.redHero->Position(), (MapPoint{6, 6}));
    // The exit rule comes from the object under the hero, so the test means nothing unless the
    // hero really stands on the construction.
    ASSERT_NE(w.redHero->ObjectUnder(), nullptr);
    // The cell to the north-west is the nearest goal, but the first step must go east, south-east or south.
    w.redHero->SetTravelPoints(1000);
    w.redHero->SetTargetAndMove({5, 5});
    ASSERT_FALSE(w.redHero->GetPath().IsEmpty());
    const PathStep first = w.redHero->GetPath().steps.front();
    // Offsets from the construction's cell, with y growing to the south. Going straight to {5, 5}
    // would give {-1, -1}.
    const int dx = first.x - 6;
    const int dy = first.y - 6;
    EXPECT_TRUE((dx == 1 && dy == 0) || (dx == 1 && dy == 1) || (dx == 0 && dy == 1)) << dx << "," << dy;
    // The goal touches the hero's cell, so a path longer than one step shows that it goes round.
    EXPECT_GT(w.redHero->GetPath().StepCount(), 1);
}

TEST(HeroMovement, ComputerHeroesPlanWithinTheCostCapAndHumansBeyondIt)
{
    // A long strip of ground costing 15 a step: 170 steps cost 2550, beyond the cap of 2048.
    VisitWorld w(190, 3);
    // Writes the costs directly instead of laying terrain, so that each step costs 15 and a
    // straight path costs its length times 15.
    w.world.Passability().Fill(15);
    Player& human = w.AddPlayer(0);
    Player& computer = w.AddPlayer(1, Player::KindComputer);
    Hero& walker = w.PlaceHero(human, {0, 0});
    Hero& planner = w.PlaceHero(computer, {0, 2});
    w.world.Begin(0, true);
    w.RevealAll();
    struct Case {
        Hero* hero;
        MapPoint goal;
        bool found;
    };
    const Case cases[] = {
        {&walker, {170, 0}, true},   {&walker, {180, 1}, true}, {&planner, {130, 2}, true},  // 130 x 15 = 1950
        {&planner, {140, 2}, false},  // 2100
        {&planner, {170, 2}, false},
    };
    for (const Case& c : cases) {
        Path path;
        EXPECT_EQ(c.hero->PlanPathTo(path, c.goal.x, c.goal.y), c.found) << c.goal.x;
        if (c.found) {
            ASSERT_FALSE(path.IsEmpty());
            EXPECT_EQ(path.LastStep().x, c.goal.x);
            // Among the goals that are found, the computer's costs 130 x 15 = 1950, under the cap,
            // and the humans' start at 170 x 15 = 2550. Any x between them would separate the two;
            // 140 is the computer's first goal out of reach.
            EXPECT_EQ(path.TotalCost() > PathFinder::TravelCostCap, c.goal.x >= 140);
        }
    }
}

TEST(HeroMovement, TappingTheOwnCellVisitsWhatTheHeroStandsOn)
{
    MoveWorld w;
    VisitableTemplate& site = *w.database.visitableTemplates.emplace_back(MakeVisitableTemplate(7));
    site.footprint = {{0, 0}};
    site.firstVisitTextId = 350;
    site.alreadyVisitedTextId = 351;
    w.world.AddConstruction(site.CreateInstance({6, 6}));
    ASSERT_TRUE(w.Walk(*w.redHero, {6, 6}));
    ASSERT_EQ(w.dialogs.messages.size(), 1u);
    Path scratch;
    // The first message belongs to the visit that ended the walk. Planning to the hero's own cell
    // visits again at once, adding a second message, and still returns true.
    EXPECT_TRUE(w.redHero->PlanPathTo(scratch, 6, 6));
    ASSERT_EQ(w.dialogs.messages.size(), 2u);
    EXPECT_EQ(w.dialogs.messages[1].text, "Day");
}

TEST(HeroMovement, OwnCastleIsEnteredAndAnotherIsCapturedAndItsLastOwnerRemoved)
{
    MoveWorld w;
    Castle& own = w.AddCastle({5, 5}, 0);
    ASSERT_TRUE(w.Walk(*w.redHero, {5, 5}));
    EXPECT_EQ(w.redHero->ObjectUnder(), &own);
    EXPECT_EQ(w.feedback.castleViews, 1);

    // Blue keeps one castle and no hero: losing it removes blue from the game.
    Castle& theirs = w.AddCastle({9, 9}, 1);
    // Blue gets its castle before it loses its hero, so it is never without both. The player count
    // of 2 below confirms that one castle is enough to stay in the game.
    w.world.RemoveHero(w.blueHero, false);
    ASSERT_EQ(w.world.PlayerCount(), 2);
    w.redHero->SetTravelPoints(1000);
    ASSERT_TRUE(w.Walk(*w.redHero, {9, 9}));
    EXPECT_EQ(theirs.Owner(), 0);
    EXPECT_TRUE(w.red->HasCastle(&theirs));
    // One capture sets off a chain: the castle changes hands, blue has nothing left and is
    // removed, and red, the last player, wins. The castle view opens as it did for red's own
    // castle.
    EXPECT_EQ(w.world.PlayerCount(), 1);
    EXPECT_EQ(w.game.vanquished, std::vector<int32_t>{1});
    EXPECT_EQ(w.game.victories, 1);
    EXPECT_EQ(w.feedback.castleViews, 2);
}

// The battle is recorded but given no result here, so the castle must keep its owner and the hero
// must not stand on its cell.
TEST(HeroMovement, AGarrisonedCastleIsBesiegedFromTheCellBefore)
{
    MoveWorld w;
    Castle& castle = w.AddCastle({6, 6}, 1);
    castle.Garrison().SetSlot(0, 3, 4);
    ASSERT_TRUE(w.Walk(*w.redHero, {6, 6}));
    EXPECT_EQ(w.battles.started, std::vector<std::string>{"castle"});
    EXPECT_NE(w.redHero->Position(), (MapPoint{6, 6}));
    EXPECT_EQ(castle.Owner(), 1);
}

TEST(HeroMovement, AHeroBeatenInItsEncounterTouchesNothingAfterwards)
{
    MoveWorld w;
    w.world.AddGuard(std::make_unique<MapGuard>(MapPoint{5, 2}, 23, 50, 0, MapGuardDisposition::Hostile, false));
    // Leaves red with a hero after the loss, so the player is not left empty-handed and the count
    // at the end is 1.
    Hero& second = w.PlaceHero(*w.red, {2, 8});
    (void)second;
    // The battle is lost at once: the hero goes back to the pool.
    w.battles.result = [&] { w.world.RemoveHero(w.redHero, true); };
    // The pointer stays usable after the loss because the pool takes over the hero object itself.
    // The walk code is still running when the hero is removed, so it must not put it back on the
    // map, give it an owner or keep it moving.
    Hero* hero = w.redHero;
    ASSERT_TRUE(w.Walk(*hero, {5, 2}));
    EXPECT_TRUE(hero->IsOffMap());
    EXPECT_EQ(hero->Owner(), nullptr);
    EXPECT_FALSE(hero->IsMoving());
    EXPECT_EQ(hero->Step(), 0);
    EXPECT_EQ(w.red->HeroCount(), 1);
}

// Dig returns 1 when the artifact is found and 0 otherwise. A refused dig leaves the day unspent,
// but digging in the wrong place uses it up.
TEST(HeroMovement, DiggingTakesAWholeDayAndClearGround)
{
    MoveWorld w;
    Hero& hero = *w.redHero;
    w.world.ultimateCell = {3, 2};
    EXPECT_EQ(hero.Dig(), 0);  // not here
    EXPECT_EQ(w.dialogs.messages.back().text, "Nothing here. Where could it be?");
    EXPECT_EQ(hero.TravelPoints(), 0);
    EXPECT_EQ(w.game.sounds.back(), 6);

    // The failed dig took all travel points, so the hero needs a new day to walk. That walk of one
    // cell is then what makes the next dig be refused.
    hero.NewDay();
    ASSERT_TRUE(w.Walk(hero, {3, 2}));
    const int32_t points = hero.TravelPoints();
    EXPECT_EQ(hero.Dig(), 0);
    EXPECT_EQ(w.dialogs.messages.back().text, "Digging for artifacts requires an entire day, try again tomorrow.");
    EXPECT_EQ(hero.TravelPoints(), points);

    hero.NewDay();
    // Differs from plain grass in the last hex digit alone. The refusal costs nothing: once the
    // grass is back, the dig succeeds on the same day.
    w.world.SetCell(3, 2, 0xFFFF3330u);  // one water corner
    EXPECT_EQ(hero.Dig(), 0);
    EXPECT_EQ(w.dialogs.messages.back().text, "Try searching on clear ground.");
    w.world.SetCell(3, 2, PlainGrassCell);
    EXPECT_EQ(hero.Dig(), 1);
    EXPECT_EQ(hero.Artifacts().SlotArtifact(0), UltimateArtifactId);
    EXPECT_EQ(w.visitDialogs.sprites.back(), 833u);
    EXPECT_EQ(w.world.ultimateFound, 1);

    // A computer hero that moved does not dig.
    Hero& computer = *w.blueHero;
    w.world.ultimateCell = {12, 11};
    // Red's find set this to 1, so it is cleared before blue looks for the artifact in its new
    // place.
    w.world.ultimateFound = 0;
    ASSERT_TRUE(w.Walk(computer, {12, 11}));
    const int32_t left = computer.TravelPoints();
    EXPECT_EQ(computer.Dig(), 0);
    EXPECT_EQ(computer.TravelPoints(), left);
    // After a new day the hero has not moved yet, so the dig goes ahead and takes all its travel
    // points.
    computer.NewDay();
    EXPECT_EQ(computer.Dig(), 1);
    EXPECT_EQ(computer.TravelPoints(), 0);
}

TEST(HeroMovement, CastingSpendsSpellAndTravelPointsAndRefusesWhenShort)
{
    MoveWorld w;
    Hero& hero = *w.redHero;
    // The same cost counts against both pools: travel points go from 20 to 0, which shows that an
    // exact amount is enough, and spell points from 25 to 5.
    w.spellCasting.cost = 20;
    hero.SetTravelPoints(20);
    hero.SetSpellPoints(25);
    hero.CastAdventureSpell(15);
    EXPECT_EQ(hero.TravelPoints(), 0);
    EXPECT_EQ(hero.SpellPoints(), 5);
    EXPECT_EQ(w.spellCasting.casts, 1);

    // Both pools are short now, 0 and 5 against 20, and the message given is the one about travel
    // points.
    hero.CastAdventureSpell(15);  // too tired
    EXPECT_EQ(w.spellCasting.casts, 1);
    EXPECT_EQ(w.dialogs.messages.back().text, "Your hero is too tired to cast this spell today. Try again tomorrow.");

    // A computer player casting without the spell book's test: short of spell points, nothing happens.
    w.blueHero->SetTravelPoints(100);
    // One point short of the cost of 20, with travel points to spare, so the spell points alone
    // decide.
    w.blueHero->SetSpellPoints(19);
    w.blueHero->CastAdventureSpell(15);
    EXPECT_EQ(w.spellCasting.casts, 1);
    EXPECT_EQ(w.blueHero->SpellPoints(), 19);
    EXPECT_EQ(w.blueHero->TravelPoints(), 100);

    // A spell that does not take effect costs nothing.
    w.spellCasting.succeeds = false;
    // Enough of both pools, so the failed effect is the one reason left for not charging the hero.
    w.blueHero->SetSpellPoints(40);
    w.blueHero->CastAdventureSpell(15);
    EXPECT_EQ(w.blueHero->SpellPoints(), 40);
}

TEST(HeroMovement, HumansReplanAndComputersDropTheirWalkWhenResumed)
{
    MoveWorld w;
    w.redHero->SetTargetAndMove({7, 2});
    ASSERT_EQ(w.redHero->GetPath().StepCount(), 5);
    // The item appears on the goal after planning, so the stored path still ends in a plain move.
    // The new plan has the same 5 steps, and only the kind of the last one shows that it was made
    // again.
    w.world.AddMapItem(std::make_unique<ManaCrystal>(MapPoint{7, 2}, 5));
    w.RevealAll();
    w.redHero->ResumeMove();
    ASSERT_EQ(w.redHero->GetPath().StepCount(), 5);
    EXPECT_EQ(w.redHero->GetPath().LastStep().kind, StepKind::Item);  // now an item waits there

    w.blueHero->SetTargetAndMove({12, 8});
    ASSERT_FALSE(w.blueHero->GetPath().IsEmpty());
    w.blueHero->ResumeMove();
    EXPECT_TRUE(w.blueHero->GetPath().IsEmpty());
}

}  // namespace

namespace {

// Plain ground with a wall pattern, so that plans take detours of every length.
void BuildWalls(World& world)
{
    // Columns 1, 5, 9 and so on are walls, with gaps in rows 3, 8, 13. Open cells cost 6 to 10:
    // {3, 12} gives 6 + (21 + 36) % 5 = 8. {1, 1} is a wall, and {13, 13} lies in a gap and costs
    // 6.
    for (int32_t y = 0; y < world.Height(); ++y)
        for (int32_t x = 0; x < world.Width(); ++x)
            world.Passability().At(x, y) =
                static_cast<int8_t>((x % 4 == 1 && y % 5 != 3) ? -1 : 6 + (x * 7 + y * 3) % 5);
}

}  // namespace

TEST(HeroMovement, KeptFinderPlansWhatAFinderMadeForThePlanFinds)
{
    MoveWorld w;
    BuildWalls(w.world);
    // Each player keeps a pass map of its own, so both must be told that the ground beneath has
    // changed before anyone plans.
    w.red->MarkPassMapDirty();
    w.blue->MarkPassMapDirty();
    struct Case {
        Hero* hero;
        MapPoint goal;
    };
    // Red and blue alternate, so the shared finder has to change both the pass map and the cost
    // limit between plans; anything left over from the other player would show up as a different
    // path. The goal {1, 1} lies on a wall, where the two finders must still agree.
    const Case cases[] = {
        {w.redHero, {14, 14}}, {w.blueHero, {0, 0}}, {w.redHero, {3, 12}}, {w.redHero, {1, 1}},
        {w.blueHero, {10, 2}}, {w.redHero, {14, 0}}, {w.blueHero, {2, 3}}, {w.redHero, {13, 13}},
    };
    const PathFinder* kept = nullptr;
    for (const Case& c : cases) {
        Path planned;
        const bool found = c.hero->PlanPathTo(planned, c.goal.x, c.goal.y);
        const PathFinder* finder = Hero::PlanningFinder();
        ASSERT_NE(finder, nullptr);
        if (kept == nullptr)
            kept = finder;
        EXPECT_EQ(finder, kept) << "one finder serves every hero's plans";

        const MapPoint here = c.hero->Position();
        // A finder with no history, given the same pass map and, for a computer's hero, the same
        // cap, serves as the reference.
        PathFinder fresh(c.hero->Owner()->PassMap().Bytes());
        if (c.hero->IsComputerOwned())
            fresh.SetCostLimit(PathFinder::TravelCostCap);
        Path expected;
        const bool expectedFound = fresh.FindPath(Point{here.x, here.y}, Point{c.goal.x, c.goal.y}, expected) == 1;
        ASSERT_EQ(found, expectedFound) << c.goal.x << "," << c.goal.y;
        // Must hold before the loop, which uses the planned length to index both paths.
        ASSERT_EQ(planned.steps.size(), expected.steps.size()) << c.goal.x << "," << c.goal.y;
        for (size_t i = 0; i < planned.steps.size(); ++i) {
            EXPECT_EQ(planned.steps[i].x, expected.steps[i].x);
            EXPECT_EQ(planned.steps[i].y, expected.steps[i].y);
            EXPECT_EQ(planned.steps[i].cost, expected.steps[i].cost);
        }
    }
}

TEST(HeroMovement, APlanSearchesOnceAndAMapOfAnotherSizeGetsItsOwnFinder)
{
    {
        MoveWorld w;
        Path path;
        // This plan makes sure that the finder exists before its counter is read.
        ASSERT_TRUE(w.redHero->PlanPathTo(path, 9, 9));
        const uint64_t before = Hero::PlanningFinder()->SearchCount();
        ASSERT_TRUE(w.redHero->PlanPathTo(path, 5, 11));
        // A rise of more than one would mean that a single plan searches the map repeatedly.
        EXPECT_EQ(Hero::PlanningFinder()->SearchCount(), before + 1);
        EXPECT_EQ(Hero::PlanningFinder()->Width(), w.world.Width());
    }
    // The finder is reached without a hero and outlives the first world, so a world of another
    // size must not be planned with the old dimensions.
    VisitWorld other(23, 9);
    Player& player = other.AddPlayer(0);
    Hero& hero = other.PlaceHero(player, {1, 1});
    other.world.Begin(0, true);
    other.RevealAll();
    Path path;
    ASSERT_TRUE(hero.PlanPathTo(path, 20, 7));
    EXPECT_EQ(Hero::PlanningFinder()->Width(), 23);
    EXPECT_EQ(Hero::PlanningFinder()->Height(), 9);
    EXPECT_EQ(path.LastStep().x, 20);
}
