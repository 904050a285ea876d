/*
 * Looks up a skill's texts in the constructor and shows them with its icon. GetContentSize and
 * DrawBody rely on the same fixed offsets below the name, so they must be changed together.
 */
#include "game/dialogs/info/SkillInfoDialog.h"

#include "game/media/TextComposer.h"
#include "game/media/TextStylePreset.h"
#include "game/media/UiText.h"
#include "vuvoz/ui/MessageDialog.h"

// Descriptions are stored three to a skill, so skill 4 at level 2 reads entry 14; a level of 3
// would read entry 15, the first of skill 5.
SkillInfoDialog::SkillInfoDialog(ViewDispatcher* owner, int32_t skill, int32_t level, int32_t frameColour)
    : InfoDialog(owner, frameColour),
      m_skill(skill),
      m_name(UiTextString(UiTextId::SkillNames + skill)),
      m_level(UiTextString(UiTextId::SkillLevelNames + level)),
      m_description(UiTextString(UiTextId::SkillDescriptions + 3 * skill + level))
{ }

Size SkillInfoDialog::GetContentSize()
{
    const int32_t width = MessageDialog::ContentWidthFor(m_description.Length());
    const int32_t name = WrappedHeight(m_name, width, TextStylePreset::Title);
    // The 52 covers the level line and the icon box, which ends 50 below the name; a description
    // adds its own height and 10 more.
    const int32_t rest = m_description.IsEmpty() ? 52 : WrappedHeight(m_description, width, TextStylePreset::Body) + 62;
    return Size{width, name + rest + 24};
}

void SkillInfoDialog::DrawBody(const Rect& bodyRect)
{
    Surface* surface = BackBuffer();
    if (surface == nullptr)
        return;
    const int32_t x = bodyRect.x, y = bodyRect.y, w = bodyRect.w;
    const int32_t t =
        m_name.IsEmpty() ? 0 : TheTextComposer.DrawWrapped(TextStylePreset::Title, *surface, m_name, bodyRect);
    const Rect levelLine{x, y + t, w, TheTextComposer.Measure(m_level, TextStylePreset::Caption).h};
    TheTextComposer.Draw(TextStylePreset::Caption, *surface, levelLine.Origin(), m_level, levelLine, AlignTop, Point{});
    DrawSkillIconBox(*surface, Rect{x + w / 2 - 18, y + t + 20, 36, 30}, m_skill);
    Rect description{x, y + t + 52, w, bodyRect.h - t - 52};
    DrawWrappedAtTop(*surface, m_description, TextStylePreset::Body, description, 0);
}
