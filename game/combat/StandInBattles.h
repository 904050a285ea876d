#pragma once

// A stand-in for the battle engine, until it lands: every encounter is decided at once by the armies'
// strength, the stronger side winning outright (a tie goes to the defender), with no battle view and no
// result dialog. The winner keeps its army; the loser's army is lost: a losing hero leaves the map, losing
// guards are beaten and the encounter finishes as if it had been unguarded. It fights through the Game's
// own battle start, so the Game still picks the driver, stops the walk and frees the driver afterwards.

#include <functional>
#include <memory>

#include "game/model/program/GameBattles.h"
#include "game/model/mapobjects/VisitServices.h"

class Army;
class Game;

// One side: its owner's colour (-1 neutral), its army, and what happens when it wins or loses.
class StandInSide : public BattleParticipant {
public:
    StandInSide(int32_t owner, Army& army, std::function<void()> onWin, std::function<void()> onLoss);
    int32_t OwnerPlayerId() const override { return m_owner; }
    Army& Forces() const { return m_army; }
    void Win() const;
    void Lose() const;

private:
    int32_t m_owner;
    Army& m_army;
    std::function<void()> m_onWin;
    std::function<void()> m_onLoss;
};

// The driver: decides and applies the result inside Begin, then tells the Game the battle is over.
class StandInBattle : public BattleController {
public:
    explicit StandInBattle(Game& game) : m_game(game) {}
    void Begin(BattleParticipant& attacker, BattleParticipant& defender) override;

private:
    Game& m_game;
};

class StandInBattleDrivers : public BattleDrivers {
public:
    explicit StandInBattleDrivers(Game& game) : m_game(game) {}
    std::unique_ptr<BattleController> CreateAutomatic(bool showResult) override;
    std::unique_ptr<BattleController> CreateInteractive() override;

private:
    Game& m_game;
};

// The encounters' two sides, handed to Game::StartBattle.
class StandInBattleStarter : public BattleStarter {
public:
    explicit StandInBattleStarter(Game& game) : m_game(game) {}
    void HeroVsHero(Hero& attacker, Hero& defender) override;
    void HeroVsCastle(Hero& attacker, MapConstruction& castle) override;
    void HeroVsOwnable(Hero& hero, OwnableConstruction& construction) override;
    void HeroVsVisitableConstruction(Hero& hero, VisitableConstruction& site) override;
    void HeroVsMapItem(Hero& hero, MapItem& item) override;
    void HeroVsMapGuard(Hero& hero, MapGuard& guard) override;
    void HeroVsMapEvent(Hero& hero, MapEvent& event) override;

private:
    Game& m_game;
};

// Installs the stand-in as the Game's battle drivers and the model's battle starter, for the life of the
// program.
void InstallStandInBattles(Game& game);
