#pragma once
// The adventure map's drawing of the puzzle picture, installed for the puzzle dialog.

#include "game/dialogs/info/MapPicturePainter.h"
#include "vuvoz/base/Rect.h"

class PuzzlePicture final : public MapPicturePainter {
public:
    void DrawPuzzlePicture(Surface& target, MapPoint cell) override;
    // The scroll origin that centres the cell's diamond in a picture of that size.
    static Point OriginFor(MapPoint cell, Size picture);
};
