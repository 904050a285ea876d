/*
 * Binds one castle to five pages and two bars and routes keys and commands among them. SetCastle
 * refreshes the castle's build states, hands the castle to every child and then updates which tabs
 * can be chosen. The selector's cell and m_currentPage are separate state: SelectTab changes only
 * the page, so code that switches tabs by itself also sets the cell. The children must exist
 * before SetCastle runs, since it uses them without null checks.
 */
#include "game/screens/castle/CastleScreen.h"

#include <memory>

#include "game/dialogs/menus/MainMenuPopup.h"
#include "game/model/castles/Castle.h"
#include "game/model/heroes/Player.h"
#include "game/model/program/Game.h"
#include "game/model/program/GameServices.h"
#include "game/model/program/Globals.h"
#include "game/model/world/World.h"
#include "game/screens/adventure/InfoBar.h"
#include "game/screens/castle/BuildPage.h"
#include "game/screens/castle/CastleBars.h"
#include "game/screens/castle/CastlePage.h"
#include "game/screens/castle/MageGuildPage.h"
#include "game/screens/castle/MarketPage.h"
#include "game/screens/castle/RecruitPage.h"
#include "game/screens/castle/TavernPage.h"
#include "game/widgets/CastleListPopup.h"
#include "game/widgets/IconTabBar.h"
#include "vuvoz/gfx/Fill.h"
#include "vuvoz/ui/ViewDispatcher.h"

namespace {

constexpr Rect WholeScreen{0, 0, 320, 240};
constexpr uint32_t CastleListPlacement = AlignBottom | AlignLeft;
constexpr uint32_t MenuPlacement = AlignTop | AlignRight;
constexpr Point MenuAnchor{320, 15};

// Null without a world, which the callers take as having no castle to show or step to.
Player* CurrentPlayer()
{
    World* world = Services().world;
    return world != nullptr ? world->CurrentPlayer() : nullptr;
}

// A missing castle, a building not in its list and one not yet built all give false.
bool IsBuiltIn(const Castle* castle, BuildingId id)
{
    if (castle == nullptr)
        return false;
    const Building* building = castle->Buildings().FindById(id);
    return building != nullptr && building->IsBuilt();
}

}  // namespace

CastleScreen::CastleScreen(ViewDispatcher* owner) : GameView(owner, GameViewIndex::Adventure, false)
{
    const int32_t w = GetRect().w;
    const int32_t h = GetRect().h;
    // On a screen 240 high the bars take 15 + 22 = 37 pixels at the top and 21 at the bottom,
    // which leaves the 182 pixels of CastlePage::PageRect.
    m_pages[PageBuild] = AddNewChild<BuildPage>(owner, *this);
    m_pages[PageRecruit] = AddNewChild<RecruitPage>(owner);
    m_pages[PageMageGuild] = AddNewChild<MageGuildPage>(owner);
    m_pages[PageMarket] = AddNewChild<MarketPage>(owner);
    m_pages[PageTavern] = AddNewChild<TavernPage>(owner);
    m_infoBar = AddNewChild<InfoBar>(owner, this, Rect{0, 0, w, 15});
    m_nameBar = AddNewChild<CastleNameBar>(owner, this, Rect{0, 15, w, 22});
    m_toolbar = AddNewChild<CastleToolbar>(owner, this, Rect{0, h - 21, w, 21});
    Player* player = CurrentPlayer();
    SetCastle(player != nullptr ? player->CurrentCastle() : nullptr);
    // m_currentPage is still -1 unless SetCastle fell back to the build page, so SelectTab usually
    // has no earlier page to hide.
    SelectTab(PageBuild);
}

CastlePage* CastleScreen::Page(int32_t index) const
{
    return index >= 0 && index < PageCount ? m_pages[static_cast<size_t>(index)] : nullptr;
}

BuildPage* CastleScreen::GetBuildPage() const
{
    return static_cast<BuildPage*>(m_pages[PageBuild]);
}

IconTabBar* CastleScreen::PageSelector() const
{
    return m_toolbar->PageSelector();
}

void CastleScreen::SetCastle(Castle* castle)
{
    m_castle = castle;
    // Refreshed before the pages are bound, so that they find current build states when they read
    // the castle.
    if (castle != nullptr)
        castle->RefreshBuildStates();
    for (CastlePage* page : m_pages)
        page->SetCastle(castle);
    m_nameBar->SetCastle(castle);
    m_toolbar->SetCastle(castle);
    UpdateTabs();
    IconTabBar* selector = PageSelector();
    // Checked after UpdateTabs, which sets the cells for the new castle. For example, with the
    // tavern page open, stepping to a castle without a tavern disables cell 4, and both the cell
    // and the page go back to 0.
    if (!selector->IsCellEnabled(selector->Selected())) {
        selector->SetSelected(PageBuild);
        SelectTab(PageBuild);
    }
}

