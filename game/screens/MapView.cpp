/*
 * Stores the centre cell and its pixel offset together, then requests one redraw.
 */
#include "game/screens/MapView.h"

MapView::MapView(ViewDispatcher* owner, const Rect& rect) : View(owner, rect, ViewKindPlain, 0, ViewVisibleEnabled) {}

void MapView::CenterOnCell(MapPoint cell, Point offset)
{
    m_center = cell;
    m_offset = offset;
    Invalidate();
}
