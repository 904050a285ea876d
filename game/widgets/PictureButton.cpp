/*
 * Frames a picture drawn by a subclass and shades it while disabled; Show ties the enabled state
 * to having something to show.
 */
#include "game/widgets/PictureButton.h"

#include "game/media/DrawingRoutines.h"
#include "game/widgets/WidgetState.h"
#include "vuvoz/gfx/Shade.h"

// Starts visible but without the enabled flag, until Show(true) is called.
PictureButton::PictureButton(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, int32_t id)
    : Button(owner, listener, rect, id, ViewVisible)
{ }

void PictureButton::Show(bool shown)
{
    SetEnabled(shown);
    Invalidate();
}

void PictureButton::Draw()
{
    Surface* surface = BackBuffer();
    if (surface == nullptr)
        return;
    const Rect rect = AbsoluteRect();
    // The picture goes first, so that the bevel lies over its edges and the shade over both.
    DrawPicture(*surface, rect);
    DrawBevel(*surface, rect, WidgetState(*this));
    if (!IsEnabled())
        DarkenRect75(*surface, rect);
}
