/*
 * Keeps one borrowed drawer pointer, null until a drawer is set.
 */
#include "game/dialogs/MapAreaDrawer.h"

namespace {

MapAreaDrawer* g_drawer = nullptr;

}  // namespace

void SetMapAreaDrawer(MapAreaDrawer* drawer)
{
    g_drawer = drawer;
}

MapAreaDrawer* InstalledMapAreaDrawer()
{
    return g_drawer;
}
