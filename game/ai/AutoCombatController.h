#pragma once

// The automatic battle: every side acts through the combat AI and the whole battle is fought inside
// the call that began it, events played back to back with no frame drawn. When it returns the battle
// has been decided, its result shown (when asked) and applied, and the driver handed back to the Game.
// The texts the battle produces are dropped. A battle still undecided when round 1,000 begins is
// ended as the defender's win.

#include "game/combat/drivers/CombatController.h"

class AutoCombatController : public CombatController {
public:
    AutoCombatController(Game* game, bool showResult);

    void AddLogLine(const String& text) override { (void)text; }
    void ShowFloatingText(const String& text, Point cell) override
    {
        (void)text;
        (void)cell;
    }
    bool KeepsTexts() const override { return false; }

protected:
    void OnBegin() override { }
    void OnStarted() override { Run(); }
    void OnEnd() override { }

private:
    // Fights the battle and ends it; nothing of the controller is touched afterwards.
    void Run();

    bool m_showResult;
};