void CastleScreen::SelectTab(int32_t index)
{
    CastlePage* page = Page(index);
    if (page == nullptr)
        return;
    // The old page is hidden before the new one is shown. When both are the same page it ends up
    // visible and runs OnShow again; in the reverse order it would end up hidden.
    if (CastlePage* current = Page(m_currentPage)) {
        current->SetVisible(false);
        current->Invalidate();
    }
    page->SetVisible(true);
    page->Invalidate();
    page->OnShow();
    m_currentPage = index;
}

void CastleScreen::NextTab()
{
    IconTabBar* selector = PageSelector();
    // Disabled cells are skipped: from the mage guild (2), with no marketplace but a tavern, this
    // goes to 4. With neither built, nothing changes.
    for (int32_t cell = m_currentPage + 1; cell < selector->Count(); ++cell) {
        if (selector->IsCellEnabled(cell)) {
            selector->SetSelected(cell);
            selector->Invalidate();
            SelectTab(cell);
            return;
        }
    }
}

void CastleScreen::PrevTab()
{
    IconTabBar* selector = PageSelector();
    for (int32_t cell = m_currentPage - 1; cell >= 0; --cell) {
        if (selector->IsCellEnabled(cell)) {
            selector->SetSelected(cell);
            selector->Invalidate();
            SelectTab(cell);
            return;
        }
    }
}

void CastleScreen::UpdateTabs()
{
    IconTabBar* selector = PageSelector();
    // Only these two cells are switched here; the other three keep the state they have.
    selector->SetCellEnabled(PageMarket, IsBuiltIn(m_castle, MarketplaceBuilding));
    selector->SetCellEnabled(PageTavern, IsBuiltIn(m_castle, TavernBuildingId));
    selector->Invalidate();
}

void CastleScreen::Draw()
{
    if (Surface* surface = BackBuffer())
        FillRect(*surface, AbsoluteRect(), BackgroundColour, 255);
}

bool CastleScreen::Update(int32_t elapsed)
{
    (void)elapsed;
    Invalidate();
    return true;
}

void CastleScreen::OnActivate(bool active)
{
    GameView::OnActivate(active);
    // Only on becoming active; leaving the screen does not touch the page.
    if (CastlePage* page = Page(m_currentPage); active && page != nullptr)
        page->OnShow();
}

bool CastleScreen::OnKeyDown(int32_t key)
{
    switch (key) {
    case KeyArrowUp:
    case KeyArrowDown:
        if (m_currentPage == PageBuild)
            key == KeyArrowUp ? GetBuildPage()->List()->SelectPrev() : GetBuildPage()->List()->SelectNext();
        // Up and down count as handled on every page, though they move a selection only on the
        // build page.
        return true;
    case KeyArrowLeft:
        PrevTab();
        return true;
    case KeyArrowRight:
        NextTab();
        return true;
    default:
        return false;
    }
}

void CastleScreen::OnCommand(View* sender, int32_t code, int32_t value)
{
    if (sender == nullptr)
        return;
    switch (sender->Id()) {
    case CastleNameBar::PrevCastleId:
    case CastleNameBar::NextCastleId:
        if (Player* player = CurrentPlayer()) {
            MapConstruction* next =
                sender->Id() == CastleNameBar::PrevCastleId ? player->PrevCastle() : player->NextCastle();
            // A step that gives no castle leaves the shown one in place.
            if (Castle* castle = QueryAs<Castle>(next))
                SetCastle(castle);
        }
        break;
    case CastleToolbar::PageSelectorId:
        // The selector has its new cell already and the value is that cell's index, so only the
        // page has to follow.
        if (code == NotifyTabSelected)
            SelectTab(value);
        break;
    case CastleToolbar::ExitId:
        TheGame.ReturnToView(GameViewIndex::Castle);
        break;
    case CastleToolbar::CastleListId:
        if (code == NotifyClick)
            ShowCastleList(*sender);
        break;
    case InfoBar::MenuCommand:
        ShowMenu();
        break;
    default:
        break;
    }
}

void CastleScreen::ShowCastleList(View& button)
{
    if (Owner() == nullptr)
        return;
    // The dispatcher takes ownership of the popup, which is placed from the button's corner within
    // the screen.
    Owner()->ShowPopup(std::make_unique<CastleListPopup>(Owner()), button.AbsoluteOrigin(), WholeScreen,
                       CastleListPlacement);
}

void CastleScreen::ShowMenu()
{
    if (Owner() == nullptr)
        return;
    // The anchor is the right screen edge just under the information bar, which is 15 pixels high.
    Owner()->ShowPopup(std::make_unique<MainMenuPopup>(Owner()), MenuAnchor, WholeScreen, MenuPlacement);
}
