/*
 * Closes the small explaining dialogs on a pen up and gives them helpers that measure and draw
 * wrapped text in step.
 */
#include "game/dialogs/info/InfoDialog.h"

#include "game/media/DrawingRoutines.h"
#include "game/media/TextComposer.h"
#include "vuvoz/gfx/Shade.h"

void InfoDialog::OnPenUp(Point)
{
    EndDialog(DialogOk);
}

int32_t WrappedHeight(const String& text, int32_t width, const TextStyle& style)
{
    return text.IsEmpty() ? 0 : TheTextComposer.MeasureWrapped(text, width, style).h;
}

void DrawWrappedAtTop(Surface& surface, const String& text, const TextStyle& style, Rect& rect, int32_t gap)
{
    // An empty text takes no height, as in WrappedHeight, but the gap is still taken off, so a
    // content size must count it.
    const int32_t used = text.IsEmpty() ? 0 : TheTextComposer.DrawWrapped(style, surface, text, rect);
    rect.y += used + gap;
    rect.h -= used + gap;
}

void DrawSkillIconBox(Surface& surface, const Rect& box, int32_t skill)
{
    DrawIconBox(surface, box, 0, UiSprite::SkillIcon + static_cast<uint32_t>(skill));
}
