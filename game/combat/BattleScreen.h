#pragma once

// What an interactive battle needs of its screen. The battle view implements it; the session finds it
// as the Game's battle view once it has switched to it, and from then on the screen's tick and commands
// drive the session (CombatSession::Update, DriveTurn, BeginActions, EndBattle).

#include <cstdint>

#include "vuvoz/Rect.h"
#include "vuvoz/String.h"

class CombatSession;

class BattleScreen {
public:
    virtual ~BattleScreen() = default;
    // The battle is set up, terrain and obstacles chosen: the screen keeps its session (the battle, the
    // sides, the terrain and the obstacles are read from it) and draws its background.
    virtual void BindSession(CombatSession& session) = 0;
    // Round 1 has begun: the battle's start sound. The session then drives the first turn.
    virtual void OnBattleStarted() = 0;
    // A combat-log line; a text floating over a cell for two seconds.
    virtual void AddLogLine(const String& text) = 0;
    virtual void ShowFloatingText(const String& text, Point cell) = 0;
    // The toolbar's state: 1 while the computer acts, 2 while events play (everything disabled), else
    // the player's turn: 0x14 (move, information), + 0x08 shooting, + 0x20 the spell book, + 0x40
    // waiting. Input is taken only on the player's turn; tap mode 1 shoots, 0 moves or strikes.
    virtual void SetTurnState(uint32_t toolbarState, bool inputEnabled, int32_t tapMode) = 0;
    // The automatic-combat bar is open: the player's stacks act through the computer too.
    virtual bool AutoCombatOpen() const = 0;
    virtual void Redraw() = 0;
};
