#include "game/widgets/GameScrollBar.h"

#include "game/media/DrawingRoutines.h"
#include "game/media/SpriteManager.h"
#include "game/media/TextStylePreset.h"
#include "vuvoz/gfx/Line.h"
#include "vuvoz/gfx/Shade.h"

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

}  // namespace

GameScrollBar::GameScrollBar(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, int32_t id,
                             uint32_t orientation)
    : ScrollBar(owner, listener, rect, id, orientation)
{ }

void GameScrollBar::DrawPart(int32_t part, const Rect& rect, uint32_t state)
{
    Surface* surface = BackBuffer();
    if (surface == nullptr)
        return;
    switch (part) {
    case PartTrack:
        DrawTrack(*surface, rect);
        break;
    case PartThumb:
        DrawThumb(*surface, rect, (state & ButtonDisabledFlag) == 0, state & ButtonDisabledFlag);
        break;
    case PartUp:
        DrawArrow(*surface, rect, state, UiSprite::ScrollUp, true, false);
        break;
    case PartDown:
        DrawArrow(*surface, rect, state, UiSprite::ScrollDown, true, true);
        break;
    case PartLeft:
        DrawArrow(*surface, rect, state, UiSprite::ScrollLeft, false, false);
        break;
    case PartRight:
        DrawArrow(*surface, rect, state, UiSprite::ScrollRight, false, true);
        break;
    default:
        break;
    }
}

ArrowScrollBar::ArrowScrollBar(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, int32_t id)
    : ScrollBar(owner, listener, rect, id, Horizontal)
{ }

void ArrowScrollBar::DrawPart(int32_t part, const Rect& rect, uint32_t state)
{
    Surface* surface = BackBuffer();
    if (surface == nullptr)
        return;
    switch (part) {
    case PartTrack:
        DrawTrack(*surface, rect);
        break;
    case PartThumb:
        DrawThumb(*surface, rect, (state & ButtonDisabledFlag) == 0, 0);
        break;
    case PartLeft:
        DrawArrow(*surface, rect, state, UiSprite::ArrowBarLeft, false, false);
        break;
    case PartRight:
        DrawArrow(*surface, rect, state, UiSprite::ArrowBarRight, false, true);
        break;
    default:
        break;
    }
}
