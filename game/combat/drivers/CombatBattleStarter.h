#pragma once

// The encounters' battles: each builds the two sides of its kind, parks them for the driver the Game
// makes and starts the battle through the Game, which picks the driver. Sides no driver took (the Game
// refused the battle) are released before the call returns; an automatic battle has been fought and
// applied by then.

#include "game/model/mapobjects/VisitServices.h"

class Game;
struct CombatSides;

class CombatBattleStarter final : public BattleStarter {
public:
    explicit CombatBattleStarter(Game& game) : m_game(game) { }
    void HeroVsHero(Hero& attacker, Hero& defender) override;
    void HeroVsCastle(Hero& attacker, MapConstruction& castle) override;
    void HeroVsOwnable(Hero& hero, OwnableConstruction& construction) override;
    void HeroVsVisitableConstruction(Hero& hero, VisitableConstruction& site) override;
    void HeroVsMapItem(Hero& hero, MapItem& item) override;
    void HeroVsMapGuard(Hero& hero, MapGuard& guard) override;
    void HeroVsMapEvent(Hero& hero, MapEvent& event) override;

private:
    void Fight(CombatSides sides);

    Game& m_game;
};
