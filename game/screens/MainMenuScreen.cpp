/*
 * Builds a game view with GameViewNone as its return view.
 */
#include "game/screens/MainMenuScreen.h"

MainMenuScreen::MainMenuScreen(ViewDispatcher* owner) : GameView(owner, GameViewNone, false) {}
