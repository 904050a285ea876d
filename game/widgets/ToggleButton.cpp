/*
 * Draws the shared icon button face with the on state merged into its state word, then the
 * outline.
 */
#include "game/widgets/ToggleButton.h"

#include "game/media/DrawingRoutines.h"
#include "game/widgets/WidgetState.h"
#include "vuvoz/gfx/Line.h"

ToggleButton::ToggleButton(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, SpriteId sprite,
                           int32_t id, uint32_t flags, bool initialState)
    : TwoStateButton(owner, listener, rect, id, flags, initialState), m_sprite(sprite)
{ }

void ToggleButton::Draw()
{
    Surface* surface = BackBuffer();
    if (surface == nullptr)
        return;
    Rect rect = AbsoluteRect();
    DrawIconButton(*surface, rect, WidgetState(*this, IsOn()), m_sprite);
    // The outline lies one pixel outside the face: a 20 by 20 button is framed at 22 by 22.
    FrameRect(*surface, rect.Inflate(1), 0, 255);
}
