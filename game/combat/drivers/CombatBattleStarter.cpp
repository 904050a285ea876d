/*
 * Starts the map's battles through one shared route. Each encounter has its pair of sides built by
 * CombatSides, and Fight parks that pair in the program-wide slot, gives the Game plain pointers
 * to it and clears the slot afterwards. The slot holds one battle at a time, so the order inside
 * Fight matters.
 */
#include "game/combat/drivers/CombatBattleStarter.h"

#include <utility>

#include "game/combat/rules/CombatSides.h"
#include "game/model/castles/Castle.h"
#include "game/model/program/Game.h"

void CombatBattleStarter::Fight(CombatSides sides)
{
    CombatSides& pending = PendingCombatSides();
    // A battle is never started from inside another; whatever is parked belongs to nobody now.
    pending.Release();
    // The pointers below are taken from the parked pair, since the move leaves the parameter
    // empty.
    pending = std::move(sides);
    m_game.StartBattle(BattleSides{pending.attacker.get(), pending.defender.get()});
    // Sides a driver has moved out are no longer here, so this frees only what was left behind.
    PendingCombatSides().Release();
}

void CombatBattleStarter::HeroVsHero(Hero& attacker, Hero& defender)
{
    Fight(CombatSides::HeroVsHero(attacker, defender));
}

void CombatBattleStarter::HeroVsCastle(Hero& attacker, MapConstruction& construction)
{
    // Anything but a castle is passed over without a battle.
    if (Castle* castle = QueryAs<Castle>(&construction))
        Fight(CombatSides::HeroVsCastle(attacker, *castle));
}

void CombatBattleStarter::HeroVsOwnable(Hero& hero, OwnableConstruction& construction)
{
    Fight(CombatSides::HeroVsOwnableConstruction(hero, construction));
}

void CombatBattleStarter::HeroVsVisitableConstruction(Hero& hero, VisitableConstruction& site)
{
    Fight(CombatSides::HeroVsVisitableConstruction(hero, site));
}

void CombatBattleStarter::HeroVsMapItem(Hero& hero, MapItem& item)
{
    Fight(CombatSides::HeroVsMapItem(hero, item));
}

void CombatBattleStarter::HeroVsMapGuard(Hero& hero, MapGuard& guard)
{
    Fight(CombatSides::HeroVsMapGuard(hero, guard));
}

void CombatBattleStarter::HeroVsMapEvent(Hero& hero, MapEvent& event)
{
    Fight(CombatSides::HeroVsMapEvent(hero, event));
}
