/*
 * Defines the program-wide objects in one translation unit, so that they are constructed from top
 * to bottom and destroyed from bottom to top. A mark after each one records its name in a fixed
 * array, which the functions at the end read back by index. With tracing on, the marks also print
 * their names to stderr as they are destroyed.
 */
#include "game/model/program/Globals.h"

#include <cstdio>

#include "game/media/SoundBank.h"
#include "game/media/SpriteManager.h"
#include "game/media/TextComposer.h"
#include "game/model/program/Game.h"
#include "game/model/program/Settings.h"
#include "vuvoz/gfx/ImageLoader.h"
#include "vuvoz/ui/Application.h"

namespace {

// Plain zero-initialised storage: ready before any global of this file is constructed, still there while
// they are destroyed.
constexpr uint32_t MaxGlobals = 16;
const char* g_constructed[MaxGlobals];
uint32_t g_constructedCount;
bool g_traceDestruction;

// Placed right after each global, so that it is constructed right after it and destroyed right before it.
class OrderMark {
public:
    explicit OrderMark(const char* name) : m_name(name)
    {
        // A name past the sixteenth is left out of the list, but its mark still reports its
        // destruction.
        if (g_constructedCount < MaxGlobals)
            g_constructed[g_constructedCount++] = name;
    }
    ~OrderMark()
    {
        if (g_traceDestruction)
            std::fprintf(stderr, "destroyed %s\n", m_name);
    }
    OrderMark(const OrderMark&) = delete;
    OrderMark& operator=(const OrderMark&) = delete;

private:
    const char* m_name;
};

}  // namespace

String ProgramFolder;
OrderMark g_markProgramFolder("ProgramFolder");
String DataFolder;
OrderMark g_markDataFolder("DataFolder");
String SaveFolder;
OrderMark g_markSaveFolder("SaveFolder");
String MapsFolder;
OrderMark g_markMapsFolder("MapsFolder");
Application TheApplication;
OrderMark g_markApplication("Application");
std::unique_ptr<ImageLoader> TheImageLoader(ImageLoader::Create());
OrderMark g_markImageLoader("ImageLoader");
TextComposer TheTextComposer;
OrderMark g_markTextComposer("TextComposer");
SpriteManager TheSpriteManager;
OrderMark g_markSpriteManager("SpriteManager");
SoundBank TheSoundBank;
OrderMark g_markSoundBank("SoundBank");
Game TheGame;
OrderMark g_markGame("Game");
// Constructed last, so destroyed first: the Game's destructor runs when the settings are already
// gone.
Settings TheSettings;
OrderMark g_markSettings("Settings");

uint32_t GlobalsConstructedCount()
{
    return g_constructedCount;
}

const char* GlobalConstructedAt(uint32_t index)
{
    // With the eleven marks above, index 10 gives "Settings" and 11 gives null.
    return index < g_constructedCount ? g_constructed[index] : nullptr;
}

void TraceGlobalDestruction(bool on)
{
    g_traceDestruction = on;
}
