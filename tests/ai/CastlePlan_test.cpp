/*
 * Making a CastlePlan is what puts a castle's wishes into its player's ResourceBudget, so these
 * tests build a small world, construct a plan and inspect the reservations it leaves.
 * Budget().Update() then serves those reservations, which is where buildings go up, creatures are
 * bought and the stock is charged. State that the plan reads, such as stock, built buildings and
 * danger, therefore has to be in place before the constructor runs. Where several castles compete,
 * their plans are constructed in the order in which their wishes are meant to be served. The last
 * two tests use ResourceBudget and BuildingVotes alone, without a world.
 */
#include "tests/ai/AiTestSupport.h"

#include "game/ai/CastlePlan.h"
#include "game/ai/CastlePlanLists.h"
#include "game/ai/ResourceBudget.h"
#include "game/model/castles/BuildingKinds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>

namespace {

// Red, a computer kingdom, with medium knight castles; blue an enemy.
struct Plans {
    // The order of these members matters: the world is made first, the players are references
    // obtained from it, and red is a cast of redPlayer.
    AiWorld w{24, 24};
    Player& redPlayer = w.AddPlayer(0, Player::KindComputer);
    AiPlayer& red = *QueryAs<AiPlayer>(&redPlayer);
    Player& blue = w.AddPlayer(1);
    AiLogCapture log;

