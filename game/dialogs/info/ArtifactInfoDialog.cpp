/*
 * Shows one artifact as a column of wrapped texts with its picture below. The constructor settles
 * the template, the requirement text and its colour once; GetContentSize then measures the column
 * and DrawBody draws it, so a change to the texts, widths or gaps in one has to be matched in the
 * other.
 */
#include "game/dialogs/info/ArtifactInfoDialog.h"

#include "game/media/SpriteManager.h"
#include "game/media/TextComposer.h"
#include "game/media/TextStylePreset.h"
#include "game/media/UiText.h"
#include "game/media/UiTextIds.h"
#include "game/model/files/GameObjectDatabase.h"
#include "game/model/heroes/ArtifactTemplate.h"
#include "game/model/heroes/Hero.h"
#include "game/model/program/GameServices.h"

namespace {

constexpr int32_t LevelAndSkillText = 179;
constexpr int32_t LevelText = 180;
constexpr int32_t SkillText = 181;

// Level 0 and a negative skill each mean no such requirement, so skill 0 is a real one. Level 5
// with skill -1 gives the level text alone, level 0 with skill 0 the skill text alone; with
// neither the result is empty and takes no room.
String RequirementOf(const ArtifactTemplate* artifact)
{
    if (artifact == nullptr)
        return String();
    const int32_t level = artifact->minimumHeroLevel;
    const int32_t skill = artifact->requiredSkill;
    if (level != 0 && skill >= 0)
        return String::Format(UiText(LevelAndSkillText), level, UiText(UiTextId::SkillNames + skill));
    if (level != 0)
        return String::Format(UiText(LevelText), level);
    if (skill >= 0)
        return String::Format(UiText(SkillText), UiText(UiTextId::SkillNames + skill));
    return String();
}

int32_t WrappedHeight(const String& text, const TextStyle& style)
{
    return text.IsEmpty() ? 0 : TheTextComposer.MeasureWrapped(text, ArtifactInfoDialog::TextWidth, style).h;
}

}  // namespace

// RequirementOf reads m_template, which works because the class declares m_template before
// m_requirement. The style is a copy, so recolouring it leaves the preset alone.
ArtifactInfoDialog::ArtifactInfoDialog(ViewDispatcher* owner, uint16_t artifact, const Hero* hero)
    : FramedDialog(owner, hero != nullptr ? hero->OwnerColour() : -1),
      m_artifact(artifact),
      m_hero(hero),
      m_template(ArtifactTemplateOf(artifact)),
      m_requirement(RequirementOf(m_template)),
      m_requirementStyle(TextStylePreset::SmallBody)
{
    const bool met = hero != nullptr && m_template != nullptr && m_template->IsAllowedFor(*hero);
    m_requirementStyle.draw.colour = met ? MetColour : UnmetColour;
}

String ArtifactInfoDialog::Name() const
{
    return m_template != nullptr ? UiTextString(m_template->NameTextId()) : String();
}

String ArtifactInfoDialog::Description() const
{
    return m_template != nullptr ? UiTextString(m_template->DescriptionTextId(m_hero)) : String();
}

// Texts are measured at 140, the content width of 150 less 5 on each side, which has to agree with
// the w - 10 used for drawing. Text heights of 12 and 40, a requirement of 12 and a picture of 30
// give 62 + 12 + 30 + 39 = 143.
Size ArtifactInfoDialog::GetContentSize()
{
    int32_t height =
        WrappedHeight(Name(), TextStylePreset::Caption) + WrappedHeight(Description(), TextStylePreset::Body) + 10;
    if (!m_requirement.IsEmpty())
        height += WrappedHeight(m_requirement, m_requirementStyle);
    if (m_template != nullptr)
        height += TheSpriteManager.GetSize(m_template->spriteId).h;
    return Size{150, height + 39};
}

void ArtifactInfoDialog::DrawBody(const Rect& bodyRect)
{
    Surface* surface = BackBuffer();
    if (surface == nullptr || m_template == nullptr)
        return;
    const int32_t x = bodyRect.x, y = bodyRect.y, w = bodyRect.w;
    const int32_t n =
        TheTextComposer.DrawWrapped(TextStylePreset::Caption, *surface, Name(), Rect{x + 5, y, w - 10, 400});
    const int32_t m = TheTextComposer.DrawWrapped(TextStylePreset::Body, *surface, Description(),
                                                  Rect{x + 5, y + n + 5, w - 10, 400});
    // Running offset below the texts, with 5 after the name and 5 after the description; the
    // requirement adds its drawn height and 5 more.
    int32_t t = n + m + 10;
    if (!m_requirement.IsEmpty())
        t += TheTextComposer.DrawWrapped(m_requirementStyle, *surface, m_requirement, Rect{x + 5, y + t, w - 10, 400}) +
            5;
    const uint32_t sprite = m_template->spriteId;
    const Size size = TheSpriteManager.GetSize(sprite);
    const Point anchor = TheSpriteManager.GetAnchor(sprite);
    // The anchor is taken off both coordinates: a picture 40 wide with anchor x 3 in a body 150
    // wide is drawn at x + 75 - 20 - 3 = x + 52.
    TheSpriteManager.Draw(sprite, *surface, x + w / 2 - size.w / 2 - anchor.x, y + t + 5 - anchor.y);
}

void ArtifactInfoDialog::OnPenUp(Point)
{
    EndDialog(DialogOk);
}
