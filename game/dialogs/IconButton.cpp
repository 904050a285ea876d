/*
 * Hands its state and sprite to the shared icon routine on each repaint, and draws nothing while
 * there is no back buffer.
 */
#include "game/dialogs/IconButton.h"

#include "game/dialogs/WidgetState.h"
#include "game/media/DrawingRoutines.h"

IconButton::IconButton(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, SpriteId sprite, int32_t id,
                       uint32_t flags)
    : Button(owner, listener, rect, id, flags), m_sprite(sprite)
{
}

void IconButton::Draw()
{
    if (Surface* surface = BackBuffer())
        DrawIconButton(*surface, AbsoluteRect(), WidgetState(*this), m_sprite);
}
