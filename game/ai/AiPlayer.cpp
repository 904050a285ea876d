#include "game/ai/AiPlayer.h"

#include "game/model/armies/CreatureTable.h"
#include "game/model/program/GameServices.h"
#include "game/model/mapobjects/VisitServices.h"
#include "game/model/world/World.h"

#include <algorithm>
#include <new>

AiPlayer::AiPlayer(int32_t typeByte, int32_t colour, int32_t faction, int32_t mapWidth, int32_t mapHeight)
    : Player(typeByte, colour, faction, mapWidth, mapHeight)
{
}

void AiPlayer::ProcessTurn(int32_t elapsed)
{
    (void)elapsed;
    World* world = Services().world;
    if (!world || world->CurrentPlayer() != this)
        return;
    ++m_turnsPlayed;
    world->NextPlayer();
}

void AiPlayer::OnTurnStart(bool newWeek, bool skipEvents)
{
    (void)newWeek;
    (void)skipEvents;
    UpdateFog();
    GameHooks().ApplyTimedEvents(*this);
}

void AiPlayer::SelectCastle(MapConstruction* castle)
{
    if (castle && HasCastle(castle) && !CurrentCastle())
        SetCurrentCastle(castle);
}

int AiPlayer::JoinGuard(Army& army, const CreatureStack& group)
{
    if (group.IsEmpty() || group.count <= 0 || group.type < 0 || group.type >= CreatureCount)
        return 0;
    if (army.AddCreatures(group.type, group.count))
        return 1;
    if (army.MergeDuplicates() && army.AddCreatures(group.type, group.count))
        return 1;
    const int weakest = army.WeakestStack();
    if (weakest < 0)
        return 0;
    const CreatureStack& held = army[weakest];
    const int64_t heldStrength = int64_t{held.count} * CreatureOf(held.type).value;
    const int64_t groupStrength = int64_t{group.count} * CreatureOf(group.type).value;
    if (groupStrength <= heldStrength)
        return 0;
    army.SetSlot(weakest, group.type, group.count);
    return 1;
}

bool AiPlayer::RecruitFromDwelling(Player& player, Army& army, CreatureStack& stack)
{
    if (stack.IsEmpty() || stack.type < 0 || stack.type >= CreatureCount || stack.count <= 0 ||
        !army.CanAccept(stack.type))
        return false;
    const ResourceSet& price = CreatureOf(stack.type).cost;
    const int affordable = player.Resources().AffordableCount(price);
    const int32_t bought = std::min<int32_t>(stack.count, affordable);
    if (bought <= 0 || !army.AddCreatures(stack.type, bought))
        return false;
    for (int kind = 0; kind < ResourceKindCount; ++kind)
        player.AddResource(kind, static_cast<int32_t>(-int64_t{price[kind]} * bought));
    stack.count = bought;
    return true;
}

namespace {

class AiHeroHooks final : public ComputerHeroHooks {
public:
    bool RecruitFromDwelling(Player& player, Army& army, CreatureStack& stack) override
    {
        return AiPlayer::RecruitFromDwelling(player, army, stack);
    }
};

class AiComputerPlayers final : public ComputerPlayers {
public:
    std::unique_ptr<Player> Create(int32_t typeByte, int32_t colour, int32_t faction, int32_t width,
                                   int32_t height) override
    {
        return std::unique_ptr<Player>(new (std::nothrow) AiPlayer(typeByte, colour, faction, width, height));
    }
    int JoinGuard(Player& player, Army& army, const CreatureStack& group) override
    {
        (void)player;
        return AiPlayer::JoinGuard(army, group);
    }
};

}  // namespace

ComputerPlayers& AiComputerPlayersService()
{
    static AiComputerPlayers computers;
    return computers;
}

ComputerHeroHooks& AiHeroHooksService()
{
    static AiHeroHooks heroHooks;
    return heroHooks;
}

void InstallComputerPlayers()
{
    Services().computers = &AiComputerPlayersService();
    VisitServices().computers = &AiHeroHooksService();
}
