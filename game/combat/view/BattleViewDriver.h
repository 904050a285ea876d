#pragma once
// What the battle screen asks of the battle it shows: the battle and its sides, the tick that plays the
// queued events and starts the next turns, the turn driver, the start of a command's events and the end
// of the battle. Update, DriveTurn and EndBattle may end the battle inside the call, which retires the
// screen: after false (or EndBattle) the screen returns at once and touches nothing of itself.

#include <cstdint>

#include "game/combat/rules/BattleResult.h"

class Battle;
class Castle;
class CombatParticipant;
struct CombatSides;

class BattleViewDriver {
public:
    virtual ~BattleViewDriver() = default;
    virtual Battle& GetBattle() = 0;
    virtual const CombatSides& Sides() const = 0;
    // The frame's tick (16.16 seconds); false when the battle ended inside it.
    virtual bool Update(int32_t elapsed) = 0;
    // After a command that moved the turn on without events; false when the battle ended inside it.
    virtual bool DriveTurn() = 0;
    // After a command that queued events.
    virtual void BeginActions() = 0;
    // A retreat or a surrender: the battle's last call.
    virtual void EndBattle(int32_t outcome, BattleEnding ending, Castle* castle, int32_t gold) = 0;
    // The side plays through the computer (a neutral side, a computer player's).
    virtual bool ComputerControlled(const CombatParticipant& side) const = 0;
};
