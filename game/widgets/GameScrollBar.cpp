#include "game/widgets/GameScrollBar.h"

#include "game/media/DrawingRoutines.h"
#include "game/media/SpriteManager.h"
#include "game/media/TextStylePreset.h"
#include "vuvoz/gfx/Line.h"
#include "vuvoz/gfx/Shade.h"

#include <array>
#include <optional>

namespace {

void DrawTrack(Surface& surface, Rect rect)
{
    TheSpriteManager.TileRect(UiSprite::Background, surface, rect);
    DarkenRect50(surface, rect);
    FrameRect(surface, rect.Inflate(1), 0, 255);
}

void DrawThumb(Surface& surface, const Rect& rect, bool enabled, uint32_t faceFlags)
{
    TheSpriteManager.TileRect(enabled ? UiSprite::Selection : UiSprite::Background, surface, rect);
    DrawButtonFace(surface, rect, faceFlags);
}

// The arrow buttons' faces: the far one of a pair starts a pixel later, and each is a pixel shorter
// along the bar, so neighbouring faces do not share an edge.
void DrawArrow(Surface& surface, const Rect& rect, uint32_t state, SpriteId glyph, bool vertical, bool far)
{
    Rect face = rect;
    if (vertical) {
        face.y += far ? 1 : 0;
        face.h -= 1;
    } else {
        face.x += far ? 1 : 0;
        face.w -= 1;
    }
    DrawGlyphButton(surface, face, state, glyph);
}

// The arrows' glyphs by part, from PartUp to PartRight; a bar without a pair of arrows has no glyphs for it.
using ArrowGlyphs = std::array<std::optional<SpriteId>, 4>;
constexpr ArrowGlyphs GameBarGlyphs = {UiSprite::ScrollUp, UiSprite::ScrollDown, UiSprite::ScrollLeft,
                                       UiSprite::ScrollRight};
constexpr ArrowGlyphs ArrowBarGlyphs = {std::nullopt, std::nullopt, UiSprite::ArrowBarLeft, UiSprite::ArrowBarRight};

// One part of either bar; the thumb's face takes the flags of its state that thumbFace lets through.
void DrawBarPart(Surface* surface, int32_t part, const Rect& rect, uint32_t state, uint32_t thumbFace,
                 const ArrowGlyphs& glyphs)
{
    if (surface == nullptr)
        return;
    if (part == ScrollBar::PartTrack) {
        DrawTrack(*surface, rect);
    } else if (part == ScrollBar::PartThumb) {
        DrawThumb(*surface, rect, (state & ButtonDisabledFlag) == 0, state & thumbFace);
    } else if (part >= ScrollBar::PartUp && part <= ScrollBar::PartRight) {
        const std::optional<SpriteId> glyph = glyphs[static_cast<size_t>(part - ScrollBar::PartUp)];
        const bool vertical = part == ScrollBar::PartUp || part == ScrollBar::PartDown;
        if (glyph)
            DrawArrow(*surface, rect, state, *glyph, vertical,
                      part == ScrollBar::PartDown || part == ScrollBar::PartRight);
    }
}

}  // namespace

GameScrollBar::GameScrollBar(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, int32_t id,
                             uint32_t orientation)
    : ScrollBar(owner, listener, rect, id, orientation)
{ }

void GameScrollBar::DrawPart(int32_t part, const Rect& rect, uint32_t state)
{
    DrawBarPart(BackBuffer(), part, rect, state, ButtonDisabledFlag, GameBarGlyphs);
}

ArrowScrollBar::ArrowScrollBar(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, int32_t id)
    : ScrollBar(owner, listener, rect, id, Horizontal)
{ }

void ArrowScrollBar::DrawPart(int32_t part, const Rect& rect, uint32_t state)
{
    DrawBarPart(BackBuffer(), part, rect, state, 0, ArrowBarGlyphs);
}
