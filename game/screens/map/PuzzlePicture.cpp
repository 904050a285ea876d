/*
 * Draws the puzzle picture by finding the scroll origin that puts the marked cell in the target's
 * middle and handing it to MapView's still drawing.
 */
#include "game/screens/map/PuzzlePicture.h"

#include "game/model/program/GameServices.h"
#include "game/model/world/World.h"
#include "game/screens/map/MapView.h"
#include "vuvoz/gfx/Surface.h"

Point PuzzlePicture::OriginFor(MapPoint cell, Size picture)
{
    const World* world = Services().world;
    // Without a world the width counts as zero.
    const int32_t width = world != nullptr ? world->Width() : 0;
    // The cell's map pixel anchor, then its diamond's centre at the picture's centre.
    return Point{20 * width + 20 + 20 * (cell.x - cell.y) + 20 - picture.w / 2,
                 40 + 10 * (cell.x + cell.y) - picture.h / 2};
}

void PuzzlePicture::DrawPuzzlePicture(Surface& target, MapPoint cell)
{
    MapView::DrawArea(target, OriginFor(cell, target.GetSize()), true, cell);
}
