#pragma once

// Puts the program together: the parts above the model that the Game and the model call through their
// seams (the screens, the dialogs and their look, the adventure menu's commands, the hall of fame, the
// battles and the computer players). The entry calls it once before start-up; a test that runs the game
// as the program does calls it too. The Game installs its own services in Game::Init.
void InstallProgramParts();
