#pragma once

// The main menu's screen: the view the game starts on and returns to between games. It returns nowhere.
// Its title background and its menu join it with the menu code; meanwhile it is a plain game view.

#include "game/model/program/GameView.h"

class MainMenuScreen : public GameView {
public:
    explicit MainMenuScreen(ViewDispatcher* owner);
};
