#pragma once

// The choices of a computer-controlled side, as the interactive battle asks for them: the computer
// players' combat AI implements it and the program hands it to the battle. Each choice queues its action
// on the battle itself.

#include "game/combat/rules/BattleResult.h"

class Battle;
class BattleUnit;

class CombatChooser {
public:
    virtual ~CombatChooser() = default;
    // True when an action was queued; false when the stack waited or defended (the turn moved on) or
    // nothing acted.
    virtual bool ChooseAction(Battle& battle) = 0;
    // False when the acting computer hero leaves, the result's outcome, ending and castle filled in.
    virtual bool CheckRetreat(Battle& battle, BattleResult& result) = 0;
    // True when the acting side's hero cast a spell.
    virtual bool ChooseSpell(Battle& battle) = 0;
    // The attacking stack a turret shoots, or none.
    virtual BattleUnit* ChooseSiegeTarget(const Battle& battle) = 0;
};
