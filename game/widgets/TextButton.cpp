/*
 * Draws its caption through the shared text button routine. The caption is a text id cut to 16
 * bits, so it must lie within 0 to 65535.
 */
#include "game/widgets/TextButton.h"

#include "game/media/DrawingRoutines.h"
#include "game/widgets/WidgetState.h"

TextButton::TextButton(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, int32_t captionTextId,
                       int32_t id, uint32_t flags)
    : Button(owner, listener, rect, id, flags), m_caption(static_cast<uint16_t>(captionTextId))
{ }

void TextButton::Draw()
{
    if (Surface* surface = BackBuffer())
        DrawTextButton(*surface, AbsoluteRect(), WidgetState(*this), m_caption);
}
