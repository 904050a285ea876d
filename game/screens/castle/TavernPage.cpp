/*
 * Offers the tavern's hero for hire, with a rumour under him and the kingdom rankings on the
 * right. SetCastle fetches the tavern, computes the rankings and decides whether the hire button
 * is enabled; Draw then reads the hero and the rumour from the tavern each time. Hiring ends in
 * SetCastle again, so the button and the rankings follow the new state. The castle and the tavern
 * may both be null, and the drawing methods allow for it.
 */
#include "game/screens/castle/TavernPage.h"

#include "game/media/DrawingRoutines.h"
#include "game/media/SpriteManager.h"
#include "game/media/TextComposer.h"
#include "game/media/TextStylePreset.h"
#include "game/media/UiText.h"
#include "game/media/UiTextIds.h"
#include "game/model/castles/BuildingKinds.h"
#include "game/model/castles/Castle.h"
#include "game/model/heroes/Hero.h"
#include "game/model/heroes/HeroTemplate.h"
#include "game/screens/castle/KingdomRankings.h"
#include "game/widgets/TextButton.h"
#include "vuvoz/gfx/Line.h"

namespace {

constexpr int32_t HireHeroText = 18;
constexpr int32_t NoHeroText = 169;
constexpr int32_t BarkeepText = 1543;
constexpr int32_t PrimarySkillCount = 4;
constexpr TextStyle HeroNameStyle{2, 0xA79E, 0, TextDecoration::DropShadow};
constexpr TextStyle HeroClassStyle{0, 0xE71C, 0, TextDecoration::DropShadow};
constexpr TextStyle NoHeroStyle{1, 0xE71C, 0, TextDecoration::DropShadow};

}  // namespace

TavernPage::TavernPage(ViewDispatcher* owner)
    : CastlePage(owner),
      m_rankings(nullptr),
      m_recruit(
          AddNewChild<TextButton>(owner, this, Rect{100, 61, 55, 19}, HireHeroText, RecruitId, ViewVisibleEnabled))
{
    // Stays off until SetCastle has found a tavern that can recruit.
    m_recruit->SetEnabled(false);
    m_rankings = AddNewChild<RankingsPanel>(owner, Rect{161, 0, PageRect.w - 161, PageRect.h});
}

void TavernPage::SetCastle(Castle* castle)
{
    m_castle = castle;
    m_tavern = castle != nullptr ? castle->GetTavern(true) : nullptr;
    // Computed on each call, so showing the rankings after a hire needs no step of its own.
    m_rankings->GetRankings().Compute(*m_rankings, castle);
    m_recruit->SetEnabled(m_tavern != nullptr && m_tavern->CanRecruit());
    m_recruit->Invalidate();
    Invalidate();
}

void TavernPage::OnCommand(View* sender, int32_t code, int32_t value)
{
    (void)code;
    (void)value;
    if (sender == nullptr || sender->Id() != RecruitId)
        return;
    // The week, the treasury or the gate may have changed since the button was enabled.
    if (m_tavern != nullptr && m_tavern->CanRecruit())
        m_tavern->RecruitHero();
    // Also runs when the hire was refused, which turns off a button that is no longer valid.
    SetCastle(m_castle);
}

void TavernPage::Draw()
{
    // The base page is drawn first, as the lines, the hero and the rumour go on top of it.
    CastlePage::Draw();
    Surface* surface = BackBuffer();
    if (surface == nullptr)
        return;
    const Rect r = AbsoluteRect();
    // The two lines part the page: the rankings panel starts at 161, just right of the upright
    // one, and the level one at 85 divides the hero from the rumour.
    VLine(*surface, Point{r.x + 160, r.y}, r.y + r.h, 0, 255);
    HLine(*surface, Point{r.x, r.y + 85}, r.x + 160, 0, 255);
    DrawHero(*surface, r);
    DrawRumour(*surface, r);
}

void TavernPage::DrawHero(Surface& surface, const Rect& r)
{
    const Hero* hero = m_tavern != nullptr ? m_tavern->HeroForHire() : nullptr;
    // Covers both a missing tavern and a tavern with nobody for hire; the code below relies on
    // hero being set.
    if (hero == nullptr) {
        TheTextComposer.DrawWrapped(NoHeroStyle, surface, UiTextString(NoHeroText), Rect{r.x, r.y + 20, 160, 85});
        return;
    }
    DrawBevel(surface, Rect{r.x + 5, r.y + 5, 50, 50}, ButtonPressedFlag);
    // The framed picture, as the hero screen sinks it in the same 50 x 50 bevel; the small portrait is
    // for the 32 x 20 buttons of the hero lists.
    TheSpriteManager.Draw(hero->Template().pictureSpriteId, surface, r.x + 6, r.y + 6);
    Rect text{r.x + 55, r.y + 7, 105, 50};
    TheTextComposer.DrawCentredRow(HeroNameStyle, surface, hero->GetName(), text, 15);
    TheTextComposer.DrawCentredRow(HeroClassStyle, surface,
                                   String::Format(u"%s, %s %d", UiText(UiTextId::HeroClassNames + hero->GetType()),
                                                  UiText(UiTextId::Level), hero->Level()),
                                   text, 17);
    // All four skills go into one string, each as a sprite id in four hex digits followed by the
    // hero's value, so that they are centred together as a single row.
    String skills;
    for (int skill = 0; skill < PrimarySkillCount; ++skill)
        skills.AppendFormat(u"#I%04X #FCCC%d ", static_cast<unsigned>(UiSprite::PrimarySkillSmall + skill),
                            hero->GetStat(skill));
    TheTextComposer.DrawCentredRow(TheTextComposer.DefaultStyle(), surface, skills, text, 0);
    // Shares its top and height with the hire button, which begins at x 100 where this box ends.
    const Rect price{r.x, r.y + 61, 100, 19};
    TheTextComposer.Draw(TextStylePreset::Caption, surface, price.Origin(),
                         FormatResourceSet(hero->Template().recruitCost), price, AlignNone, Point{});
}

void TavernPage::DrawRumour(Surface& surface, const Rect& r)
{
    if (m_tavern == nullptr)
        return;
    const Rect box{r.x + 5, r.y + 90, 150, r.h - 95};
    const int32_t heading =
        TheTextComposer.DrawWrapped(TextStylePreset::SmallCaption, surface, UiTextString(BarkeepText), box);
    const String rumour = UiTextString(m_tavern->RumourText());
    // Measured with the width and style used for drawing below; with others the height would not
    // match and the text would sit off centre.
    const int32_t height = TheTextComposer.MeasureWrapped(rumour, 150, TextStylePreset::SmallBody).h;
    // Centred in the space under the heading.
    const int32_t gap = (box.h - heading) / 2 - height / 2;
    TheTextComposer.DrawWrapped(TextStylePreset::SmallBody, surface, rumour,
                                Rect{box.x, box.y + heading + gap, 150, box.h - heading - gap});
}
