/*
 * Shows two heroes in two identical half panels and links the halves in both directions. SetHeroes
 * hands one hero to each half, which passes it on to its army strip, backpack and portrait.
 * Portrait and split toggle commands end in the half that owns them, while the exit button reports
 * to the screen. Opening a hero from here goes through the player's current hero, not through a
 * direct call to the hero screen.
 */
#include "game/screens/hero/HeroMeetingScreen.h"

#include "game/media/DrawingRoutines.h"
#include "game/media/SpriteManager.h"
#include "game/media/TextComposer.h"
#include "game/media/TextStylePreset.h"
#include "game/media/UiText.h"
#include "game/media/UiTextIds.h"
#include "game/model/heroes/Hero.h"
#include "game/model/heroes/Player.h"
#include "game/model/program/Game.h"
#include "game/model/program/Globals.h"
#include "game/widgets/ArmyStrip.h"
#include "game/widgets/HeroHeading.h"
#include "game/widgets/IconButton.h"
#include "game/widgets/ToggleButton.h"
#include "vuvoz/gfx/Fill.h"
#include "vuvoz/gfx/Line.h"
#include "vuvoz/gfx/Shade.h"

namespace {

constexpr int32_t W = 320;
constexpr int32_t H = 240;
// Two halves of 109 rows with one row between them fill 219 rows, which is H less the 21 rows of
// the bottom bar.
constexpr int32_t HalfHeight = 109;
constexpr int32_t HalfId = 200;
constexpr int32_t HeaderHeight = 17;
constexpr int32_t BackpackCells = 7;

}  // namespace

// ---- MeetingPortraitButton.

MeetingPortraitButton::MeetingPortraitButton(ViewDispatcher* owner, CommandListener* listener, const Rect& rect,
                                             int32_t id)
    : Button(owner, listener, rect, id, ViewVisible)
{ }

// A null hero is allowed: the button is disabled and Draw leaves its area untouched.
void MeetingPortraitButton::SetHero(Hero* hero)
{
    m_hero = hero;
    SetEnabled(hero != nullptr);
    Invalidate();
}

void MeetingPortraitButton::Draw()
{
    Surface* surface = BackBuffer();
    if (surface == nullptr || m_hero == nullptr)
        return;
    const Rect r = AbsoluteRect();
    const bool enabled = IsEnabled();
    TheSpriteManager.Draw(m_hero->Template().pictureSpriteId, *surface, r.x, r.y);
    DrawBevel(*surface, r, State() | (enabled ? 0u : ButtonDisabledFlag));
    if (!enabled)
        DarkenRect75(*surface, r);
    // The frame lies one pixel outside the button, so a 48 by 48 button gets a 50 by 50 outline
    // and the picture loses no pixels to it.
    FrameRect(*surface, Rect{r.x - 1, r.y - 1, r.w + 2, r.h + 2}, 0x0000, 255);
}

// ---- MeetingHalfPanel.

MeetingHalfPanel::MeetingHalfPanel(ViewDispatcher* owner, ArtifactCellGroup* group, const Rect& rect)
    : View(owner, rect, ViewKindPlain, HalfId, ViewVisibleEnabled)
{
    const int32_t w = rect.w, h = rect.h;
    m_portrait = AddNewChild<MeetingPortraitButton>(owner, this, Rect{3, 20, 48, 48}, PortraitId);
    m_backpack = AddNewChild<ArtifactList>(group, owner, this, Point{55, 38}, Size{32, 30}, BackpackCells,
                                           ArtifactCellLayout::Horizontal, BackpackId);
    // The toggle is created before the strip because the strip's constructor takes its pointer.
    // With a 320 by 109 panel it sits at {297, 71}, on the same row as the strip.
    m_splitToggle = AddNewChild<ToggleButton>(owner, this, Rect{w - 23, h - 38, 20, 36}, UiSprite::SplitToggle,
                                              SplitToggleId, ViewVisibleEnabled, false);
    m_strip = AddNewChild<ArmyStrip>(owner, this, Point{3, 71}, m_splitToggle, Size{41, 36}, ArmyStripId);
}

// May be called again with another hero or with null; the strip then gets a null army as well,
// since there is no hero to take one from.
void MeetingHalfPanel::SetHero(Hero* hero)
{
    m_hero = hero;
    m_strip->SetArmy(hero != nullptr ? &hero->GetArmy() : nullptr, hero, false);
    m_backpack->SetHero(hero);
    m_portrait->SetHero(hero);
    Invalidate();
}

