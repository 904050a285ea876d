/*
 * Draws a square box, its tick and a label beside it, taking the on and pressed states from the
 * two-state base.
 */
#include "game/widgets/CheckBox.h"

#include "game/media/DrawingRoutines.h"
#include "game/media/TextComposer.h"
#include "game/widgets/WidgetState.h"
#include "vuvoz/gfx/Shade.h"

CheckBox::CheckBox(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, const String& label, int32_t id,
                   uint32_t flags, bool initialState)
    : TwoStateButton(owner, listener, rect, id, flags, initialState), m_label(label)
{ }

void CheckBox::Draw()
{
    Surface* surface = BackBuffer();
    if (surface == nullptr)
        return;
    const Rect rect = AbsoluteRect();
    // With the control at (10, 20) the box covers x 10 to 20 and y 21 to 31, and the label starts
    // at x 24.
    const Rect box{rect.x, rect.y + 1, BoxSize, BoxSize};
    DrawFilledFrame(*surface, box, 0, BoxFill);
    if (IsOn()) {
        // The tick is centred in a copy one pixel smaller on each side; box stays whole for the
        // pressed shade.
        Rect inside = box;
        DrawSpriteCentered(*surface, UiSprite::CheckMark, inside.Deflate(1), 63, Point{});
    }
    if (IsPressed())
        DarkenRect75(*surface, box);
    const Rect labelRect{rect.x + LabelOffset, rect.y, rect.w - LabelOffset, rect.h};
    TheTextComposer.Draw(ButtonTextStyle(WidgetState(*this, IsOn())), *surface, labelRect.Origin(), m_label, labelRect,
                         AlignLeft | AlignTop, Point{});
}
