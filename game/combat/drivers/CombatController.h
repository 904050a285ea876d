#pragma once

// The base of the two battle drivers (the interactive one with the battle view, the automatic one of
// the combat AI). It owns the battle and the two sides, receives every text the battle produces, and
// is where the adventure map hands a battle over and gets it back: Begin sets it up and starts round 1;
// the driver plays it and calls End with the finished result, which applies it to both sides and hands
// the driver back to the Game, which frees it. Nothing of the controller may run after End.

#include "game/combat/rules/Battle.h"
#include "game/combat/rules/BattleLog.h"
#include "game/combat/rules/BattleResult.h"
#include "game/combat/rules/CombatSides.h"
#include "game/model/program/GameBattles.h"

class Game;
class Hero;

class CombatController : public BattleController, public BattleLog {
public:
    explicit CombatController(Game* game);
    ~CombatController() override;

    // The Game's start: the sides parked for this battle are taken over; sides that are not the
    // battle engine's end the battle at once.
    void Begin(BattleParticipant& attacker, BattleParticipant& defender) override;
    void Begin(CombatSides sides);
    // The driver's last act.
    void End(const BattleResult& result);
    void Withdraw() override;

    Battle& GetBattle() { return m_battle; }
    const Battle& GetBattle() const { return m_battle; }
    const BattleResult& Result() const { return m_result; }
    const CombatSides& Sides() const { return m_sides; }

protected:
    // After the set-up, before round 1.
    virtual void OnBegin() = 0;
    // Round 1 has begun and the first reach exists: the driver takes over.
    virtual void OnStarted() = 0;
    // First thing of End, before the result is applied.
    virtual void OnEnd() = 0;

private:
    void Start(CombatParticipant& attacker, CombatParticipant& defender);

    // The spell points each side's hero had when the battle began (no hero: null), which Withdraw gives back.
    struct HeroAtStart {
        Hero* hero = nullptr;
        int32_t spellPoints = 0;
    };

    Game* m_game;
    HeroAtStart m_heroesAtStart[2];
    BattleResult m_result;
    Battle m_battle;
    CombatSides m_sides;
};
