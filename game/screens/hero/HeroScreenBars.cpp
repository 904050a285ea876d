/*
 * Supplies the three bars around the hero screen's pages: the heading with its arrows, the
 * portrait and primary skills, and the toolbar. Each bar takes its hero through SetHero, and the
 * painted values are read from the hero at draw time, so a repaint is enough to show a changed
 * level or skill. Arrow and toolbar buttons report to the listener passed in, whereas skill
 * buttons handle their own taps. A null hero leaves the backgrounds and drops the hero's details.
 */
#include "game/screens/hero/HeroScreenBars.h"

#include "game/media/DrawingRoutines.h"
#include "game/media/SpriteManager.h"
#include "game/media/TextComposer.h"
#include "game/media/TextStylePreset.h"
#include "game/media/UiSprite.h"
#include "game/media/UiText.h"
#include "game/media/UiTextIds.h"
#include "game/model/heroes/Hero.h"
#include "game/model/heroes/Player.h"
#include "game/widgets/GlyphButton.h"
#include "game/widgets/HeroButton.h"
#include "game/widgets/IconButton.h"
#include "game/widgets/IconTabBar.h"
#include "vuvoz/gfx/Fill.h"
#include "vuvoz/ui/MessageDialog.h"

namespace {

// The order must match the page indices of HeroScreen (skills 0, equipment 1, spells 2), because
// the selected cell's number is used as the page index.
constexpr SpriteId PageIcons[3] = {UiSprite::SkillsPage, UiSprite::EquipmentPage, UiSprite::BattleSpellBook};
constexpr uint16_t ValueBoxColour = 0xC404;
constexpr TextStyle ValueStyle{2, 0xFFE0, 0, TextDecoration::DropShadow};

}  // namespace

// ---- HeroNavBar.

HeroNavBar::HeroNavBar(ViewDispatcher* owner, CommandListener* listener, const Rect& rect)
    : View(owner, rect, ViewKindPlain, 65587, ViewVisibleEnabled)
{
    AddNewChild<GlyphButton>(owner, listener, Rect{0, 1, 32, rect.h - 2}, UiSprite::PreviousArrow, PrevHeroId,
                             ViewVisibleEnabled);
    AddNewChild<GlyphButton>(owner, listener, Rect{rect.w - 32, 1, 32, rect.h - 2}, UiSprite::NextArrow, NextHeroId,
                             ViewVisibleEnabled);
}

void HeroNavBar::SetHero(Hero* hero)
{
    m_hero = hero;
    Invalidate();
}

// The area between the arrows, with one column left free on either side. In a bar 320 wide it
// covers columns 33 to 286, while the arrows end at 31 and begin again at 288.
Rect HeroNavBar::InnerRect() const
{
    const Rect r = AbsoluteRect();
    return Rect{r.x + 33, r.y + 1, r.w - 66, r.h - 2};
}

void HeroNavBar::Draw()
{
    Surface* surface = BackBuffer();
    if (surface == nullptr)
        return;
    FillRect(*surface, AbsoluteRect(), 0x0000, 255);
    const Rect inner = InnerRect();
    TheSpriteManager.TileRect(UiSprite::Background, *surface, inner);
    DrawButtonFace(*surface, inner, ButtonDisabledFlag);
    if (m_hero == nullptr)
        return;
    // The hero's type is added to the first class name's id, so the class name texts must be
    // consecutive and in type order.
    const String heading =
        String::Format(u"#S0#FC90%s#S1#FFF0 %s #S0#FC90%s %d", UiText(UiTextId::HeroClassNames + m_hero->GetType()),
                       m_hero->GetName().Chars(), UiText(UiTextId::Level), m_hero->Level());
    TheTextComposer.DrawDefault(*surface, inner.Origin(), heading, inner, AlignNone, Point{});
}

// ---- PrimarySkillButton.

PrimarySkillButton::PrimarySkillButton(ViewDispatcher* owner, const Rect& rect, int32_t skill)
    : Button(owner, nullptr, rect, PrimarySkillBar::ButtonIds + skill, ViewVisibleEnabled), m_skill(skill)
{
    // The base was given no listener; the button registers itself here, so a tap ends in its own
    // OnCommand and does not reach the screen.
    SetListener(this);
}

void PrimarySkillButton::SetHero(Hero* hero)
{
    m_hero = hero;
    Invalidate();
}

// Centred on the bottom edge: in a button of 54 by 35 the box starts at x 27 - 14 = 13 and y 35 -
// 13 = 22, and its last row is the button's last row.
Rect PrimarySkillButton::ValueBox() const
{
    const Rect r = AbsoluteRect();
    return Rect{r.x + r.w / 2 - 14, r.y + r.h - 13, 28, 13};
}

