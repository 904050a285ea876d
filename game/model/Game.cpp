#include "game/model/Game.h"

#include "game/model/Globals.h"
#include "game/model/Settings.h"
#include "vuvoz/Application.h"
#include "vuvoz/BmpWriter.h"
#include "vuvoz/Display.h"

Game::Game() = default;

Game::~Game() = default;

bool Game::Init(const String& /*commandLine*/)
{
    // Nothing of the game is loaded yet: the game runs with no view until the menu and the world join.
    return true;
}

void Game::Tick(int32_t /*elapsed*/)
{
    // Without a current view there is nothing to advance.
}

void Game::OnKeyDown(int32_t /*key*/)
{
    // The hot keys act on release.
}

void Game::OnHotKey(int32_t key)
{
    if (key == TheSettings.Get(SettingKeyMinimize)) {
        TheApplication.Minimize();
    } else if (key == TheSettings.Get(SettingKeyScreenshot)) {
        // An existing file is overwritten. The confirmation belongs on the adventure screen's message
        // line, which does not exist without a running game.
        SaveBmp16(TheApplication.GetDisplay().BackBuffer(), ProgramFolder + u"screenshot.bmp");
    }
}

void Game::OnDeactivate() {}

void Game::OnActivate() {}

void Game::QuitApplication() { TheApplication.Quit(); }
