#pragma once
// The depth-sorted list of one map frame's sprite draws. Items are kept in ascending depth as they are
// queued (appended in the common ascending case, else placed by bisection), items of equal depth in the
// order they came, so no sort pass runs; items whose box misses the clip rect are dropped at once.
// Flushed in three passes: the ground, then every shadow, then everything upright.

#include <cstdint>
#include <vector>

#include "game/media/SpriteId.h"
#include "vuvoz/base/Rect.h"

class Surface;

enum class ShadowKind : uint8_t {
    None = 0,
    Slanted = 1,
    Dark = 2
};

inline constexpr uint8_t GroundLayer = 0;
inline constexpr uint8_t UprightLayer = 2;
inline constexpr uint8_t OpaqueItem = 255;

struct DrawItem {
    int32_t depth = 0;
    SpriteId sprite = 0;
    int32_t x = 0;  // where the sprite's anchor goes
    int32_t y = 0;
    uint8_t shadow = 0;  // 0 none, 1 slanted, anything else a dark copy
    uint8_t layer = 0;  // 0 ground, anything else upright
    uint8_t alpha = OpaqueItem;  // 255 opaque, else 0-63 blended
};

// The depth of a cell: items further down the screen have larger keys.
constexpr int32_t CellDepth(int32_t x, int32_t y)
{
    return 11 * x + 10 * y;
}

class DrawList {
public:
    void Clear() { m_items.clear(); }
    void SetClip(const Rect& clip) { m_clip = clip; }
    const Rect& Clip() const { return m_clip; }

    // Queues the sprite when its box (anchor placed at the point) meets the clip rect.
    void Queue(SpriteId sprite, Point point, uint8_t shadow, uint8_t layer, int32_t depth, uint8_t alpha = OpaqueItem);
    // Sorted in after every item of a depth not greater than this one.
    void Insert(const DrawItem& item);
    // The three passes into the target.
    void Flush(Surface& target) const;

    const std::vector<DrawItem>& Items() const { return m_items; }

private:
    std::vector<DrawItem> m_items;
    Rect m_clip{0, 0, 0, 0};
};
