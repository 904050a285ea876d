#pragma once

// Where a finished battle's result is shown before it is applied: the combat result dialog, which the
// battle screens provide and the program installs. With nothing installed the result is applied unseen.

#include "game/combat/rules/BattleResult.h"

class Battle;

class CombatResultPresenter {
public:
    virtual ~CombatResultPresenter() = default;
    // Runs the dialog modally; returns when the player closes it.
    virtual void ShowResult(Battle& battle, const BattleResult& result) = 0;
};

void SetCombatResultPresenter(CombatResultPresenter* presenter);
CombatResultPresenter* GetCombatResultPresenter();
// Shows the result with the installed presenter; nothing without one.
void ShowCombatResult(Battle& battle, const BattleResult& result);
