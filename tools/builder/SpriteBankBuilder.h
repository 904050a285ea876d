#pragma once
// The sample game.gfx: every sprite index the game draws, painted procedurally (see SpriteArt.h and
// SpriteManifest.h), written through the game's own bank writer.

#include "game/media/SpriteBankWriter.h"

#include <string>

// All pictures of bank 0; indexes that nothing names get a small plain placeholder.
SpriteBankWriter BuildSampleSpriteBank();
// Writes game.gfx into the data folder (a host path ending in '/').
bool BuildSpriteBankFile(const std::string& dataFolder);
