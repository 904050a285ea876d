#pragma once

// The battle screen of an interactive battle, returning to the adventure map. The battle driver shows it
// when the battle begins and leaves it when the battle ends; its field, toolbar and the advancing of the
// battle in its update join it with the battle code.

#include "game/model/program/GameView.h"

class BattleView : public GameView {
public:
    explicit BattleView(ViewDispatcher* owner);
};
