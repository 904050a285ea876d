/*
 * Connects each kind of battle side to its map object: which army and hero stats it brings, and
 * what victory or defeat changes on the adventure map. MeetOpponent may rearrange an army, so it
 * has to run before that army is fielded, and OnWin or OnLose needs a completed result. A hero's
 * win and a castle's win with a visiting hero share HeroWins. Beaten defenders look up the
 * conqueror through WinningHero and hand the object over to him; when no hero won, that step is
 * skipped.
 */
#include "game/combat/rules/BattleParticipants.h"

#include <algorithm>
#include <vector>

#include "game/combat/rules/ArmyTossing.h"
#include "game/model/armies/CreatureTable.h"
#include "game/model/castles/Castle.h"
#include "game/model/heroes/Hero.h"
#include "game/model/heroes/Player.h"
#include "game/model/mapobjects/MapEvent.h"
#include "game/model/mapobjects/MapGuard.h"
#include "game/model/mapobjects/MapItem.h"
#include "game/model/mapobjects/OwnableConstruction.h"
#include "game/model/mapobjects/VisitableConstruction.h"
#include "game/model/program/GameServices.h"
#include "game/model/world/World.h"

namespace {

constexpr int MaxWanderingStacks = 6;

// What a winning hero takes: a beaten hero's artifacts, raised undead, experience.
void HeroWins(Hero& hero, const BattleResult& result)
{
    // Only a hero beaten in a fight to the end gives up artifacts; after a retreat or surrender he
    // keeps them. The loser's OnLose can take the beaten hero off the world, so this has to run
    // while he is still there.
    if (result.ending == BattleEnding::FoughtOut) {
        if (Hero* beaten = result.loser != nullptr ? result.loser->GetHero() : nullptr) {
            std::vector<uint16_t> taken;
            beaten->Artifacts().TakeAll(taken);
            if (!taken.empty())
                hero.ReceiveArtifacts(taken);
        }
    }
    // Raising undead does not depend on the ending: it works from the loser's losses even when the
    // loser got away.
    hero.RaiseUndead(result.loserLosses);
    if (result.experience != 0)
        hero.AddExperience(result.experience);
    hero.AfterBattle(true);
}

// The first creature of the hero's class's race: what a retreating hero keeps.
CreatureId FirstCreatureOf(const Hero& hero)
{
    // Creature ids run in blocks of six, so type 2 gives creature 12. The clamp keeps an
    // out-of-range type on a valid block.
    return std::clamp(hero.GetType(), 0, FactionCount - 1) * 6;
}

}  // namespace

Hero* WinningHero(const BattleResult& result)
{
    return result.winner != nullptr ? result.winner->GetHero() : nullptr;
}

// ---- A hero.

HeroParticipant::HeroParticipant(Hero& hero, int32_t side) : CombatParticipant(side), m_hero(hero)
{
    hero.GetAllStats(Stats());
}

int32_t HeroParticipant::OwnerPlayerId() const
{
    return m_hero.OwnerColour();
}

Army& HeroParticipant::GetArmy()
{
    return m_hero.GetArmy();
}

MapEntity* HeroParticipant::Owner() const
{
    return &m_hero;
}

void HeroParticipant::OnWin(const BattleResult& result)
{
    HeroWins(m_hero, result);
}

// A hero who surrendered keeps his army and pays, one who retreated is left with a single
// creature, and both may then move to the chosen castle. With any other ending he is removed from
// the world.
void HeroParticipant::OnLose(const BattleResult& result)
{
    m_hero.AfterBattle(false);
    World* world = Services().world;
    if (result.ending == BattleEnding::Surrendered) {
        Hero* winner = WinningHero(result);
        Player* payer = m_hero.Owner();
        Player* payee = winner != nullptr ? winner->Owner() : nullptr;
        // At a price of 5000 with 3200 in the treasury, 3200 changes hands; a negative price or
        // treasury moves nothing. If the winner has no player behind him, the payer still loses
        // the gold.
        if (payer != nullptr) {
            // Never more than the loser has.
            const int32_t gold = std::clamp(result.surrenderGold, 0, std::max(0, payer->Resources()[Gold]));
            payer->Resources()[Gold] -= gold;
            if (payee != nullptr)
                payee->Resources()[Gold] += gold;
        }
    } else if (result.ending == BattleEnding::Retreated) {
        m_hero.GetArmy().Clear();
        m_hero.GetArmy().AddCreatures(FirstCreatureOf(m_hero), 1);
    } else {
        if (world != nullptr)
            world->RemoveHero(&m_hero, true);
        // A removed hero must not reach the castle move below.
        return;
    }
    // To the chosen castle: its owner sees around it, the hero stands facing out of the gate.
    if (result.castle != nullptr && world != nullptr && world->MoveHero(m_hero.Position(), result.castle->Position())) {
        if (Player* owner = m_hero.Owner())
            owner->UpdateFog();
        m_hero.SetFacing(result.castle->GateFacing());
        m_hero.ClearPath();
        if (Side() == AttackerSide)
            Installed<ModelGame>().CenterOnHero(m_hero);
    }
}

// ---- A castle.

CastleParticipant::CastleParticipant(Castle& castle) : CombatParticipant(DefenderSide), m_castle(castle)
{
    // Without a visiting hero the stats stay as the base class set them up.
    if (Hero* hero = castle.VisitingHero())
        hero->GetAllStats(Stats());
}

int32_t CastleParticipant::OwnerPlayerId() const
{
    return m_castle.Owner();
}

