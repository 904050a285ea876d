/*
 * Paints the shared part of a list row in two calls. The first returns the row's rect shrunk by
 * one pixel, and the second takes that returned rect, not the row's own, as the base for name and
 * detail.
 */
#include "game/widgets/PictureListRow.h"

#include "game/media/DrawingRoutines.h"
#include "game/media/SpriteManager.h"
#include "game/media/TextComposer.h"
#include "game/media/TextStylePreset.h"
#include "game/widgets/PopupList.h"
#include "vuvoz/gfx/Fill.h"

Rect DrawPictureRowFrame(Surface& surface, const Rect& rowRect, uint32_t state, int32_t boxWidth, SpriteId picture)
{
    Rect r = rowRect;
    DrawBevel(surface, r, 0);
    if (state & PopupList::RowSelected)
        DrawSelectedRow(surface, r);
    r.Deflate(1);
    FillRect(surface, Rect{r.x + 1, r.y + 1, boxWidth, 22}, 0, 255);
    TheSpriteManager.Draw(picture, surface, r.x + 2, r.y + 2);
    return r;
}

void DrawPictureRowText(Surface& surface, const Rect& inside, int32_t textX, const String& name,
                        const TextStyle& detailStyle, const String& detail, int32_t detailHeight)
{
    // Both text rects lose textX from their width, so they still end at the inside's right edge:
    // 180 wide with textX 40 leaves 140.
    const Rect nameRect{inside.x + textX, inside.y, inside.w - textX, inside.h};
    TheTextComposer.Draw(TextStylePreset::Caption, surface, nameRect.Origin(), name, nameRect, AlignTop, Point{});
    const Rect detailRect{inside.x + textX, inside.y + 12, inside.w - textX, detailHeight};
    TheTextComposer.Draw(detailStyle, surface, detailRect.Origin(), detail, detailRect, AlignTop, Point{});
}
