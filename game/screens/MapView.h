#pragma once

// The adventure map's view inside the adventure screen. As far as it is built it keeps the cell at its
// centre (with the pixel offset it was scrolled by); the isometric drawing comes with the map renderer.

#include "game/model/mapobjects/MapObject.h"
#include "vuvoz/View.h"

class MapView : public View {
public:
    MapView(ViewDispatcher* owner, const Rect& rect);

    // The cell at the view's centre.
    MapPoint CenterCell() const { return m_center; }
    // Scrolls so that the cell, moved by the pixel offset, is at the centre.
    void CenterOnCell(MapPoint cell, Point offset);
    Point CenterOffset() const { return m_offset; }

private:
    MapPoint m_center{0, 0};
    Point m_offset{0, 0};
};
