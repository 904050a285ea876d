#include "game/ai/AiPlayer.h"

#include "game/model/program/GameServices.h"
#include "game/model/world/World.h"

#include <gtest/gtest.h>

namespace {

class CountingGame : public ModelGame {
public:
    int timedEvents = 0;
    std::vector<int32_t> turns;
    void ApplyTimedEvents(Player&) override { ++timedEvents; }
    void OnPlayerTurn(Player& player, bool) override { turns.push_back(player.Colour()); }
};

TEST(AiPlayer, TheWorldCreatesItThroughTheInstalledFactory)
{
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
    EXPECT_EQ(QueryAs<AiPlayer>(static_cast<TypedObject*>(world.CreatePlayer(0, 0, 1, Player::KindHuman))), nullptr);
    EXPECT_EQ(computer->SlotType(), 2);
    EXPECT_EQ(computer->Fog().Points().Width(), 12 + 32);
    world.Clear();
}

TEST(AiPlayer, ItsTurnAppliesItsEventsAndEndsAtTheFirstTick)
{
    World world;
    CountingGame game;
    ModelServices services;
    services.world = &world;
    services.game = &game;
    ScopedServices scoped(services);
    InstallComputerPlayers();
    world.Reset(12, 12);
    Player* human = world.CreatePlayer(0, 0, 1, Player::KindHuman);
    Player* computer = world.CreatePlayer(0, 1, 2, Player::KindComputer);
    ASSERT_TRUE(human && computer);
    ASSERT_TRUE(world.Begin(0, true));
    EXPECT_EQ(game.timedEvents, 0);  // the human's saved day keeps its events
    world.Tick(0x10000);
    EXPECT_EQ(world.CurrentPlayer(), human);  // a human's tick does nothing
    world.NextPlayer();
    EXPECT_EQ(world.CurrentPlayer(), computer);
    EXPECT_EQ(game.timedEvents, 1);  // the computer's turn start applied its own
    world.Tick(0x10000);
    EXPECT_EQ(world.CurrentPlayer(), human);
    EXPECT_EQ(game.timedEvents, 2);  // and the human's new day its own
    EXPECT_EQ(world.Day(), 2);
    EXPECT_EQ(QueryAs<AiPlayer>(computer)->TurnsPlayed(), 1);
    EXPECT_EQ(game.turns, (std::vector<int32_t>{0, 1, 0}));
    world.Clear();
}

TEST(AiPlayer, GroupsJoinFreeOrSameSlotsOrReplaceTheWeakest)
{
    Army army;
    EXPECT_EQ(AiPlayer::JoinGuard(army, {5, 3}), 1);
    EXPECT_EQ(army[0], (CreatureStack{5, 3}));
    EXPECT_EQ(AiPlayer::JoinGuard(army, {5, 2}), 1);
    EXPECT_EQ(army[0].count, 5);
    for (int slot = 1; slot < ArmySlotCount; ++slot)
        army.SetSlot(slot, slot == 6 ? 5 : 10 + slot, 20);
    EXPECT_EQ(AiPlayer::JoinGuard(army, {30, 1}), 1);  // the two stacks of kind 5 merged to make room
    EXPECT_EQ(army.CountOf(5), 25);
    EXPECT_EQ(army.CountOf(30), 1);
    // Full with distinct kinds: a weak group is lost, a strong one replaces the weakest stack.
    EXPECT_EQ(AiPlayer::JoinGuard(army, {0, 1}), 0);
    EXPECT_EQ(army.CountOf(0), 0);
    EXPECT_EQ(AiPlayer::JoinGuard(army, {23, 2}), 1);
    EXPECT_EQ(army.CountOf(23), 2);
    EXPECT_EQ(army.CountOf(30), 0);
    EXPECT_EQ(AiPlayer::JoinGuard(army, {200, 2}), 0);
    EXPECT_EQ(AiPlayer::JoinGuard(army, {3, 0}), 0);
}

}  // namespace

namespace {

TEST(AiPlayer, RecruitsWhatTheBudgetAllowsAndPays)
{
    World world;
    ModelServices services;
    services.world = &world;
    ScopedServices scoped(services);
    world.Reset(8, 8);
    AiPlayer player(0, 1, 1, 8, 8);
    player.AddResource(Gold, 1000);  // archers cost 200 gold each
    Army army;
    CreatureStack stack{1, 9};
    EXPECT_TRUE(AiPlayer::RecruitFromDwelling(player, army, stack));
    EXPECT_EQ(stack.count, 5);
    EXPECT_EQ(army.CountOf(1), 5);
    EXPECT_EQ(player.GetResource(Gold), 0);
    CreatureStack more{1, 3};
    EXPECT_FALSE(AiPlayer::RecruitFromDwelling(player, army, more));  // nothing left to pay with
    EXPECT_EQ(more.count, 3);
    player.AddResource(Gold, 10000);
    CreatureStack few{2, 2};
    EXPECT_TRUE(AiPlayer::RecruitFromDwelling(player, army, few));  // only what is available
    EXPECT_EQ(few.count, 2);
    EXPECT_EQ(player.GetResource(Gold), 10000 - 500);
    for (int slot = 0; slot < ArmySlotCount; ++slot)
        army.SetSlot(slot, 10 + slot, 1);
    CreatureStack noRoom{1, 1};
    EXPECT_FALSE(AiPlayer::RecruitFromDwelling(player, army, noRoom));
    EXPECT_EQ(player.GetResource(Gold), 9500);
}

}  // namespace