Army& CastleParticipant::GetArmy()
{
    // The visitor's army stands for the whole castle when there is one, so the garrison fights as
    // an army of its own only in his absence.
    Hero* hero = m_castle.VisitingHero();
    return hero != nullptr ? hero->GetArmy() : m_castle.Garrison();
}

MapEntity* CastleParticipant::Owner() const
{
    return &m_castle;
}

Hero* CastleParticipant::GetHero() const
{
    return m_castle.VisitingHero();
}

// Since GetArmy leaves the garrison out when a hero is visiting, this is where its creatures get
// the chance to join his army.
void CastleParticipant::MeetOpponent(CombatParticipant&)
{
    Hero* hero = m_castle.VisitingHero();
    if (hero != nullptr && m_castle.Garrison().StackCount() > 0)
        TossArmies(hero->GetArmy(), m_castle.Garrison(), TossByValue | TossBySpeed, 0);
}

void CastleParticipant::OnWin(const BattleResult& result)
{
    if (Hero* hero = m_castle.VisitingHero())
        HeroWins(*hero, result);
}

void CastleParticipant::OnLose(const BattleResult& result)
{
    if (Hero* hero = m_castle.VisitingHero()) {
        hero->AfterBattle(false);
        if (World* world = Services().world)
            world->RemoveHero(hero, true);
        // Garrison creatures that did not join the visitor's army took no part in the battle and
        // would otherwise outlast the defeat.
        m_castle.Garrison().Clear();
    }
    // Capture comes last, once the beaten visitor and the garrison have been dealt with.
    if (Hero* winner = WinningHero(result))
        winner->CaptureCastle(m_castle, true);
}

// ---- Guards of map objects.

OwnableConstructionParticipant::OwnableConstructionParticipant(OwnableConstruction& construction)
    : GuardParticipant(construction, construction.Guards()), m_construction(construction)
{ }

int32_t OwnableConstructionParticipant::OwnerPlayerId() const
{
    return m_construction.Owner();
}

void OwnableConstructionParticipant::OnLose(const BattleResult& result)
{
    if (Hero* winner = WinningHero(result))
        winner->ActivateObject(m_construction);
}

VisitableConstructionParticipant::VisitableConstructionParticipant(VisitableConstruction& site)
    : GuardParticipant(site, site.Guards()), m_site(site)
{ }

void VisitableConstructionParticipant::OnLose(const BattleResult& result)
{
    if (Hero* winner = WinningHero(result))
        winner->ActivateObject(m_site);
}

MapItemParticipant::MapItemParticipant(MapItem& item) : GuardParticipant(item, item.Guards()), m_item(item)
{ }

void MapItemParticipant::OnLose(const BattleResult& result)
{
    if (Hero* winner = WinningHero(result))
        winner->VisitMapItem(m_item, true);
}

MapEventParticipant::MapEventParticipant(MapEvent& event) : GuardParticipant(event, event.Guards()), m_event(event)
{ }

void MapEventParticipant::OnLose(const BattleResult& result)
{
    if (Hero* winner = WinningHero(result))
        FinishMapEventBattle(*winner, m_event);
}

// ---- A wandering group.

MapGuardParticipant::MapGuardParticipant(MapGuard& guard) : CombatParticipant(DefenderSide), m_guard(guard)
{
    m_army.Clear();
    // The whole group sits in one slot until MeetOpponent knows whom it faces and splits it.
    m_army[0] = guard.Stack();
}

MapEntity* MapGuardParticipant::Owner() const
{
    return &m_guard;
}

// The number of stacks grows with the group's worth relative to the opponent. For 50 creatures of
// value 100 the weight is 20000; against strength 6000 that makes 3 stacks of 17, 17 and 16. An
// opponent of strength 0 brings the maximum, and an invalid creature or count leaves the army
// empty.
void SplitWanderingGroup(Army& army, CreatureId creature, int32_t n, uint32_t opponentStrength)
{
    army.Clear();
    if (creature < 0 || creature >= CreatureCount || n <= 0)
        return;
    // Wide: weekly growth makes groups large.
    const int64_t weight = int64_t{n} * CreatureOf(creature).value * 4;
    int64_t k = opponentStrength != 0 ? weight / opponentStrength : MaxWanderingStacks;
    k = std::clamp<int64_t>(k, 1, MaxWanderingStacks);
    // This limit comes after the clamp so that no stack is empty: 2 creatures make at most 2
    // stacks.
    k = std::min<int64_t>(k, n);
    const int32_t q = static_cast<int32_t>(n / k);
    const int32_t r = static_cast<int32_t>(n % k);
    for (int i = 0; i < k; ++i)
        army.SetSlot(i, creature, q + (i < r ? 1 : 0));
}

void MapGuardParticipant::MeetOpponent(CombatParticipant& other)
{
    // Splits from the guard's own stack rather than m_army, so calling it again starts from the
    // full group.
    const CreatureStack group = m_guard.Stack();
    SplitWanderingGroup(m_army, group.type, group.count, other.GetArmy().Strength());
}

// Merges the split back into the guard's one stack: survivors of 17, 0 and 9 leave a group of 26.
// It relies on m_army holding the counts left after the battle.
void MapGuardParticipant::OnWin(const BattleResult&)
{
    int64_t survivors = 0;
    for (const CreatureStack& stack : m_army.slots)
        if (!stack.IsEmpty())
            survivors += stack.count;
    m_guard.Stack().count = static_cast<int32_t>(std::min<int64_t>(survivors, INT32_MAX));
}

void MapGuardParticipant::OnLose(const BattleResult& result)
{
    if (Hero* winner = WinningHero(result))
        winner->VisitGuard(m_guard, true);
}
