#pragma once

// MapAreaDrawer: draws a still picture of the adventure map for the dialogs, which sit below the map view.
// The screens implement it with the map view's area renderer and the program installs it; without one
// the pictures stay as the caller filled them.

#include "game/model/mapobjects/MapObject.h"
#include "vuvoz/Rect.h"

class Surface;

class MapAreaDrawer {
public:
    virtual ~MapAreaDrawer() = default;
    // The map at full scale into the target, its top-left at the map pixel origin. The puzzle form leaves
    // out roads, rivers, every map object and the fog, and marks the mark cell.
    virtual void DrawArea(Surface& target, Point origin, bool puzzle, MapPoint mark) = 0;
};

// The drawer in use (borrowed; null removes it).
void SetMapAreaDrawer(MapAreaDrawer* drawer);
MapAreaDrawer* InstalledMapAreaDrawer();
