/*
 * Settles encounters by comparing two army strengths. The starter wraps each encounter in two
 * sides, whose callbacks hold what winning or losing means on the map, and hands them to the Game;
 * the Game obtains a driver from the factory, and the driver's Begin compares the armies, runs the
 * callbacks and reports the end. The starter and the factory have to be installed together,
 * because the driver accepts no other kind of side.
 */
#include "game/combat/StandInBattles.h"

#include <utility>

#include "game/model/armies/Army.h"
#include "game/model/castles/Castle.h"
#include "game/model/program/Game.h"
#include "game/model/program/GameServices.h"
#include "game/model/heroes/Hero.h"
#include "game/model/mapobjects/MapEvent.h"
#include "game/model/mapobjects/MapGuard.h"
#include "game/model/mapobjects/MapItem.h"
#include "game/model/mapobjects/OwnableConstruction.h"
#include "game/model/mapobjects/VisitableConstruction.h"
#include "game/model/world/World.h"

namespace {

// A losing hero leaves the map.
std::function<void()> HeroLeaves(Hero& hero)
{
    // The hero is captured by reference and must still exist when the callback runs. Without a
    // world nothing is removed.
    return [&hero] {
        if (World* world = Services().world)
            world->RemoveHero(&hero, true);
    };
}

}  // namespace

StandInSide::StandInSide(int32_t owner, Army& army, std::function<void()> onWin, std::function<void()> onLoss)
    : m_owner(owner), m_army(army), m_onWin(std::move(onWin)), m_onLoss(std::move(onLoss))
{
}

void StandInSide::Win() const
{
    if (m_onWin)
        m_onWin();
}

void StandInSide::Lose() const
{
    // The army is emptied before the callback, so whatever runs there already finds it beaten.
    m_army.Clear();
    if (m_onLoss)
        m_onLoss();
}

void StandInBattle::Begin(BattleParticipant& attacker, BattleParticipant& defender)
{
    // The casts are unchecked: both participants must be StandInSide objects, as the starter below
    // makes them.
    const auto& a = static_cast<const StandInSide&>(attacker);
    const auto& d = static_cast<const StandInSide&>(defender);
    // The attacker has to beat the defence.
    const bool attackerWins = a.Forces().Strength() > d.Forces().Strength();
    if (attackerWins) {
        // The loser is settled first. The winner's callback often visits the defended object, and
        // by then its guards' army is already empty.
        d.Lose();
        a.Win();
    } else {
        a.Lose();
        d.Win();
    }
    // The last thing the driver does: the Game takes it away from here.
    m_game.EndBattle();
}

std::unique_ptr<BattleController> StandInBattleDrivers::CreateAutomatic(bool /*showResult*/)
{
    // There is no result dialog, so the flag makes no difference.
    return std::make_unique<StandInBattle>(m_game);
}

std::unique_ptr<BattleController> StandInBattleDrivers::CreateInteractive()
{
    // No battle view to show yet: the stand-in decides interactive battles at once too.
    return std::make_unique<StandInBattle>(m_game);
}

void StandInBattleStarter::HeroVsHero(Hero& attacker, Hero& defender)
{
    // Both sides are locals that refer to the heroes' own armies, so the battle must be over
    // before StartBattle returns; Begin decides it within the call. Neither hero needs a win
    // callback, as the loser's removal is the whole outcome.
    StandInSide a(attacker.OwnerColour(), attacker.GetArmy(), nullptr, HeroLeaves(attacker));
    StandInSide d(defender.OwnerColour(), defender.GetArmy(), nullptr, HeroLeaves(defender));
    m_game.StartBattle(BattleSides{&a, &d});
}

void StandInBattleStarter::HeroVsCastle(Hero& attacker, MapConstruction& construction)
{
    // A construction that is not a castle starts no battle.
    Castle* castle = QueryAs<Castle>(&construction);
    if (castle == nullptr)
        return;
    StandInSide a(attacker.OwnerColour(), attacker.GetArmy(), [&attacker, castle] { attacker.CaptureCastle(*castle, true); },
                  HeroLeaves(attacker));
    // The garrison alone is weighed for the defence. It needs no loss callback: its army is
    // emptied, and the capture is done by the attacker's win.
    StandInSide d(castle->Owner(), castle->Garrison(), nullptr, nullptr);
    m_game.StartBattle(BattleSides{&a, &d});
}

void StandInBattleStarter::HeroVsOwnable(Hero& hero, OwnableConstruction& construction)
{
    // The object is activated only after a win, when its guards are gone; a beaten hero is removed
    // and leaves it unactivated.
    StandInSide a(hero.OwnerColour(), hero.GetArmy(), [&hero, &construction] { hero.ActivateObject(construction); },
                  HeroLeaves(hero));
    StandInSide d(construction.Owner(), construction.Guards(), nullptr, nullptr);
    m_game.StartBattle(BattleSides{&a, &d});
}

void StandInBattleStarter::HeroVsVisitableConstruction(Hero& hero, VisitableConstruction& site)
{
    StandInSide a(hero.OwnerColour(), hero.GetArmy(), [&hero, &site] { hero.ActivateObject(site); }, HeroLeaves(hero));
    // The guards of a site belong to no player, hence the owner -1.
    StandInSide d(-1, site.Guards(), nullptr, nullptr);
    m_game.StartBattle(BattleSides{&a, &d});
}

void StandInBattleStarter::HeroVsMapItem(Hero& hero, MapItem& item)
{
    StandInSide a(hero.OwnerColour(), hero.GetArmy(), [&hero, &item] { hero.VisitMapItem(item, true); }, HeroLeaves(hero));
    StandInSide d(-1, item.Guards(), nullptr, nullptr);
    m_game.StartBattle(BattleSides{&a, &d});
}

void StandInBattleStarter::HeroVsMapGuard(Hero& hero, MapGuard& guard)
{
    // The group fights as one stack; when it wins it stays as it was.
    Army group;
    // This army is a temporary copy of the guard's stack, so emptying it after a defeat does not
    // touch the guard on the map. The hero's win callback deals with the guard itself.
    group.SetSlot(0, guard.Stack().type, guard.Stack().count);
    StandInSide a(hero.OwnerColour(), hero.GetArmy(), [&hero, &guard] { hero.VisitGuard(guard, true); }, HeroLeaves(hero));
    StandInSide d(-1, group, nullptr, nullptr);
    m_game.StartBattle(BattleSides{&a, &d});
}

void StandInBattleStarter::HeroVsMapEvent(Hero& hero, MapEvent& event)
{
    // The event is finished only from the win callback; after a loss it is not called.
    StandInSide a(hero.OwnerColour(), hero.GetArmy(), [&hero, &event] { FinishMapEventBattle(hero, event); },
                  HeroLeaves(hero));
    StandInSide d(-1, event.Guards(), nullptr, nullptr);
    m_game.StartBattle(BattleSides{&a, &d});
}

void InstallStandInBattles(Game& game)
{
    // Both objects are static because pointers to them are handed out and used after this call
    // returns. They are created on the first call and stay bound to that call's game.
    static StandInBattleDrivers drivers(game);
    static StandInBattleStarter starter(game);
    game.SetBattleDrivers(&drivers);
    Services().battles = &starter;
}
