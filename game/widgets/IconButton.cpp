/*
 * Gives the sprite-faced base button its look by passing it DrawIconButton as the drawing routine.
 */
#include "game/widgets/IconButton.h"

#include "game/media/DrawingRoutines.h"

IconButton::IconButton(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, SpriteId sprite, int32_t id,
                       uint32_t flags)
    : SpriteFaceButton(owner, listener, rect, sprite, id, flags, DrawIconButton)
{ }
