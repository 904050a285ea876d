/*
 * Builds a notice from two strings fixed at construction. GetContentSize measures them with the
 * same style presets that DrawBody draws with, so a preset changed in one must change in the
 * other. OnCreate places the button from the client rectangle, independently of the text.
 */
#include "game/dialogs/visits/WitchHutDialog.h"

#include "game/dialogs/info/SkillInfoDialog.h"
#include "game/media/TextStylePreset.h"
#include "game/media/UiText.h"
#include "game/widgets/TextButton.h"
#include "vuvoz/ui/MessageDialog.h"

namespace {

constexpr int32_t TitleGap = 5;

}  // namespace

WitchHutDialog::WitchHutDialog(ViewDispatcher* owner, int32_t skill, int32_t frameColour)
    : InfoDialog(owner, frameColour),
      m_skill(skill),
      m_title(UiTextString(WitchHutTitle)),
      m_text(String::Format(UiText(GreetingText), UiText(UiTextId::SkillNames + skill)))
{ }

void WitchHutDialog::OnCreate()
{
    const Rect client = GetClientRect();
    AddNewChild<TextButton>(Owner(), this, Rect{client.x + client.w / 2 - 20, client.y + client.h - 20, 40, 19},
                            UiTextId::Ok, DialogOk, ViewVisibleEnabled);
}

Size WitchHutDialog::GetContentSize()
{
    // The width follows the greeting as stored, before the skill's name is filled in.
    const int32_t width = MessageDialog::ContentWidthFor(UiTextString(GreetingText).Length());
    // The 74 has to hold what the two measured heights leave out, such as the gaps and the
    // 30-pixel icon box.
    return Size{width,
                WrappedHeight(m_title, width, TextStylePreset::Title) +
                    WrappedHeight(m_text, width, TextStylePreset::Body) + 74};
}

void WitchHutDialog::DrawBody(const Rect& bodyRect)
{
    Surface* surface = BackBuffer();
    if (surface == nullptr)
        return;
    Rect rect = bodyRect;
    DrawWrappedAtTop(*surface, m_title, TextStylePreset::Title, rect, TitleGap);
    DrawWrappedAtTop(*surface, m_text, TextStylePreset::Body, rect, TextGap);
    // rect.y is read after both texts were laid out, so the icon follows them; bodyRect still
    // gives the centre.
    DrawSkillIconBox(*surface, Rect{bodyRect.x + bodyRect.w / 2 - 18, rect.y, 36, 30}, m_skill);
}
