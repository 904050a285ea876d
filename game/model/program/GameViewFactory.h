#pragma once

// How the Game gets its views: the screens and the battle view live in the folders above the model, which
// implement this; the program installs its factory before start-up (Game::SetViewFactory), and tests
// install fakes.

#include <cstdint>
#include <memory>

class GameView;
class ViewDispatcher;
enum class GameViewIndex : int32_t;

class GameViewFactory {
public:
    virtual ~GameViewFactory() = default;
    // A new view for the index, built with the dispatcher as owner. returnTo is the view the hero
    // screen was opened from (the hero screen returns there); the other views have fixed return indices
    // and ignore it. Null when the view cannot be made.
    virtual std::unique_ptr<GameView> CreateView(GameViewIndex index, ViewDispatcher& owner,
                                                 GameViewIndex returnTo) = 0;
};
