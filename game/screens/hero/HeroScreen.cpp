/*
 * Holds one hero and three pages, and shows one page at a time between the bars. SetHero pushes
 * the hero into the pages and bars alike, hidden pages included, so ShowPage has no binding to do.
 * Toolbar taps and arrow keys meet in ShowPage. The hero buttons change the player's current hero
 * instead of this screen, and the new hero comes back through SetHero.
 */
#include "game/screens/hero/HeroScreen.h"

#include <memory>

#include "game/dialogs/armies/SpellBookPanel.h"
#include "game/media/UiText.h"
#include "game/model/heroes/Hero.h"
#include "game/model/heroes/Player.h"
#include "game/model/program/Game.h"
#include "game/model/program/GameServices.h"
#include "game/model/program/Globals.h"
#include "game/model/world/World.h"
#include "game/screens/hero/HeroEquipmentPage.h"
#include "game/screens/hero/HeroScreenBars.h"
#include "game/screens/hero/HeroSkillsPage.h"
#include "game/screens/hero/HeroSpellPage.h"
#include "game/widgets/HeroButton.h"
#include "game/widgets/HeroListPopup.h"
#include "game/widgets/IconTabBar.h"
#include "vuvoz/gfx/Fill.h"
#include "vuvoz/platform/InputEvent.h"
#include "vuvoz/ui/Dialog.h"
#include "vuvoz/ui/MessageDialog.h"
#include "vuvoz/ui/ViewDispatcher.h"

namespace {

constexpr int32_t W = 320;
constexpr int32_t H = 240;
constexpr int32_t HeroListPlacement = 12;  // AlignBottom | AlignLeft: the list opens upward
constexpr int32_t IgnoredSender = 101;

// Null while there is no world; callers check for it.
Player* CurrentPlayer()
{
    const World* world = Services().world;
    return world != nullptr ? world->CurrentPlayer() : nullptr;
}

}  // namespace

HeroScreen::HeroScreen(ViewDispatcher* owner, GameViewIndex returnTo) : GameView(owner, returnTo, false)
{
    m_skills = AddNewChild<HeroSkillsPage>(owner);
    m_equipment = AddNewChild<HeroEquipmentPage>(owner);
    m_spells = AddNewChild<HeroSpellPage>(owner);
    // The rows add up to H: 22 for the navigation bar, 197 for the skill bar beneath it and 21 for
    // the toolbar.
    m_skillBar = AddNewChild<PrimarySkillBar>(owner, Rect{0, 22, 56, 197});
    m_navBar = AddNewChild<HeroNavBar>(owner, this, Rect{0, 0, W, 22});
    m_toolbar = AddNewChild<HeroScreenToolbar>(owner, this, Rect{0, H - 21, W, 21});
    const Player* player = CurrentPlayer();
    // SetHero uses the pages and the bars without null checks, so it has to follow the creation of
    // all the children.
    SetHero(player != nullptr ? player->CurrentHero() : nullptr);
    ShowPage(SkillsPageIndex);
}

// Returns null for an index outside the three pages. ShowPage relies on this both to refuse a bad
// index and to find nothing to hide while m_page is still -1.
HeroScreenPage* HeroScreen::Page(int32_t index) const
{
    switch (index) {
    case SkillsPageIndex:
        return m_skills;
    case EquipmentPageIndex:
        return m_equipment;
    case SpellPageIndex:
        return m_spells;
    default:
        return nullptr;
    }
}

void HeroScreen::SetHero(Hero* hero)
{
    m_hero = hero;
    for (int32_t i = 0; i < PageCount; ++i) {
        HeroScreenPage* page = Page(i);
        // The hero is stored first because a page's SetHero takes no argument and reads the stored
        // hero back, as the equipment page does with GetHero.
        page->StoreHero(hero);
        page->SetHero();
    }
    m_skillBar->SetHero(hero);
    m_navBar->SetHero(hero);
    // Opened from any view but the adventure map, the toolbar is restricted, which disables the
    // dismissal.
    m_toolbar->SetHero(hero, ReturnTo() != GameViewIndex::Adventure);
    Invalidate();
}

