/*
 * Puts a dialog frame around a subclass's content, using one margin for both drawing and measuring
 * so that they agree.
 */
#include "game/widgets/FramedPopup.h"

#include "game/media/DrawingRoutines.h"

FramedPopup::FramedPopup(ViewDispatcher* owner, int32_t frameColourScheme)
    : PopupView(owner), m_frameColourScheme(frameColourScheme)
{ }

void FramedPopup::Draw()
{
    Rect rect = AbsoluteRect();
    if (Surface* surface = BackBuffer())
        DrawDialogBackground(*surface, rect, m_frameColourScheme, false);
    // This runs even without a back buffer, so DrawContent must check for one itself.
    DrawContent(rect.Deflate(FrameMargin));
}

Size FramedPopup::GetSize()
{
    const Size content = GetContentSize();
    // Content of 100 x 50 makes a popup of 124 x 74.
    return Size{content.w + 2 * FrameMargin, content.h + 2 * FrameMargin};
}
