#pragma once
// The picture of the puzzle map: the bare land (terrain and decorations, no roads, objects or fog) around
// a cell at full scale with the cell marked. The adventure map's renderer draws it; it lives above the
// dialogs, so the program installs it here and the puzzle dialog asks for it.

#include "game/model/mapobjects/MapObject.h"

class Surface;

class MapPicturePainter {
public:
    virtual ~MapPicturePainter() = default;
    // Fills the target with the land around the cell, the cell's centre at the target's centre.
    virtual void DrawPuzzlePicture(Surface& target, MapPoint cell) = 0;
};

// The installed painter; null until the program installs one (nothing is drawn then).
inline MapPicturePainter*& InstalledMapPicturePainter()
{
    static MapPicturePainter* painter = nullptr;
    return painter;
}