void PrimarySkillButton::Draw()
{
    Surface* surface = BackBuffer();
    if (surface == nullptr || m_hero == nullptr)
        return;
    const Rect r = AbsoluteRect();
    const SpriteId icon = UiSprite::PrimarySkillLarge + static_cast<SpriteId>(m_skill);
    const Size size = TheSpriteManager.GetSize(icon);
    const Point anchor = TheSpriteManager.GetAnchor(icon);
    // Centres the icon by its width and takes its anchor off: an icon 40 wide with anchor.x 3 in a
    // button 54 wide is drawn at offset 27 - 20 - 3 = 4. The value box is painted later, so it
    // covers any part of the icon beneath it.
    TheSpriteManager.Draw(icon, *surface, r.x + r.w / 2 - size.w / 2 - anchor.x, r.y - anchor.y + 1);
    const Rect box = ValueBox();
    DrawFilledFrame(*surface, box, 0x0000, ValueBoxColour);
    TheTextComposer.Draw(ValueStyle, *surface, box.Origin(), FormatNumber(m_hero->GetStat(m_skill), false), box,
                         AlignNone, Point{});
}

// Opens the skill's name and help text. It works without a hero too, passing -1 in place of the
// owner's colour.
void PrimarySkillButton::OnCommand(View* /*sender*/, int32_t /*code*/, int32_t /*value*/)
{
    SpriteMessageDialog dialog(Owner(), UiTextString(UiTextId::PrimarySkillNames + m_skill),
                               UiTextString(UiTextId::PrimarySkillHelp + m_skill),
                               UiSprite::PrimarySkillLarge + static_cast<uint32_t>(m_skill),
                               m_hero != nullptr ? m_hero->OwnerColour() : -1);
    dialog.DoModal();
}

// ---- PrimarySkillBar.

PrimarySkillBar::PrimarySkillBar(ViewDispatcher* owner, const Rect& rect)
    : View(owner, rect, ViewKindPlain, 65587, ViewVisibleEnabled)
{
    // The buttons start at rows 55, 90, 125 and 160, below the portrait; the last ends at row 195,
    // inside the bar's 197.
    for (int32_t skill = 0; skill < 4; ++skill)
        m_buttons[skill] = AddNewChild<PrimarySkillButton>(owner, Rect{1, 55 + 35 * skill, 54, 35}, skill);
}

void PrimarySkillBar::SetHero(Hero* hero)
{
    m_hero = hero;
    for (PrimarySkillButton* button : m_buttons)
        button->SetHero(hero);
    Invalidate();
}

void PrimarySkillBar::Draw()
{
    Surface* surface = BackBuffer();
    if (surface == nullptr)
        return;
    const Rect r = AbsoluteRect();
    TheSpriteManager.TileRect(UiSprite::Background, *surface, r);
    DrawBevel(*surface, r, 0);
    if (m_hero == nullptr)
        return;
    // The sunken frame is 50 by 50 and the portrait starts one pixel inside it, which leaves 48 by
    // 48 for the picture.
    DrawBevel(*surface, Rect{r.x + 3, r.y + 3, 50, 50}, ButtonPressedFlag);
    TheSpriteManager.Draw(m_hero->Template().pictureSpriteId, *surface, r.x + 4, r.y + 4);
}

// ---- HeroScreenToolbar.

HeroScreenToolbar::HeroScreenToolbar(ViewDispatcher* owner, CommandListener* listener, const Rect& rect)
    : ScreenToolbar(owner, rect, 65586, Band{130, 62, false})
{
    m_heroButton = AddNewChild<HeroButton>(owner, listener, Rect{0, 1, 32, 20}, HeroListId);
    m_pages = AddNewChild<IconTabBar>(owner, listener, Rect{33, 1, 96, 20}, 3, PageSelectorId);
    for (SpriteId icon : PageIcons)
        m_pages->AddIcon(icon);
    // Agrees with the page the screen shows first; the screen's constructor calls ShowPage, which
    // does not set the selector.
    m_pages->SetSelected(0);
    m_dismiss = AddNewChild<IconButton>(owner, listener, Rect{rect.w - 61, 1, 30, 20}, UiSprite::DismissHero, DismissId,
                                        ViewVisibleEnabled);
    AddExitButton(listener, ExitId);
}

void HeroScreenToolbar::SetHero(Hero* hero, bool restricted)
{
    const Player* owner = hero != nullptr ? hero->Owner() : nullptr;
    // A dismissal has to leave the owner a castle or another hero. One hero and no castle disables
    // the button; two heroes without a castle, or one hero with a castle, allow it. A null hero or
    // one without an owner disables it, and restricted overrides everything else.
    const bool keepsSomething = owner != nullptr && (owner->CastleCount() >= 1 || owner->HeroCount() >= 2);
    m_dismiss->SetEnabled(!restricted && keepsSomething);
    m_dismiss->Invalidate();
    m_heroButton->SetHero(hero);
    m_hero = hero;
    Invalidate();
}
