/*
 * Checks how computer players come into being and how they handle creatures, money and chests. The
 * first test goes through World::CreatePlayer and the installed factory; the others call JoinGuard
 * and RecruitFromDwelling on a bare Army, or open a chest with a hero of a computer kingdom.
 * Several tests carry one army and one purse from step to step, so each expected number depends on
 * the steps before it.
 */
#include "game/ai/AiPlayer.h"
#include "game/model/program/HeadlessServices.h"
#include "tests/ai/AiTestSupport.h"

#include "game/model/program/GameServices.h"
#include "game/model/world/World.h"

#include <gtest/gtest.h>

namespace {

class CountingGame : public NullModelGame {
public:
    int timedEvents = 0;
    std::vector<int32_t> turns;
    void ApplyTimedEvents(Player&) override { ++timedEvents; }
    void OnPlayerTurn(Player& player, bool) override { turns.push_back(player.Colour()); }
};

TEST(AiPlayer, TheWorldCreatesItThroughTheInstalledFactory)
{
    // The services hold plain pointers to the world and the game, so both are declared first and
    // outlive the scope that publishes them.
    World world;
    CountingGame game;
    ModelServices services;
    services.world = &world;
    services.game = &game;
    ScopedServices scoped(services);
    world.Reset(12, 12);
    EXPECT_EQ(world.CreatePlayer(0, 1, 2, Player::KindComputer), nullptr);  // nothing installed yet

    InstallComputerPlayers();
    Player* computer = world.CreatePlayer(2, 1, 2, Player::KindComputer);
    ASSERT_NE(computer, nullptr);
    EXPECT_EQ(computer->Kind(), Player::KindComputer);
    AiPlayer* ai = QueryAs<AiPlayer>(computer);
    ASSERT_NE(ai, nullptr);
    // A human player comes from the same call but does not answer as an AiPlayer.
    EXPECT_EQ(QueryAs<AiPlayer>(static_cast<TypedObject*>(world.CreatePlayer(0, 0, 1, Player::KindHuman))), nullptr);
    EXPECT_EQ(computer->SlotType(), 2);
    EXPECT_EQ(computer->Fog().Points().Width(), 12 + 32);
    // Players are destroyed here, while the services are still installed.
    world.Clear();
}

TEST(AiPlayer, GroupsJoinFreeOrSameSlotsOrReplaceTheWeakest)
{
    Army army;
    EXPECT_TRUE(AiPlayer::JoinGuard(army, {5, 3}));
    EXPECT_EQ(army[0], (CreatureStack{5, 3}));
    EXPECT_TRUE(AiPlayer::JoinGuard(army, {5, 2}));
    EXPECT_EQ(army[0].count, 5);
    // Slots 1 to 5 get the kinds 11 to 15 and slot 6 gets 20 more of kind 5, which also holds slot
    // 0 with 5. The army is full, yet merging can free a slot: 5 + 20 = 25.
    for (int slot = 1; slot < ArmySlotCount; ++slot)
        army.SetSlot(slot, slot == 6 ? 5 : 10 + slot, 20);
    EXPECT_TRUE(AiPlayer::JoinGuard(army, {30, 1}));  // the two stacks of kind 5 merged to make room
    EXPECT_EQ(army.CountOf(5), 25);
    EXPECT_EQ(army.CountOf(30), 1);
    // Full with distinct kinds: a weak group is lost, a strong one replaces the weakest stack.
    EXPECT_FALSE(AiPlayer::JoinGuard(army, {0, 1}));
    EXPECT_EQ(army.CountOf(0), 0);
    // The lone creature of kind 30 is the weakest stack at this point, so it is the one that goes.
    EXPECT_TRUE(AiPlayer::JoinGuard(army, {23, 2}));
    EXPECT_EQ(army.CountOf(23), 2);
    EXPECT_EQ(army.CountOf(30), 0);
    EXPECT_FALSE(AiPlayer::JoinGuard(army, {200, 2}));
    EXPECT_FALSE(AiPlayer::JoinGuard(army, {3, 0}));
}

}  // namespace

