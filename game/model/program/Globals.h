#pragma once

// The program's global objects. They are all defined in game/Globals.cpp, beside the entry (the libraries
// only declare them), in this order, so that they are constructed in it before the entry function runs and
// destroyed after it returns in the reverse order:
//
//   the four folder strings, the application, the image-loader state, the text composer, the sprite
//   manager, the sound bank, the game, the settings.
//
// The order carries two dependencies: the folders go last, so that anything destroyed before them can
// still build a path from them; and the application, with its dispatcher, goes only after the game has
// destroyed its views. Constructors only set defaults: nothing is loaded before the entry function.

#include <cstdint>
#include <memory>

#include "vuvoz/base/String.h"

class Application;
class Game;
class ImageLoader;
class Settings;
class SoundBank;

// The program file's folder up to and including its last backslash, and the three folders below it
// ("Data\", "Save\", "Maps\"), set by the entry function. Paths are built by appending a file name.
extern String ProgramFolder;
extern String DataFolder;
extern String SaveFolder;
extern String MapsFolder;

extern Application TheApplication;
extern std::unique_ptr<ImageLoader> TheImageLoader;
// TheTextComposer and TheSpriteManager, which the media's own drawing routines use, are declared beside
// their types (game/media/TextComposer.h, SpriteManager.h), under this header.
extern SoundBank TheSoundBank;
extern Game TheGame;
extern Settings TheSettings;

// The names of the globals in the order they were constructed, and in the order their destruction began
// (each is noted just before it goes); for checking the order.
uint32_t GlobalsConstructedCount();
const char* GlobalConstructedAt(uint32_t index);
// When set, each global's destruction is also written as a line "destroyed <name>" on standard error (the
// only way to watch it: it happens after the entry function has returned).
void TraceGlobalDestruction(bool on);
