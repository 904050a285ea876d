#pragma once

// The program's maker of the seven game views: the screens of this folder and the battle view. Installed
// into the Game by the program before start-up.

#include "game/model/program/GameViewFactory.h"

class ScreenFactory : public GameViewFactory {
public:
    std::unique_ptr<GameView> CreateView(GameViewIndex index, ViewDispatcher& owner, GameViewIndex returnTo) override;
};
