// The castle screen's frame on the frame loop: the bars and pages where they belong, the page selector
// following the built Marketplace and Tavern, the arrow keys, the previous and next castle buttons with
// the page falling back when the new castle lacks it, and the castle list and menu popups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/dialogs/menus/MainMenuPopup.h"
#include "game/media/Markup.h"
#include "game/screens/adventure/InfoBar.h"
#include "game/screens/castle/BuildPage.h"
#include "game/screens/castle/CastleBars.h"
#include "game/screens/castle/CastlePage.h"
#include "game/widgets/CastleButton.h"
#include "game/widgets/CastleListPopup.h"
#include "game/widgets/IconTabBar.h"
#include "game/widgets/TextButton.h"
#include "tests/screens/castle/CastleTestWorld.h"

namespace {

// The middle of page cell i of the toolbar's selector (cells of 32 pixels from x = 33, at y = 220).
Point PageCell(int32_t cell)
{
    return Point{33 + 32 * cell + 16, 230};
}

TEST_F(CastleScreenTest, BarsAndPagesStandWhereTheScreenPutsThem)
{
    Castle& keep = AddRedCastle();
    CastleScreen& s = Open();
    EXPECT_EQ(s.ShownCastle(), &keep);
    EXPECT_EQ(s.ReturnTo(), GameViewIndex::Adventure);
    EXPECT_FALSE(s.KeepAlive());
    EXPECT_EQ(s.CastleHooks(), static_cast<CastleScreenHooks*>(&s));
    EXPECT_EQ(s.NameBar()->AbsoluteRect(), (Rect{0, 15, 320, 22}));
    EXPECT_EQ(s.Toolbar()->AbsoluteRect(), (Rect{0, 219, 320, 21}));
    EXPECT_EQ(s.NameBar()->FindChild(CastleNameBar::PrevCastleId)->AbsoluteRect(), (Rect{0, 16, 32, 20}));
    EXPECT_EQ(s.NameBar()->FindChild(CastleNameBar::NextCastleId)->AbsoluteRect(), (Rect{288, 16, 32, 20}));
    EXPECT_EQ(s.Toolbar()->FindChild(CastleToolbar::CastleListId)->AbsoluteRect(), (Rect{0, 220, 32, 20}));
    EXPECT_EQ(s.PageSelector()->AbsoluteRect(), (Rect{33, 220, 160, 20}));
    EXPECT_EQ(s.Toolbar()->FindChild(CastleToolbar::ExitId)->AbsoluteRect(), (Rect{290, 220, 30, 20}));
    EXPECT_EQ(s.Toolbar()->GetCastleButton()->GetCastle(), &keep);
    for (int32_t page = 0; page < CastleScreen::PageCount; ++page) {
        EXPECT_EQ(s.Page(page)->AbsoluteRect(), (Rect{0, 37, 320, 182})) << page;
        EXPECT_EQ(s.Page(page)->IsVisible(), page == CastleScreen::PageBuild) << page;
    }
    EXPECT_EQ(s.CurrentPage(), CastleScreen::PageBuild);
    // The name bar: black ends around the disabled face, with the castle's name on it.
    for (int32_t y : {15, 36})
        EXPECT_EQ(h.Pixel(160, y), 0) << y;
    EXPECT_EQ(h.Pixel(32, 25), 0);
    // "#FFF0" for the name and "#FC90" for the castle type.
    EXPECT_GT(CountColourIn(h, Rect{33, 16, 254, 20}, MarkupColour(15, 15, 0)), 20);
    EXPECT_GT(CountColourIn(h, Rect{33, 16, 254, 20}, MarkupColour(12, 9, 0)), 10);
    // The toolbar's band between the selector and the exit, raised: its top edge lit, its bottom dark.
    EXPECT_EQ(h.Pixel(240, 219), 0);
    SnapshotTest(h);
}

struct TabRow {
    const char* name;
    std::vector<BuildingId> built;
    std::vector<bool> enabled;  // cells 0-4
    int32_t key;
    std::vector<int32_t> pages;  // the page after each press, starting from the build page
};

class CastleTabs : public CastleScreenTest, public ::testing::WithParamInterface<TabRow> { };

TEST_P(CastleTabs, ArrowKeysStepOverDisabledPagesWithoutWrapping)
{
    const TabRow& row = GetParam();
    AddRedCastle(row.built);
    CastleScreen& s = Open();
    for (int32_t cell = 0; cell < CastleScreen::PageCount; ++cell)
        EXPECT_EQ(s.PageSelector()->IsCellEnabled(cell), row.enabled[static_cast<size_t>(cell)]) << cell;
    // Go to the far end first for the left key.
    if (row.key == KeyArrowLeft)
        for (int i = 0; i < 5; ++i)
            h.Press(KeyArrowRight);
    std::vector<int32_t> pages;
    for (size_t i = 0; i < row.pages.size(); ++i) {
        h.Press(row.key);
        pages.push_back(s.CurrentPage());
        EXPECT_EQ(s.PageSelector()->Selected(), s.CurrentPage());
        for (int32_t page = 0; page < CastleScreen::PageCount; ++page)
            EXPECT_EQ(s.Page(page)->IsVisible(), page == s.CurrentPage());
    }
    EXPECT_EQ(pages, row.pages);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CastleTabs,
    ::testing::Values(
        TabRow{"NeitherRight", {}, {true, true, true, false, false}, KeyArrowRight, {1, 2, 2}},
        TabRow{"NeitherLeft", {}, {true, true, true, false, false}, KeyArrowLeft, {1, 0, 0}},
        TabRow{"TavernRight", {TavernBuildingId}, {true, true, true, false, true}, KeyArrowRight, {1, 2, 4, 4}},
        TabRow{"TavernLeft", {TavernBuildingId}, {true, true, true, false, true}, KeyArrowLeft, {2, 1, 0, 0}},
        TabRow{"MarketRight", {MarketplaceBuilding}, {true, true, true, true, false}, KeyArrowRight, {1, 2, 3, 3}},
        TabRow{"BothRight",
               {MarketplaceBuilding, TavernBuildingId},
               {true, true, true, true, true},
               KeyArrowRight,
               {1, 2, 3, 4, 4}}),
    [](const ::testing::TestParamInfo<TabRow>& info) { return std::string(info.param.name); });

TEST_F(CastleScreenTest, ATappedPageCellShowsItsPageAndADisabledOneDoesNothing)
{
    AddRedCastle({TavernBuildingId});
    CastleScreen& s = Open();
    h.Tap(PageCell(2).x, PageCell(2).y);
    EXPECT_EQ(s.CurrentPage(), CastleScreen::PageMageGuild);
    h.Tap(PageCell(3).x, PageCell(3).y);  // no Marketplace
    EXPECT_EQ(s.CurrentPage(), CastleScreen::PageMageGuild);
    EXPECT_EQ(s.PageSelector()->Selected(), CastleScreen::PageMageGuild);
    h.Tap(PageCell(4).x, PageCell(4).y);
    EXPECT_EQ(s.CurrentPage(), CastleScreen::PageTavern);
    EXPECT_TRUE(s.Page(CastleScreen::PageTavern)->IsVisible());
    EXPECT_FALSE(s.Page(CastleScreen::PageMageGuild)->IsVisible());
}

TEST_F(CastleScreenTest, UpAndDownAreTakenEverywhereButMoveTheListOnlyOnTheBuildPage)
{
    AddRedCastle();
    CastleScreen& s = Open();
    BuildList& list = *s.GetBuildPage()->List();
    ASSERT_GT(list.ItemCount(), 2);
    EXPECT_EQ(list.Selection(), 0);
    EXPECT_TRUE(s.OnKeyDown(KeyArrowDown));
    EXPECT_TRUE(s.OnKeyDown(KeyArrowDown));
    EXPECT_EQ(list.Selection(), 2);
    EXPECT_EQ(s.GetBuildPage()->Panel()->Selected(), 2);
    EXPECT_TRUE(s.OnKeyDown(KeyArrowUp));
    EXPECT_EQ(list.Selection(), 1);
    EXPECT_EQ(s.GetBuildPage()->Panel()->Selected(), 1);
    s.NextTab();
    ASSERT_EQ(s.CurrentPage(), CastleScreen::PageRecruit);
    EXPECT_TRUE(s.OnKeyDown(KeyArrowDown));
    EXPECT_TRUE(s.OnKeyDown(KeyArrowUp));
    EXPECT_TRUE(s.OnKeyDown(KeyArrowUp));
    EXPECT_EQ(list.Selection(), 1);
    EXPECT_FALSE(s.OnKeyDown(KeyAction));
    EXPECT_FALSE(s.OnKeyDown(KeyEscape));
}

TEST_F(CastleScreenTest, AnotherCastleWithoutTheShownPageFallsBackToTheBuildPage)
{
    Castle& market = AddRedCastle({MarketplaceBuilding}, u"Market");
    Castle& bare = AddRedCastle({}, u"Bare");
    Castle& other = AddRedCastle({MarketplaceBuilding}, u"Other");
    CastleScreen& s = Open();
    ASSERT_EQ(s.ShownCastle(), &market);
    world.castleGame.shown.clear();
    h.Tap(PageCell(3).x, PageCell(3).y);
    ASSERT_EQ(s.CurrentPage(), CastleScreen::PageMarket);

    // The next castle has no Marketplace: the build page, its cell selected.
    TapChild(*s.NameBar(), CastleNameBar::NextCastleId);
    EXPECT_EQ(s.ShownCastle(), &bare);
    EXPECT_EQ(red.CurrentCastle(), &bare);
    EXPECT_EQ(s.CurrentPage(), CastleScreen::PageBuild);
    EXPECT_EQ(s.PageSelector()->Selected(), CastleScreen::PageBuild);
    EXPECT_FALSE(s.Page(CastleScreen::PageMarket)->IsVisible());
    EXPECT_TRUE(s.Page(CastleScreen::PageBuild)->IsVisible());

    // Between two castles with one, the marketplace page stays shown.
    TapChild(*s.NameBar(), CastleNameBar::NextCastleId);
    ASSERT_EQ(s.ShownCastle(), &other);
    h.Tap(PageCell(3).x, PageCell(3).y);
    ASSERT_EQ(s.CurrentPage(), CastleScreen::PageMarket);
    TapChild(*s.NameBar(), CastleNameBar::NextCastleId);  // wraps round to the first
    EXPECT_EQ(s.ShownCastle(), &market);
    EXPECT_EQ(s.CurrentPage(), CastleScreen::PageMarket);
    TapChild(*s.NameBar(), CastleNameBar::PrevCastleId);
    EXPECT_EQ(s.ShownCastle(), &other);
    EXPECT_EQ(s.CurrentPage(), CastleScreen::PageMarket);
    EXPECT_EQ(s.Toolbar()->GetCastleButton()->GetCastle(), &other);
    EXPECT_EQ(s.NameBar()->GetCastle(), &other);
    // The model told the Game of each selection; the Game would rebind the screen to the same castle.
    EXPECT_EQ(world.castleGame.shown, (std::vector<Castle*>{&bare, &other, &market, &other}));
}

TEST_F(CastleScreenTest, WithOneCastlePreviousAndNextShowItAgainRefreshed)
{
    Castle& keep = AddRedCastle();
    CastleScreen& s = Open();
    BuildList& list = *s.GetBuildPage()->List();
    h.Press(KeyArrowDown);
    ASSERT_EQ(list.Selection(), 1);
    // Bought meanwhile behind the screen's back: the rebinding shows the new states.
    ASSERT_TRUE(keep.BuildAt(0));
    TapChild(*s.NameBar(), CastleNameBar::PrevCastleId);
    EXPECT_EQ(s.ShownCastle(), &keep);
    EXPECT_EQ(list.Selection(), 0);
    for (int i = 1; i < keep.Buildings().Count(); ++i)
        if (!keep.Buildings().At(i)->IsBuilt()) {
            EXPECT_EQ(keep.Buildings().At(i)->State(), BuildingUnavailable) << i;
        }
    EXPECT_FALSE(s.GetBuildPage()->Panel()->BuildButton()->IsEnabled());
    TapChild(*s.NameBar(), CastleNameBar::NextCastleId);
    EXPECT_EQ(s.ShownCastle(), &keep);
}

TEST_F(CastleScreenTest, TheCastleButtonOpensTheCastleListAndTheMenuButtonTheMenu)
{
    AddRedCastle({}, u"First");
    Castle& second = AddRedCastle({}, u"Second");
    CastleScreen& s = Open();
    TapChild(*s.Toolbar(), CastleToolbar::CastleListId);
    auto* list = dynamic_cast<CastleListPopup*>(h.Dispatcher().Popup());
    ASSERT_NE(list, nullptr);
    // It opens upward from the button's corner.
    EXPECT_EQ(list->AbsoluteRect().x, 0);
    EXPECT_LE(list->AbsoluteRect().y + list->AbsoluteRect().h, 220);
    SnapshotTest(h, "-list");
    // Choosing the second row makes that castle current; the Game would show it on this screen.
    const Rect r = list->AbsoluteRect();
    h.Tap(r.x + 40, r.y + 1 + CastleListPopup::RowSize.h + 10);
    EXPECT_EQ(h.Dispatcher().Popup(), nullptr);
    EXPECT_EQ(red.CurrentCastle(), &second);
    EXPECT_EQ(world.castleGame.shown.back(), &second);

    h.Tap(310, 7);
    auto* menu = dynamic_cast<MainMenuPopup*>(h.Dispatcher().Popup());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->AbsoluteRect().x + menu->AbsoluteRect().w, 320);
    EXPECT_EQ(menu->AbsoluteRect().y, 15);
}

}  // namespace
