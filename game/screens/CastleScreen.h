#pragma once

// The castle screen: one castle of the current player, returning to the adventure map. Left for the hero
// screen it stays alive and is shown again, page and selection kept, when the hero screen returns.

#include "game/model/program/GameView.h"

class Castle;

class CastleScreen : public GameView {
public:
    explicit CastleScreen(ViewDispatcher* owner);

    // Binds the castle shown.
    void SetCastle(Castle* castle);
    Castle* ShownCastle() const { return m_castle; }

private:
    Castle* m_castle = nullptr;
};
