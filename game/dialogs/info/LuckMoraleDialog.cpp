/*
 * Shows a title, an explanation and icons for one luck or morale value. The constructor picks the
 * texts once, GetContentSize measures them, and DrawBody draws them in the same order with the
 * same styles and gaps, so a change to one of the two must be made in the other.
 */
#include "game/dialogs/info/LuckMoraleDialog.h"

#include "game/media/DrawingRoutines.h"
#include "game/media/TextStylePreset.h"
#include "game/media/UiText.h"
#include "vuvoz/ui/MessageDialog.h"

namespace {

// 0 for a good value, 1 neutral, 2 bad: the order of the explanation texts.
int32_t SignRow(int8_t value)
{
    return value > 0 ? 0 : value == 0 ? 1 : 2;
}

}  // namespace

// The sign of the value picks the text: luck of -2 gives row 2, so text 197 + 2 = 199.
LuckMoraleDialog::LuckMoraleDialog(ViewDispatcher* owner, bool luck, int8_t value, int32_t frameColour)
    : InfoDialog(owner, frameColour),
      m_luck(luck),
      m_value(value),
      m_title(UiTextString(luck ? UiTextId::Luck : UiTextId::Morale)),
      m_text(UiTextString((luck ? GoodLuckText : GoodMoraleText) + SignRow(value)))
{ }

Size LuckMoraleDialog::GetContentSize()
{
    const int32_t width = MessageDialog::ContentWidthFor(m_text.Length());
    const int32_t title = WrappedHeight(m_title, width, TextStylePreset::Title);
    if (m_text.IsEmpty())
        return Size{width, title + TextGap + TextGap + MessageDialog::ButtonRowHeight};
    const int32_t text = WrappedHeight(m_text, width, TextStylePreset::Body);
    return Size{width, title + TextGap + text + TextGap + IconsHeight};
}

void LuckMoraleDialog::DrawBody(const Rect& bodyRect)
{
    Surface* surface = BackBuffer();
    if (surface == nullptr)
        return;
    Rect rect = bodyRect;
    DrawWrappedAtTop(*surface, m_title, TextStylePreset::Title, rect, TextGap);
    DrawWrappedAtTop(*surface, m_text, TextStylePreset::Body, rect, TextGap);
    // With the measured size, IconsHeight is what remains here, and 69 - 20 leaves the icons 49
    // pixels.
    rect.h -= BottomGap;
    if (m_luck)
        DrawLuckIcons(*surface, rect, m_value);
    else
        DrawMoraleIcons(*surface, rect, m_value);
}