    Castle& AddCastle(MapPoint at)
    {
        Castle& castle = w.AddCastle(0, 2, 0, at);
        castle.RefreshBuildStates();
        return castle;
    }
    // The parameters run gold, wood, ore, but the set is filled gold, ore, wood. Swapping the two
    // in the initialiser would still compile and would quietly upset the tests that run short of
    // just one of them. The other four resources stay at 1000, so they don't limit these plans.
    void SetStock(int32_t gold, int32_t wood = 1000, int32_t ore = 1000)
    {
        ResourceSet stock{{gold, ore, wood, 1000, 1000, 1000, 1000}};
        redPlayer.Resources() = stock;
    }
    // Sets the state directly, so nothing is paid and the castle's building of the day is not used
    // up, unlike Castle::Build. The ids must be ones the castle has, because the lookup is
    // dereferenced unchecked.
    static void Built(Castle& castle, std::initializer_list<BuildingId> ids)
    {
        for (BuildingId id : ids)
            castle.Buildings().FindById(id)->SetState(BuildingBuilt);
        // Refreshed once after the loop, so the remaining buildings are judged with the whole set
        // in place and the order of the ids doesn't matter.
        castle.RefreshBuildStates();
    }
};

TEST(CastlePlan, AQuietCastleMissingItsTavernReservesItFirst)
{
    Plans p;
    p.SetStock(5000);
    Castle& castle = p.AddCastle({10, 10});
    CastlePlan plan(p.red, castle);
    ASSERT_EQ(p.red.Budget().Reservations().Size(), 1u);
    // Everything read through wish is read before Update, which empties the reservations.
    const ResourceBudget::Reservation& wish = p.red.Budget().Reservations().ValueAt(0);
    EXPECT_EQ(wish.priority, 1);
    EXPECT_EQ(wish.kind, ReserveBuilding);
    EXPECT_EQ(wish.cost, BuildingRow(TavernBuildingId).cost);
    EXPECT_EQ(p.red.Budget().Reserved(), BuildingRow(TavernBuildingId).cost);
    EXPECT_TRUE(p.log.Contains("<<<\n"));
    p.red.Budget().Update();
    EXPECT_TRUE(castle.HasBuilding(TavernBuildingId));
    EXPECT_EQ(p.redPlayer.GetResource(Gold), 5000 - BuildingRow(TavernBuildingId).cost[Gold]);
    EXPECT_EQ(p.red.Budget().Reservations().Size(), 0u);
    EXPECT_EQ(p.red.Budget().Reserved(), ResourceSet{});
}

TEST(CastlePlan, AThreatenedCastleBuildsDefencesAndBuysAGarrisonWorthTwiceTheDanger)
{
    Plans p;
    p.SetStock(100000);
    Castle& castle = p.AddCastle({10, 10});
    // The tavern and both huts are out of the way, so the plan's building is a defence, and there
    // are two dwellings to recruit from.
    Plans::Built(castle, {TavernBuildingId, 0, 1});
    auto* peasants = QueryAs<DwellingBuilding>(castle.Buildings().FindById(0));
    auto* archers = QueryAs<DwellingBuilding>(castle.Buildings().FindById(1));
    // With 500 of each creature and 100000 gold, it is the danger that limits the garrison, not
    // the supply.
    peasants->SetStock(500);
    archers->SetStock(500);
    Hero& enemy = p.w.PlaceArmedHero(p.blue, {13, 10}, 1, 3, 10);
    // The danger has to be brought up to date before the plan is made, since the plan takes its
    // figure from it.
    p.red.Danger().Update();
    const uint32_t danger = enemy.GetArmy().Strength();
    CastlePlan plan(p.red, castle);
    EXPECT_EQ(plan.Danger(), danger);
    ASSERT_EQ(p.red.Budget().Reservations().Size(), 2u);
    EXPECT_EQ(plan.ChosenBuilding()->Id(), MoatBuildingId);  // Cover of Darkness is not a knight's
    EXPECT_EQ(p.red.Budget().Reservations().ValueAt(0).priority, 1);
    EXPECT_EQ(p.red.Budget().Reservations().ValueAt(1).kind, ReserveGarrison);
    // The garrison wish reserves no resources of its own, so it adds nothing to what the budget
    // holds back.
    EXPECT_EQ(p.red.Budget().Reservations().ValueAt(1).cost, ResourceSet{});
    p.red.Budget().Update();
    EXPECT_TRUE(castle.HasBuilding(MoatBuildingId));
    // Archers (level 2) are bought before peasants, and only as many as twice the danger asks.
    const uint32_t archerValue = CreatureOf(1).value;
    EXPECT_GE(castle.Garrison().Strength(), 2 * danger);
    // Archers come whole, so the last one may overshoot the goal by at most its own value: with a
    // danger of 1000 and archers worth 100, the strength must lie from 2000 to 2100.
    EXPECT_LT(castle.Garrison().Strength(), 2 * danger + archerValue + 1);
    EXPECT_GT(castle.Garrison().CountOf(1), 0);
    EXPECT_EQ(castle.Garrison().CountOf(0), 0);
    // Each archer in the garrison must have come out of the dwelling's stock.
    EXPECT_EQ(archers->Stock(), 500 - castle.Garrison().CountOf(1));
    EXPECT_TRUE(p.log.Contains("Danger value: ")) << p.log.Text();
    EXPECT_TRUE(p.log.Contains("\t\tRecruiting creatures ("));
}

TEST(CastlePlan, AnUnaffordableWishStillHoldsItsShareAgainstLaterOnes)
{
    Plans p;
    const ResourceSet tavern = BuildingRow(TavernBuildingId).cost;
    // Enough for one tavern and 500 gold over. Once the first castle's tavern is paid no wood is
    // left, so the second tavern cannot be.
    p.SetStock(tavern[Gold] + 500, tavern[Wood]);
    Castle& first = p.AddCastle({4, 4});
    Castle& second = p.AddCastle({10, 4});
    Castle& third = p.AddCastle({16, 4});
    Plans::Built(third, {TavernBuildingId});
    CastlePlan a(p.red, first);
    CastlePlan b(p.red, second);
    CastlePlan c(p.red, third);
    ASSERT_EQ(c.ChosenBuilding()->Id(), 0);  // the Peasants' Hut, 200 gold
    p.red.Budget().Update();
    EXPECT_TRUE(first.HasBuilding(TavernBuildingId));
    EXPECT_FALSE(second.HasBuilding(TavernBuildingId));
    // The stock would pay for the hut, but the second castle's unpaid tavern still counts against it.
    EXPECT_FALSE(third.HasBuilding(0));
    EXPECT_EQ(p.redPlayer.GetResource(Gold), 500);
}

TEST(CastlePlan, ACastleWithEverythingBuiltWishesOnlyForAGarrisonUnderThreat)
{
    for (bool threatened : {false, true}) {
        // A fresh world for each pass, so the quiet pass leaves no reservation behind for the
        // threatened one to count.
        Plans p;
        p.SetStock(100000);
        Castle& castle = p.AddCastle({10, 10});
        for (int i = 0; i < castle.Buildings().Count(); ++i)
            castle.Buildings().At(i)->SetState(BuildingBuilt);
        if (threatened)
            p.w.PlaceArmedHero(p.blue, {13, 10}, 1, 3, 10);
        p.red.Danger().Update();
        CastlePlan plan(p.red, castle);
        EXPECT_EQ(plan.ChosenBuilding(), nullptr);
        ASSERT_EQ(p.red.Budget().Reservations().Size(), threatened ? 1u : 0u);
        if (threatened) {
            EXPECT_EQ(p.red.Budget().Reservations().ValueAt(0).kind, ReserveGarrison);
        }
    }
}

TEST(CastlePlan, ACastleThatMayNotBuildTodayKeepsItsWishButBuildsNothing)
{
    Plans p;
    p.SetStock(100000);
    Castle& castle = p.AddCastle({10, 10});
    // Built the regular way rather than through Plans::Built, because this is what uses up the
    // castle's building of the day.
    ASSERT_TRUE(castle.Build(*castle.Buildings().FindById(TavernBuildingId)));
    ASSERT_FALSE(castle.CanBuildToday());
    // Taken after the tavern went up, so the comparison at the end covers only what serving the
    // plan does.
    const ResourceSet before = p.redPlayer.Resources();
    CastlePlan plan(p.red, castle);
    ASSERT_NE(plan.ChosenBuilding(), nullptr);
    EXPECT_EQ(plan.ChosenBuilding()->State(), BuildingUnavailable);
    // Serving the wish lets go of the plan's building: its id is kept to look at the castle afterwards.
    const BuildingId chosen = plan.ChosenBuilding()->Id();
    EXPECT_FALSE(castle.HasBuilding(chosen));
    EXPECT_EQ(p.red.Budget().Reservations().Size(), 1u);
    p.red.Budget().Update();
    EXPECT_FALSE(castle.HasBuilding(chosen));
    EXPECT_EQ(p.redPlayer.Resources(), before);
}

// Every building of a list the castle has.
void BuildList(Castle& castle, std::span<const uint16_t> list)
{
    // The lists are shared by all races, so an id this castle lacks is skipped here, where
    // Plans::Built would dereference null.
    for (uint16_t id : list)
        if (Building* building = castle.Buildings().FindById(static_cast<BuildingId>(id)))
            building->SetState(BuildingBuilt);
    castle.RefreshBuildStates();
}

void BuildGrowth(Castle& castle)
{
    BuildList(castle, GrowthBuildings);
}

TEST(CastlePlan, EachListIsTriedInItsStepOnceTheListsBeforeItAreBuilt)
{
    // Unthreatened: the defences come last, after the growth, second, third and economy lists.
    const std::span<const uint16_t> lists[] = {GrowthBuildings, SecondBuildings, ThirdBuildings, EconomyBuildings};
    const CastlePlanStep steps[] = {CastlePlanStep::First, CastlePlanStep::Second, CastlePlanStep::Third,
                                    CastlePlanStep::Economy, CastlePlanStep::LastDefence};
    // The priority each step's building is reserved with: the third and the economy lists share one.
    const int32_t priorities[] = {1, 2, 3, 3, 4};
    // On each pass the first "built" lists are complete and the step with that index is expected:
    // with 2, growth and second are built, so the plan stands at Third with priority 3. There is
    // one step more than there are lists, so the last pass, 4, fills them all and leaves
    // LastDefence with priority 4.
    for (size_t built = 0; built < std::size(steps); ++built) {
        Plans p;
        p.SetStock(100000);
        Castle& castle = p.AddCastle({10, 10});
        for (size_t i = 0; i < built; ++i)
            BuildList(castle, lists[i]);
        CastlePlan plan(p.red, castle);
        EXPECT_EQ(plan.State(), steps[built]) << built << " lists built";
        ASSERT_NE(plan.ChosenBuilding(), nullptr) << built << " lists built";
        ASSERT_EQ(p.red.Budget().Reservations().Size(), 1u) << built << " lists built";
        EXPECT_EQ(p.red.Budget().Reservations().ValueAt(0).priority, priorities[built]) << built << " lists built";
        if (built == std::size(lists)) {
            // The castle's first defence, with nothing missing before it.
            const auto defences = std::span<const uint16_t>(DefenceBuildings);
            EXPECT_NE(std::find(defences.begin(), defences.end(), plan.ChosenBuilding()->Id()), defences.end());
        }
    }
}

TEST(CastlePlan, AWishForOreTheKingdomLacksDoesNotRefuseALaterOneThatNeedsNone)
{
    Plans p;
    p.SetStock(10000, 1000, 0);
    Castle& first = p.AddCastle({4, 4});
    Castle& second = p.AddCastle({12, 4});
    BuildGrowth(first);
    BuildGrowth(second);
    // With the Guardhouse built, the second castle moves on to the next building of the same list,
    // so the two wishes share a priority but need different resources.
    Plans::Built(second, {2});
    CastlePlan a(p.red, first);
    CastlePlan b(p.red, second);
    ASSERT_EQ(a.ChosenBuilding()->Id(), 2);  // the Guardhouse: 1,500 gold and 5 ore
    ASSERT_EQ(b.ChosenBuilding()->Id(), 56);  // the Shooting Range: 1,000 gold and 5 wood
    EXPECT_EQ(a.State(), CastlePlanStep::Second);
    EXPECT_EQ(b.State(), CastlePlanStep::Second);
    p.red.Budget().Update();
    // The guardhouse holds its 1,500 gold and leaves the running ore at -5, which the range never asks for.
    EXPECT_FALSE(first.HasBuilding(2));
    EXPECT_TRUE(second.HasBuilding(56));
    // 10000 less the range's 1000. The guardhouse's 1500 was only held back while the wishes were
    // served, not spent.
    EXPECT_EQ(p.redPlayer.GetResource(Gold), 9000);
    EXPECT_EQ(p.redPlayer.GetResource(Wood), 995);
}

TEST(CastlePlan, AWishTheCastleCannotBuildTodayLeavesItsShareToTheNext)
{
    Plans p;
    const ResourceSet tavern = BuildingRow(TavernBuildingId).cost;
    // Building the first tavern below spends its full cost, which leaves exactly 200 gold for the
    // two huts.
    p.SetStock(tavern[Gold] + 200, tavern[Wood]);
    Castle& first = p.AddCastle({4, 4});
    Castle& second = p.AddCastle({12, 4});
    ASSERT_TRUE(first.Build(*first.Buildings().FindById(TavernBuildingId)));  // its building of today
    Plans::Built(second, {TavernBuildingId});
    CastlePlan a(p.red, first);
    CastlePlan b(p.red, second);
    ASSERT_EQ(a.ChosenBuilding()->Id(), 0);  // both want the Peasants' Hut, 200 gold: the stock pays one
    ASSERT_EQ(b.ChosenBuilding()->Id(), 0);
    p.red.Budget().Update();
    // Built anyway, the first hut would be that castle's second building today; untouched, its 200 gold
    // go to the second castle.
    EXPECT_FALSE(first.HasBuilding(0));
    EXPECT_TRUE(second.HasBuilding(0));
    EXPECT_EQ(p.redPlayer.GetResource(Gold), 0);
}

TEST(CastlePlan, EveryRaceWorksTowardsItsLevelFiveDwellingOnceTheSecondListIsBuilt)
{
    // Each race owns six dwellings in a row of ids; its fifth is the first the third list offers it.
    for (int32_t race = 0; race < 6; ++race) {
        Plans p;
        p.SetStock(100000, 1000, 1000);
        // Plans::AddCastle makes only race 0, so the castle comes straight from the world and its
        // states are refreshed by hand below.
        Castle& castle = p.w.AddCastle(race, 2, 0, {10, 10});
        for (std::span<const uint16_t> list :
             {std::span<const uint16_t>(GrowthBuildings), std::span<const uint16_t>(SecondBuildings)})
            for (uint16_t id : list)
                if (Building* building = castle.Buildings().FindById(static_cast<BuildingId>(id)))
                    building->SetState(BuildingBuilt);
        castle.RefreshBuildStates();
        // Race r has the dwelling ids 6r to 6r + 5, so its fifth is 6r + 4: race 2 has 12 to 17,
        // and its fifth is 16.
        const uint16_t levelFive = static_cast<uint16_t>(4 + 6 * race);
        ASSERT_NE(castle.Buildings().FindById(static_cast<BuildingId>(levelFive)), nullptr) << race;
        CastlePlan plan(p.red, castle);
        ASSERT_NE(plan.ChosenBuilding(), nullptr) << race;
        EXPECT_EQ(plan.ChosenBuilding()->Id(), levelFive) << race;
        EXPECT_EQ(plan.State(), CastlePlanStep::Third) << race;
        p.red.Budget().Update();
        EXPECT_TRUE(castle.HasBuilding(static_cast<BuildingId>(levelFive))) << race;
    }
}

// The chain is 3, 2, 1, 0, and the answer is the first missing link counted from the Abbey. With
// only the tavern built that is 2, even though 2 cannot go up before 1 and 0. When nothing is
// missing the answer is NoVotedBuilding.
TEST(CastlePlan, TheFirstMissingPrerequisiteTheWalkFindsIsTheMostEssential)
{
    // The Abbey needs the Guardhouse, which needs the Archers' Tower, which needs the Peasants' Hut.
    struct Row {
        std::initializer_list<BuildingId> built;
        uint16_t wanted;
    } rows[] = {
        {{TavernBuildingId}, 2},
        {{TavernBuildingId, 2}, 1},
        {{TavernBuildingId, 2, 1}, 0},
        {{TavernBuildingId, 0, 1, 2}, NoVotedBuilding},
    };
    for (const Row& row : rows) {
        Plans p;
        Castle& castle = p.AddCastle({10, 10});
        Plans::Built(castle, row.built);
        CastlePlan plan(p.red, castle);
        EXPECT_EQ(plan.MostEssential(*castle.Buildings().FindById(3)), row.wanted) << row.wanted;
        // The plan reserved a wish when it was made; it is dropped here unserved, as only
        // MostEssential is of interest.
        p.red.Budget().Clear();
    }
}

TEST(ResourceBudget, WhatIsAvailableIsTheStockBeyondEveryReservation)
{
    ResourceSet stock{{3000, 10, 0, 0, 0, 0, 0}};
    ResourceBudget budget(stock);
    budget.Reserve(ResourceSet{{2500, 0, 0, 0, 0, 0, 0}}, 3, nullptr, ReserveBuilding);
    ResourceSet available;
    EXPECT_FALSE(budget.Available(ResourceSet{{1000, 5, 0, 0, 0, 0, 0}}, available));
    // What comes back is capped by the request, resource by resource: 3000 - 2500 leaves 500 of
    // the 1000 gold asked for, while of the 10 free ore only the 5 asked for are reported. One
    // short resource is enough for false.
    EXPECT_EQ(available, (ResourceSet{{500, 5, 0, 0, 0, 0, 0}}));
    EXPECT_TRUE(budget.Available(ResourceSet{{500, 10, 0, 0, 0, 0, 0}}, available));
    // A reservation larger than the stock leaves nothing, never less.
    budget.Reserve(ResourceSet{{0, 50, 0, 0, 0, 0, 0}}, 1, nullptr, ReserveBuilding);
    EXPECT_FALSE(budget.Available(ResourceSet{{0, 1, 0, 0, 0, 0, 0}}, available));
    EXPECT_EQ(available[Ore], 0);
}

TEST(BuildingVotes, TheMostVotedIdWinsTheFirstOfEquals)
{
    BuildingVotes votes;
    EXPECT_EQ(votes.MostWanted(), NoVotedBuilding);
    votes.Add(7);
    votes.Add(3);
    // One vote each: 7 wins because it was added first, not because of its id.
    EXPECT_EQ(votes.MostWanted(), 7);
    votes.Add(3);
    EXPECT_EQ(votes.MostWanted(), 3);
}

}  // namespace
