/*
 * Gives the sprite-faced base button its look by passing it DrawGlyphButton as the drawing
 * routine.
 */
#include "game/widgets/GlyphButton.h"

#include "game/media/DrawingRoutines.h"

GlyphButton::GlyphButton(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, SpriteId sprite,
                         int32_t id, uint32_t flags)
    : SpriteFaceButton(owner, listener, rect, sprite, id, flags, DrawGlyphButton)
{ }
