/*
 * Culls, sorts and paints the sprites of one map frame. Queue tests a sprite's box against m_clip
 * and passes what meets it to Insert, which keeps m_items in depth order for Flush. The clip
 * starts empty, so Queue drops everything until SetClip is called; Insert itself tests nothing.
 * Flush leaves the items in place, so a list used again needs Clear first.
 */
#include "game/screens/map/DrawList.h"

#include <algorithm>

#include "game/media/SpriteManager.h"
#include "game/model/program/Globals.h"

namespace {

bool BoxesMeet(const Rect& a, const Rect& b)
{
    // The sums are 64-bit so that boxes near the int32_t limits cannot overflow; boxes that only
    // share an edge do not meet.
    return a.w > 0 && a.h > 0 && b.w > 0 && b.h > 0 && int64_t{a.x} < int64_t{b.x} + b.w &&
        int64_t{b.x} < int64_t{a.x} + a.w && int64_t{a.y} < int64_t{b.y} + b.h && int64_t{b.y} < int64_t{a.y} + a.h;
}

void DrawOne(const DrawItem& item, Surface& target)
{
    if (item.alpha == OpaqueItem)
        TheSpriteManager.Draw(item.sprite, target, item.x, item.y);
    else
        TheSpriteManager.DrawBlended(item.sprite, target, item.x, item.y, item.alpha);
}

}  // namespace

void DrawList::Queue(SpriteId sprite, Point point, uint8_t shadow, uint8_t layer, int32_t depth, uint8_t alpha)
{
    const Point anchor = TheSpriteManager.GetAnchor(sprite);
    const Size size = TheSpriteManager.GetSize(sprite);
    if (!BoxesMeet(Rect{point.x + anchor.x, point.y + anchor.y, size.w, size.h}, m_clip))
        return;
    Insert(DrawItem{depth, sprite, point.x, point.y, shadow, layer, alpha});
}

void DrawList::Insert(const DrawItem& item)
{
    if (m_items.empty() || item.depth >= m_items.back().depth) {
        m_items.push_back(item);
        return;
    }
    // With depths 10, 20, 20, 30 a new 20 lands just before the 30.
    const auto at = std::upper_bound(m_items.begin(), m_items.end(), item.depth,
                                     [](int32_t depth, const DrawItem& other) { return depth < other.depth; });
    m_items.insert(at, item);
}

void DrawList::Flush(Surface& target) const
{
    for (const DrawItem& item : m_items)
        if (item.layer == GroundLayer)
            DrawOne(item, target);
    // Shadows fall over all the ground but under the upright sprites; a ground item with a shadow
    // gets one here too.
    for (const DrawItem& item : m_items)
        if (item.shadow != 0)
            TheSpriteManager.DrawEffect(item.sprite, target, item.x, item.y,
                                        item.shadow == 1 ? SpriteEffect::SlantedShadow : SpriteEffect::DropShadow);
    for (const DrawItem& item : m_items)
        if (item.layer != GroundLayer)
            DrawOne(item, target);
}