// A bad index leaves the current page as it is. Showing the current page again is allowed and runs
// its OnShow once more. The toolbar's selector is not touched here, so code that changes the page
// without a tap has to select the cell itself, as StepPage does.
void HeroScreen::ShowPage(int32_t index)
{
    HeroScreenPage* next = Page(index);
    if (next == nullptr)
        return;
    if (HeroScreenPage* current = Page(m_page); current != nullptr) {
        current->SetVisible(false);
        current->Invalidate();
    }
    next->SetVisible(true);
    next->Invalidate();
    next->OnShow();
    m_page = index;
}

// Step must not be 0. From page 0 with step 1 and cell 1 disabled, the loop passes over 1 and
// shows page 2; with step -1 it starts at -1 and ends at once, leaving the page unchanged.
void HeroScreen::StepPage(int32_t step)
{
    IconTabBar& selector = *m_toolbar->PageSelector();
    for (int32_t cell = m_page + step; cell >= 0 && cell < selector.Count(); cell += step)
        if (selector.IsCellEnabled(cell)) {
            selector.SetSelected(cell);
            selector.Invalidate();
            ShowPage(cell);
            return;
        }
}

void HeroScreen::NextPage()
{
    StepPage(1);
}

void HeroScreen::PrevPage()
{
    StepPage(-1);
}

bool HeroScreen::Update(int32_t /*elapsed*/)
{
    Invalidate();
    return true;
}

void HeroScreen::Draw()
{
    if (Surface* surface = BackBuffer(); surface != nullptr)
        FillRect(*surface, AbsoluteRect(), 0x0000, 255);
}

// Returns true for a key it takes. Left and right count as taken even when there is no further
// page to step to.
bool HeroScreen::OnKeyDown(int32_t key)
{
    switch (key) {
    case KeyArrowUp:
    case KeyArrowDown:
        // Taken on every page, acted on only where the spell list is shown.
        if (m_page == SpellPageIndex) {
            if (key == KeyArrowUp)
                m_spells->Panel()->SelectPrev();
            else
                m_spells->Panel()->SelectNext();
        }
        return true;
    case KeyArrowLeft:
        PrevPage();
        return true;
    case KeyArrowRight:
        NextPage();
        return true;
    default:
        return false;
    }
}

void HeroScreen::OnCommand(View* sender, int32_t code, int32_t value)
{
    if (sender == nullptr)
        return;
    switch (sender->Id()) {
    case IgnoredSender:
        break;
    case HeroScreenToolbar::PageSelectorId:
        if (code == NotifyTabSelected)
            ShowPage(value);
        break;
    case HeroScreenToolbar::DismissId:
        if (code == NotifyClick)
            AskDismissal();
        break;
    case HeroScreenToolbar::ExitId:
        TheGame.ReturnToView(GameViewIndex::Hero);
        break;
    case HeroScreenToolbar::HeroListId:
        if (code == NotifyClick)
            ShowHeroList();
        break;
    case HeroNavBar::PrevHeroId:
        // Only the player's current hero changes here; m_hero is left alone until SetHero is
        // called with the new one.
        if (Player* player = CurrentPlayer(); player != nullptr)
            player->PrevHero();
        break;
    case HeroNavBar::NextHeroId:
        if (Player* player = CurrentPlayer(); player != nullptr)
            player->NextHero();
        break;
    default:
        break;
    }
}

void HeroScreen::AskDismissal()
{
    // Kept in a local so that the question and the removal concern the same hero, whatever m_hero
    // holds once the modal question has ended.
    Hero* hero = m_hero;
    if (hero == nullptr)
        return;
    QuestionDialog question(Owner(), hero->GetName(), UiTextString(DismissQuestionText), hero->OwnerColour());
    // Only Yes dismisses: No, or a quit that ends the question with -1, leaves the hero.
    if (question.DoModal() != DialogYes)
        return;
    World* world = Services().world;
    if (world == nullptr)
        return;
    // The Game rebinds this screen to the next hero, or leaves it when none is left; either way nothing
    // here is touched afterwards.
    world->RemoveHero(hero, true);
}

void HeroScreen::ShowHeroList()
{
    ViewDispatcher* dispatcher = Owner();
    if (dispatcher == nullptr)
        return;
    // The popup is placed in screen coordinates, so the button's absolute origin is needed, not
    // its position within the toolbar. The dispatcher takes ownership of the popup.
    const Point anchor = m_toolbar->ListButton()->AbsoluteOrigin();
    dispatcher->ShowPopup(std::make_unique<HeroListPopup>(dispatcher), anchor, Rect{0, 0, W, H}, HeroListPlacement);
}
