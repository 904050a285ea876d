#pragma once
// The sample game.gfx: every sprite index the game draws, painted procedurally (see SpriteArt.h and
// SpriteManifest.h), written through the game's own bank writer.

#include "game/media/SpriteBankWriter.h"

#include <string>

// All pictures of bank 0; the few fixed indexes that nothing draws get a small plain placeholder, the
// manifest's unused range a single transparent pixel.
SpriteBankWriter BuildSampleSpriteBank();
// The 8 x 8 grey picture with a magenta cross that stands at indexes nothing draws.
SpriteImage PlaceholderSprite();
// Writes game.gfx into the data folder (a host path ending in '/').
bool BuildSpriteBankFile(const std::string& dataFolder);
