/*
 * Leaves the drawing to the routine given at construction, passing it the screen rect, current
 * state word and sprite; that routine must not be null.
 */
#include "game/widgets/SpriteFaceButton.h"

#include "game/widgets/WidgetState.h"

SpriteFaceButton::SpriteFaceButton(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, SpriteId sprite,
                                   int32_t id, uint32_t flags, FaceRoutine face)
    : Button(owner, listener, rect, id, flags), m_sprite(sprite), m_face(face)
{ }

void SpriteFaceButton::Draw()
{
    if (Surface* surface = BackBuffer())
        m_face(*surface, AbsoluteRect(), WidgetState(*this), m_sprite);
}