namespace {

TEST(AiPlayer, BuysWhatTheBudgetLeavesOverAndPays)
{
    World world;
    ModelServices services;
    services.world = &world;
    ScopedServices scoped(services);
    world.Reset(8, 8);
    AiPlayer player(0, 1, 1, 8, 8);
    player.AddResource(Gold, 1000);  // archers cost 200 gold each
    Army army;
    // The count is both input and output: it offers 9 and returns the number bought. 1000 gold at
    // 200 each pays for 5. When nothing is bought, the call returns false and leaves the count as
    // it was.
    CreatureStack stack{1, 9};
    EXPECT_TRUE(player.RecruitFromDwelling(army, stack));
    EXPECT_EQ(stack.count, 5);
    EXPECT_EQ(army.CountOf(1), 5);
    EXPECT_EQ(player.GetResource(Gold), 0);
    CreatureStack more{1, 3};
    EXPECT_FALSE(player.RecruitFromDwelling(army, more));  // nothing left to pay with
    EXPECT_EQ(more.count, 3);
    player.AddResource(Gold, 10000);
    // Here the supply is the limit and not the purse: both creatures are bought, at 250 gold each.
    CreatureStack few{2, 2};
    EXPECT_TRUE(player.RecruitFromDwelling(army, few));  // only what is available
    EXPECT_EQ(few.count, 2);
    EXPECT_EQ(player.GetResource(Gold), 10000 - 500);
    // What the castle plans reserved is not spent on creatures.
    player.Budget().Reserve(ResourceSet{{9300, 0, 0, 0, 0, 0, 0}}, 1, nullptr, ReserveBuilding);
    // Of the 9500 gold left, 9300 is reserved, so 200 is free and buys one archer of the three.
    // The next attempt finds the whole purse reserved and buys none.
    CreatureStack reserved{1, 3};
    EXPECT_TRUE(player.RecruitFromDwelling(army, reserved));
    EXPECT_EQ(reserved.count, 1);
    EXPECT_EQ(player.GetResource(Gold), 9300);
    CreatureStack none{1, 3};
    EXPECT_FALSE(player.RecruitFromDwelling(army, none));
    EXPECT_EQ(player.GetResource(Gold), 9300);
    player.Budget().Clear();
}

}  // namespace

namespace {

// A computer hero opening a chest worth 1,000: gold from level 15 on, experience below, each choice
// written to the decision log as it is taken.
TEST(AiPlayer, AChestGivesGoldFromLevelFifteenAndExperienceBelowAndSaysWhich)
{
    struct Row {
        int32_t level;
        bool gold;
        const char* line;
    } rows[] = {
        {14, false, "Process chest: Level < 15 - select experience\n"},
        {15, true, "Process chest: Level >= 15 - select gold\n"},
        {16, true, "Process chest: Level >= 15 - select gold\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.level);
        AiWorld w;
        Player& red = w.AddPlayer(0, Player::KindComputer);
        Hero& hero = w.PlaceArmedHero(red, {3, 3}, 0, 3, 10);
        // Adding the difference puts the hero exactly on the level's threshold, whatever
        // experience it was created with.
        hero.AddExperience(ExperienceForLevel(row.level) - hero.Experience());
        ASSERT_EQ(hero.Level(), row.level);
        TreasureChest& chest = w.AddItem<TreasureChest>(MapPoint{4, 3}, 1000);
        const int32_t gold = red.GetResource(Gold);
        const int32_t experience = hero.Experience();
        // Read before the chest is opened, so that the expected gain rests on values the chest
        // cannot have changed. With a bonus of 10 percent, for instance, it would be 1000 + 100.
        const int32_t percent = hero.GetStat(StatExperiencePercent);
        // The capture starts after the setup because the log is compared as a whole below.
        AiLogCapture log;
        EXPECT_TRUE(chest.Activate(hero, false, true));
        EXPECT_EQ(log.Text(), row.line);
        EXPECT_EQ(red.GetResource(Gold), gold + (row.gold ? 1250 : 0));
        EXPECT_EQ(hero.Experience(), experience + (row.gold ? 0 : 1000 + 1000 * percent / 100));
        // A computer hero decides by itself, so no choice is put to the dialogs.
        EXPECT_TRUE(w.visitDialogs.chestOffers.empty());
    }
}

}  // namespace
