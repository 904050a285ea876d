/*
 * Shows what a hero gained with a level and records which secondary skill is taken. The
 * constructor normalises the offers so that the first is -1 exactly when there is none; sizing,
 * child creation and drawing all branch on that. Two offers become choice buttons, whereas one
 * offer or none gets an Ok button, with a lone skill painted by DrawBody. OnCommand stores the
 * choice before ending the dialog, and the caller reads it from ChosenSkill, since the result code
 * is DialogOk in every case handled here. The hero is not changed.
 */
#include "game/dialogs/visits/LevelUpDialog.h"

#include "game/dialogs/info/InfoDialog.h"
#include "game/media/DrawingRoutines.h"
#include "game/media/SpriteManager.h"
#include "game/media/TextComposer.h"
#include "game/media/TextStylePreset.h"
#include "game/media/UiSprite.h"
#include "game/media/UiText.h"
#include "game/media/UiTextIds.h"
#include "game/model/heroes/Hero.h"
#include "game/widgets/SkillEntry.h"
#include "game/widgets/TextButton.h"

#include <utility>

namespace {

constexpr int32_t PrimarySkillCount = 4;
// Top of the offers part within the body. GetContentSize counts it again in its 52, which is this
// 47 plus the gap of 5 passed when the text is drawn, so the two must change together.
constexpr int32_t OffersTop = 47;

}  // namespace

// The hero is kept by reference and read again on each draw, so it must outlive the dialog.
LevelUpDialog::LevelUpDialog(ViewDispatcher* owner, Hero& hero, const LevelUpChoice& choice)
    : FramedDialog(owner, hero.OwnerColour()),
      m_hero(hero),
      m_primarySkill(choice.primary),
      m_skillOffer1(choice.firstSkill),
      m_skillOffer2(choice.secondSkill)
{
    // A lone offer is always shown as the first.
    if (m_skillOffer1 == -1)
        std::swap(m_skillOffer1, m_skillOffer2);
    // Preset so that ChosenSkill has an answer even when the dialog ends without a click; it is -1
    // if nothing was offered.
    m_chosenSkill = m_skillOffer1;
}

int32_t LevelUpDialog::NextLevel(int32_t skill) const
{
    return m_hero.Skills().LevelOf(skill) + 1;
}

Size LevelUpDialog::GetContentSize()
{
    if (m_skillOffer1 == -1)
        return Size{ContentWidth, 76};
    const String text = UiTextString(TwoOffers() ? EitherText : LearnedText);
    // The last 60 is room for the skills: two choices of 28 with their gaps, or one entry of 30
    // above the Ok button.
    return Size{ContentWidth, 52 + WrappedHeight(text, ContentWidth, TextStylePreset::SmallCaption) + 60};
}

void LevelUpDialog::OnCreate()
{
    const Rect c = GetClientRect();
    const int32_t x = c.x, y = c.y, w = c.w, h = c.h;
    // Covers both a single offer and none, as neither leaves anything to choose.
    if (!TwoOffers()) {
        AddNewChild<TextButton>(Owner(), this, Rect{x + w / 2 - 20, y + h - 20, 40, 19}, UiTextId::Ok, DialogOk,
                                ViewVisibleEnabled);
        return;
    }
    const int32_t colour = FrameColour();
    const int32_t offers[] = {m_skillOffer1, m_skillOffer2};
    // The rows are 33 apart, so buttons 28 high have 5 between them and the lower one ends 1 above
    // the client's bottom.
    const int32_t tops[] = {y + h - 62, y + h - 29};
    for (int i = 0; i < 2; ++i) {
        const int32_t level = NextLevel(offers[i]);
        // The ids run from FirstChoiceId, so i = 1 gives 102, which must stay equal to
        // SecondChoiceId for OnCommand to tell the offers apart.
        AddNewChild<SkillChoiceButton>(Owner(), this, Rect{x + 5, tops[i], w - 36, 28}, FirstChoiceId + i, offers[i],
                                       level);
        // Unlike the choice button, the icon isn't given this dialog as a listener, and OnCommand
        // has no case for its id, so it can't pick a skill.
        AddNewChild<SkillIconButton>(Owner(), Rect{x + w - 30, tops[i], 25, 28}, SkillInfoId, colour, offers[i], level);
    }
}

String LevelUpDialog::PrimaryLine() const
{
    String line;
    // Adding i to the sprite id and passing it to GetStat requires the four icons to be
    // consecutive and in the order of the stats. The risen skill differs from the others just in
    // the mark put before its value.
    for (int32_t i = 0; i < PrimarySkillCount; ++i)
        line +=
            String::Format(u" #I%04X %s%d", static_cast<int>(UiSprite::PrimarySkillSmall + static_cast<uint32_t>(i)),
                           i == m_primarySkill ? u"#FAF5" : u"#FCCC", static_cast<int>(m_hero.GetStat(i)));
    return line;
}

void LevelUpDialog::DrawBody(const Rect& bodyRect)
{
    Surface* surface = BackBuffer();
    if (surface == nullptr)
        return;
    const int32_t x = bodyRect.x, y = bodyRect.y, w = bodyRect.w;
    const String title =
        m_hero.GetName() + String(u" ") + String::Format(UiText(GainedText), static_cast<int>(m_hero.Level()));
    const Rect titleLine{x, y, w, 12};
    TheTextComposer.Draw(TextStylePreset::Caption, *surface, titleLine.Origin(), title, titleLine, AlignNone, Point{});

    DrawBevel(*surface, Rect{x + 20, y + 17, 34, 22}, ButtonPressedFlag);
    TheSpriteManager.Draw(m_hero.Template().portraitSpriteId, *surface, x + 21, y + 18);

    TheTextComposer.DrawDefault(*surface, Point{x + 56, y + 17}, PrimaryLine(), NullRect, AlignNone, Point{});
    const String rose = String::Format(u" %s +1", UiText(UiTextId::PrimarySkillNames + m_primarySkill));
    TheTextComposer.Draw(TextStylePreset::SmallBody, *surface, Point{x + 56, y + 28}, rose, NullRect, AlignNone,
                         Point{});

    if (m_skillOffer1 == -1)
        return;
    Rect rest{x, y + OffersTop, w, bodyRect.h - OffersTop};
    // This call moves rest down past the text, so it must come before the lone entry, which is
    // placed at rest.y.
    DrawWrappedAtTop(*surface, UiTextString(TwoOffers() ? EitherText : LearnedText), TextStylePreset::SmallCaption,
                     rest, 5);
    if (!TwoOffers())
        DrawSkillEntry(*surface, Rect{x + 5, rest.y, w - 10, 30}, 0, m_skillOffer1, NextLevel(m_skillOffer1));
}

void LevelUpDialog::OnCommand(View* sender, int32_t code, int32_t)
{
    if (sender == nullptr || code != NotifyClick)
        return;
    switch (sender->Id()) {
    // Ok and the first choice share a branch: with a lone offer Ok accepts it, and with none it
    // stores the -1 again.
    case DialogOk:
    case FirstChoiceId:
        m_chosenSkill = m_skillOffer1;
        break;
    case SecondChoiceId:
        m_chosenSkill = m_skillOffer2;
        break;
    // Other senders leave both the choice and the dialog as they are.
    default:
        return;
    }
    EndDialog(DialogOk);
}
