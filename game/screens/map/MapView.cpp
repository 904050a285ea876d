/*
 * Converts between cells, map pixels and screen points, and moves the view's state on with time.
 * The geometry functions share the scroll origin and the map's width, so a change to one constant
 * has to be matched in the others. Tick advances the animation and the floating texts; when a
 * hero's step ends, the hero takes it and may install the next animation, and the view then
 * scrolls along. MapRenderer.cpp reads the resulting state when it draws.
 */
#include "game/screens/map/MapView.h"

#include <algorithm>

#include "game/media/Fixed.h"
#include "game/model/heroes/Hero.h"
#include "game/model/program/GameServices.h"
#include "game/model/world/World.h"
#include "vuvoz/ui/View.h"

namespace {

// Zero without a world keeps the geometry computable before a map is loaded.
int32_t MapWidth()
{
    const World* world = Services().world;
    return world != nullptr ? world->Width() : 0;
}

int32_t MapHeight()
{
    const World* world = Services().world;
    return world != nullptr ? world->Height() : 0;
}

}  // namespace

// Turns the point into two diagonal coordinates, a and b, that each grow by 40 from one cell to
// the next, and rounds them to the nearest cell. For (20, 19) with k = 5, v is 10, a is 40 and b
// is -1, which gives cell (1, 0).
MapPoint IsoCellFromPoint(int32_t k, Point point)
{
    const int32_t width = 8 * k;  // the diamond's width, 40 for k = 5
    const int32_t half = width / 2;
    const int32_t u = point.x;
    const int32_t v = point.y - ((8 * k - 1) >> 2);
    const int32_t a = u + 2 * v;
    int32_t b = 2 * v - u;
    if (2 * v >= u)
        b -= 1;
    // Division truncates toward zero, so half a cell is added or subtracted by sign; -30 then
    // gives -1 and -10 gives 0.
    const int32_t x = a > 0 ? (a + half) / width : (a - half) / width;
    const int32_t y = b > 0 ? (b + half) / width : (b - half) / width;
    return MapPoint{x, y};
}

MapView::MapView(const Rect& rect, View& owner) : m_owner(owner), m_rect(rect)
{ }

MapView::~MapView()
{
    Reset();
}

void MapView::Reset()
{
    m_drawList.Clear();
    m_drawList.SetClip(NullRect);
    m_animation.reset();
}

Point MapView::OriginForCell(MapPoint cell, Point offset) const
{
    return Point{20 * (cell.x - cell.y) + 20 * MapWidth() + 40 - m_rect.w / 2 + offset.x,
                 10 * (cell.x + cell.y) + 40 - m_rect.h / 2 + offset.y};
}

MapPoint MapView::CellAtOrigin(Point origin) const
{
    // The tap rule's regions are centred 9 pixels below a cell's anchor row: taken there, the cell
    // OriginForCell centred comes back, and a scroll offset of a few pixels does not tip the answer
    // to a neighbour.
    return IsoCellFromPoint(5, Point{m_rect.w / 2 + origin.x - 20 * MapWidth() - 40, m_rect.h / 2 + origin.y - 31});
}

Point MapView::ScreenToMapPoint(Point screen) const
{
    return Point{screen.x + m_origin.x - 20 * MapWidth() - 40, screen.y + m_origin.y - 55};
}

Point MapView::ScreenAnchor(MapPoint cell) const
{
    return Point{m_rect.x + 20 * MapWidth() + 20 - m_origin.x + 20 * (cell.x - cell.y),
                 m_rect.y + 40 - m_origin.y + 10 * (cell.x + cell.y)};
}

void MapView::ScrollTo(Point origin)
{
    const MapPoint centre = CellAtOrigin(origin);
    if (centre.x >= -1 && centre.x <= MapWidth() && centre.y >= -1 && centre.y <= MapHeight())
        m_origin = origin;
    m_owner.Invalidate();
}

void MapView::SetCursor(MapPoint cell, SpriteId sprite)
{
    m_cursorCell = cell;
    m_cursorSprite = sprite;
}

void MapView::SetAnimation(std::unique_ptr<MapAnimation> animation)
{
    m_animation = std::move(animation);
}

std::unique_ptr<MapAnimation> MapView::TakeAnimation()
{
    return std::move(m_animation);
}

void MapView::OnAnimationFinished()
{
    std::unique_ptr<MapAnimation> finished = std::move(m_animation);
    // With nothing held, a repeated call does nothing.
    if (finished == nullptr)
        return;
    // The step may install the next step's animation in the view; the finished one lives until it is done.
    if (HeroStepAnimation* step = QueryAs<HeroStepAnimation>(finished.get()))
        step->GetHero().Step();
}

void MapView::AddFloatingText(const String& text, MapPoint cell)
{
    FloatingText floating;
    floating.remaining = FloatingTextLifetime;
    floating.text = text;
    floating.cell = cell;
    m_texts.push_back(std::move(floating));
}

bool MapView::Tick(int32_t elapsed)
{
    bool moving = false;
    if (m_animation != nullptr) {
        moving = true;
        if (m_animation->Advance(elapsed))
            OnAnimationFinished();
        // The animation is read again because finishing one may have put another in its place.
        if (HeroStepAnimation* step = QueryAs<HeroStepAnimation>(m_animation.get()))
            ScrollTo(OriginForCell(step->GetHero().Position(), step->Offset()));
    }
    for (auto it = m_texts.begin(); it != m_texts.end();) {
        it->remaining -= elapsed;
        moving = true;
        // A text with exactly zero left stays for this tick at level 0.
        if (it->remaining < 0) {
            it = m_texts.erase(it);
            continue;
        }
        // Half the lifetime, 65536 of 131072, gives 127.5, rounded up to 128, the last level that
        // DrawFloatingTexts shows opaque.
        const int32_t level = FixedCeil(FixedDiv(int64_t{it->remaining} * 255, FloatingTextLifetime));
        it->level = static_cast<uint8_t>(std::clamp(level, 0, 255));
        ++it;
    }
    return moving;
}
