/*
 * Draws a button from its current state and sprite through the shared glyph routine, and skips
 * drawing while there is no back buffer.
 */
#include "game/dialogs/GlyphButton.h"

#include "game/dialogs/WidgetState.h"
#include "game/media/DrawingRoutines.h"

GlyphButton::GlyphButton(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, SpriteId sprite,
                         int32_t id, uint32_t flags)
    : Button(owner, listener, rect, id, flags), m_sprite(sprite)
{
}

void GlyphButton::Draw()
{
    if (Surface* surface = BackBuffer())
        DrawGlyphButton(*surface, AbsoluteRect(), WidgetState(*this), m_sprite);
}
