#pragma once
// The adventure map's viewport inside the adventure screen: the isometric geometry (where a cell lies in
// map pixels and on the screen, which cell a point selects), the scroll origin and its bounds, centring,
// the cursor, the one running map animation and the floating texts, advanced every frame; the drawing of
// the map (MapRenderer.cpp) and of still pictures of it (MapAreaRenderer.cpp).
//
// Cells are diamonds 40 x 20. Map pixel anchor of cell (x, y): (20 W + 20 + 20 (x - y), 40 + 10 (x + y));
// every sprite of a cell is placed with its own anchor there, and the diamond's centre is 20 pixels to
// the right of it. The scroll origin is the map pixel at the view's top-left.
//
// Not a toolkit view: the screen that embeds it forwards drawing, ticks and pen points, and is
// invalidated after every scroll.

#include <cstdint>
#include <list>
#include <memory>

#include "game/model/mapobjects/MapObject.h"
#include "game/screens/map/DrawList.h"
#include "game/screens/map/FloatingText.h"
#include "game/screens/map/MapAnimation.h"
#include "vuvoz/base/Rect.h"
#include "vuvoz/gfx/Surface.h"

class Hero;
class Player;
class View;
class World;

// The cell selected by a point of the tap frame (MapView::ScreenToMapPoint); k = 5 for 40 x 20 diamonds.
MapPoint IsoCellFromPoint(int32_t k, Point point);

// The label at a planned path's end: with the points shown, "cost (points)"; otherwise, for a walk longer
// than today's points, the day of arrival (today is day 1); else no text.
struct PathLabel {
    String text;
    uint16_t colour = 0;
    Point offset;  // from the end cell's anchor
};
PathLabel PathEndLabel(int64_t totalCost, int32_t travelPoints, int32_t pointsPerDay, bool showPoints);
// Where a label of the size stands for the end cell's anchor: at the anchor + offset while it fits the view
// (the bars above and below it and the screen's edges bound the view); one that would run past the view's
// bottom or right stands mirrored to the other side of the cell (above it, left of it), and it is kept
// inside the view whatever the cell.
Point PathLabelPlace(Point anchor, Point offset, Size text, const Rect& view);

class MapView final : public AnimationOwner {
public:
    static constexpr int32_t FloatingTextLifetime = 2 << 16;
    // The cache is this much larger than the view on every side.
    static constexpr int32_t CacheMargin = 32;

    // rect: the map area on the screen; owner: invalidated after every scroll, and the back buffer's way.
    MapView(const Rect& rect, View& owner);
    ~MapView();
    MapView(const MapView&) = delete;
    MapView& operator=(const MapView&) = delete;

    // Empties the draw list and drops the animation; the floating texts stay.
    void Reset();

    // ---- Geometry.
    const Rect& ViewRect() const { return m_rect; }
    // The origin that puts the cell's diamond centre, moved by the offset, at the view's centre.
    Point OriginForCell(MapPoint cell, Point offset) const;
    // The cell whose diamond holds the view's centre at this origin; the inverse of OriginForCell.
    MapPoint CellAtOrigin(Point origin) const;
    MapPoint CenterCell() const { return CellAtOrigin(m_origin); }
    // The screen point in the tap frame.
    Point ScreenToMapPoint(Point screen) const;
    // The cell under a screen point (the tap rule).
    MapPoint CellAtScreen(Point screen) const { return IsoCellFromPoint(5, ScreenToMapPoint(screen)); }
    // Where the cell's sprites are anchored on the screen.
    Point ScreenAnchor(MapPoint cell) const;

    // ---- Scrolling. The origin is kept only while the centre cell stays within one cell beyond the
    // map on each side; the owner is invalidated either way.
    Point Origin() const { return m_origin; }
    void ScrollTo(Point origin);
    void CenterOnCell(MapPoint cell, Point offset) { ScrollTo(OriginForCell(cell, offset)); }

    // ---- The cursor: the marked cell and its sprite; the invalid point for none.
    MapPoint CursorCell() const { return m_cursorCell; }
    SpriteId CursorSprite() const { return m_cursorSprite; }
    void SetCursor(MapPoint cell, SpriteId sprite);
    void ClearCursor() { SetCursor(InvalidMapPoint, 0); }

    // ---- The animation: the view owns the one it holds.
    void SetAnimation(std::unique_ptr<MapAnimation> animation);
    std::unique_ptr<MapAnimation> TakeAnimation();
    MapAnimation* Animation() const { return m_animation.get(); }
    // Detaches the current animation; a finished step has its hero take the step (which may install the
    // next step's animation); the finished one is freed after that.
    void OnAnimationFinished() override;

    // ---- Floating texts over cells.
    void AddFloatingText(const String& text, MapPoint cell);
    const std::list<FloatingText>& FloatingTexts() const { return m_texts; }
    void ClearFloatingTexts() { m_texts.clear(); }

    // Advances the animation and the texts; true when something on the map moves (the world then waits).
    bool Tick(int32_t elapsed);

    // ---- Drawing.
    // One frame into the owner's back buffer.
    void Draw();
    // A still picture around the origin into the target, at full scale, using none of the view's state:
    // the survey map, or (puzzle) the bare land around the marked cell.
    static void DrawArea(Surface& target, Point origin, bool puzzle, MapPoint mark);
    // The ground is rendered again at the next frame (a new game, a new gamma).
    void InvalidateTerrain() { m_cachedKey = InvalidPoint; }
    // The scroll origin the ground was last rendered for (32767, 32767 when it must be rendered again), and
    // how many times it was rendered.
    Point CachedTerrainKey() const { return m_cachedKey; }
    uint32_t TerrainRenders() const { return m_terrainRenders; }
    const DrawList& LastDrawList() const { return m_drawList; }

private:
    void RenderTerrainCache(Point key);
    void CollectAndQueue(MapPoint firstCell, int32_t rows, int32_t columns);
    void QueueAnimation();
    void QueuePath(int32_t& points, bool& ran);
    void DrawPathEnd(Surface& target, int32_t points);
    void DrawFloatingTexts(Surface& target);

    View& m_owner;
    Rect m_rect;
    Point m_origin{0, 0};
    Point m_cachedKey{32767, 32767};
    Surface m_terrainCache;
    uint32_t m_terrainRenders = 0;
    DrawList m_drawList;
    MapPoint m_cursorCell = InvalidMapPoint;
    SpriteId m_cursorSprite = 0;
    std::unique_ptr<MapAnimation> m_animation;
    std::list<FloatingText> m_texts;
};