void MeetingHalfPanel::Draw()
{
    Surface* surface = BackBuffer();
    if (surface == nullptr)
        return;
    const Rect r = AbsoluteRect();
    DrawPageBackground(*surface, r);
    const Rect header{r.x, r.y, r.w, HeaderHeight};
    DrawBevel(*surface, header, 0);
    if (m_hero != nullptr) {
        const String heading = HeroHeading(*m_hero);
        TheTextComposer.DrawDefault(*surface, header.Origin(), heading, header, AlignNone, Point{});
    }
    // The end column is inclusive: a panel 320 wide at x 0 gets a line from 0 to 319, just under
    // the 17 header rows.
    HLine(*surface, Point{r.x, r.y + HeaderHeight}, r.x + r.w - 1, 0x0000, 255);
}

// Listens to this half's own children. The partner's toggle has the partner as its listener, so a
// change that did notify would be mirrored straight back here.
void MeetingHalfPanel::OnCommand(View* sender, int32_t code, int32_t /*value*/)
{
    if (sender == nullptr)
        return;
    if (sender->Id() == PortraitId) {
        OpenHeroScreen();
    } else if (sender->Id() == SplitToggleId && code == NotifyToggleChanged && m_partner != nullptr) {
        // The partner's toggle follows quietly: one notice for one tap.
        m_partner->m_splitToggle->SetState(m_splitToggle->IsOn(), false);
        m_partner->m_splitToggle->Invalidate();
    }
}

void MeetingHalfPanel::OpenHeroScreen()
{
    Hero* hero = m_hero;
    if (hero == nullptr)
        return;
    // The hero screen binds itself to the current player's current hero, so the tapped hero has to
    // become current before the switch. A hero that is current already is not set again.
    Player* owner = hero->Owner();
    if (owner != nullptr && owner->CurrentHero() != hero)
        owner->SetCurrentHero(hero);
    // The Game keeps this screen while the hero screen is open and shows it again afterwards.
    TheGame.SwitchView(GameViewIndex::Hero);
}

// ---- MeetingBottomBar.

MeetingBottomBar::MeetingBottomBar(ViewDispatcher* owner, CommandListener* listener, const Rect& rect)
    : ScreenToolbar(owner, rect, 65586, Band{0, 30, false})
{
    AddExitButton(listener, ExitId);
}

// ---- HeroMeetingScreen.

HeroMeetingScreen::HeroMeetingScreen(ViewDispatcher* owner) : GameView(owner, GameViewIndex::Adventure, false)
{
    m_upper = AddNewChild<MeetingHalfPanel>(owner, &m_group, Rect{0, 0, W, HalfHeight});
    m_lower = AddNewChild<MeetingHalfPanel>(owner, &m_group, Rect{0, HalfHeight + 1, W, HalfHeight});
    m_bar = AddNewChild<MeetingBottomBar>(owner, this, Rect{0, H - 21, W, 21});
    // Partner links are one-way, so both the strips and the panels are linked twice, once from
    // each side. This has to wait until both halves exist.
    m_upper->Strip()->AddPartner(m_lower->Strip());
    m_lower->Strip()->AddPartner(m_upper->Strip());
    m_upper->SetPartner(m_lower);
    m_lower->SetPartner(m_upper);
}

void HeroMeetingScreen::SetHeroes(Hero* hero, Hero* other)
{
    m_upper->SetHero(hero);
    m_lower->SetHero(other);
}

Hero* HeroMeetingScreen::FirstHero() const
{
    return m_upper->GetHero();
}

Hero* HeroMeetingScreen::OtherHero() const
{
    return m_lower->GetHero();
}

bool HeroMeetingScreen::Update(int32_t /*elapsed*/)
{
    Invalidate();
    return true;
}

// The halves cover rows 0 to 108 and 110 to 218, so this black fill is what separates them at row
// 109.
void HeroMeetingScreen::Draw()
{
    if (Surface* surface = BackBuffer(); surface != nullptr)
        FillRect(*surface, AbsoluteRect(), 0x0000, 255);
}

void HeroMeetingScreen::OnCommand(View* sender, int32_t /*code*/, int32_t /*value*/)
{
    // The argument names the view being left, not the destination; the adventure map was given to
    // GameView as the return view in the constructor.
    if (sender != nullptr && sender->Id() == MeetingBottomBar::ExitId)
        TheGame.ReturnToView(GameViewIndex::HeroMeeting);
}
