// The castle screen as the program reaches it: the real Game on the sample Duel, the castle opened from
// the adventure screen's castle panel, a Marketplace built on the first day and the list offering
// builds again on the second, after the computer's turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/model/castles/Castle.h"
#include "game/model/heroes/Player.h"
#include "game/model/program/Game.h"
#include "game/model/program/Globals.h"
#include "game/model/program/Settings.h"
#include "game/screens/castle/BuildPage.h"
#include "game/screens/castle/CastleBars.h"
#include "game/screens/castle/CastleScreen.h"
#include "game/screens/castle/TavernPage.h"
#include "game/widgets/CastleButton.h"
#include "game/widgets/IconTabBar.h"
#include "game/widgets/TextButton.h"
#include "tests/screens/SampleProgramTest.h"
#include "tests/screens/castle/CastleScreenKit.h"
#include "vuvoz/ui/ViewDispatcher.h"

namespace {

// The castle panel's button that opens the castle screen, and the end-turn button, on the adventure map.
constexpr Point OpenCastleButton{210, 232};
constexpr Point EndTurnButton{308, 230};

class CastleDuel : public SampleProgramTest {
protected:
    CastleDuel() : SampleProgramTest("zv-castle-duel")
    {
        TheSettings.SetClamped(SettingShowHeroReminder, 0);
        pickedRace = 0;  // red's castle a knight's, whose buildings the tests count
    }
    ~CastleDuel() override { h.OnEveryFrame(nullptr); }
    void SetUp() override
    {
        SampleProgramTest::SetUp();
        if (HasFatalFailure())
            return;
        // Messages and notices that open on the way are acknowledged once they have been painted.
        h.OnEveryFrame([this](uint32_t) {
            View* top = h.Dispatcher().TopModal();
            if (top == nullptr) {
                seenModal = nullptr;
                return;
            }
            if (top != seenModal) {
                seenModal = top;
                return;
            }
            h.PostTap(160, 120);
        });
        ASSERT_TRUE(Start(u"duel.zvm"));
        ASSERT_TRUE(h.StepUntil([] { return TheGame.CurrentView() == GameViewIndex::Adventure; }));
        ASSERT_TRUE(h.StepUntil([this] { return !h.Dispatcher().HasModal(); }));
        h.Step(2);
    }

    CastleScreen* Screen() { return dynamic_cast<CastleScreen*>(TheGame.CurrentGameView()); }
    static std::vector<std::string> BuildableNames(const Castle& castle)
    {
        std::vector<std::string> names;
        for (int i = 0; i < castle.Buildings().Count(); ++i)
            if (castle.Buildings().At(i)->State() == BuildingBuildable)
                names.push_back(castle.Buildings().At(i)->GetName().ToUtf8());
        return names;
    }
    static int IndexOf(const Castle& castle, BuildingId id)
    {
        for (int i = 0; i < castle.Buildings().Count(); ++i)
            if (castle.Buildings().At(i)->Id() == id)
                return i;
        return -1;
    }
    // Taps the list row of the building, scrolling the list with the down key first when it is below.
    void SelectRow(CastleScreen& screen, int index)
    {
        BuildList& list = *screen.GetBuildPage()->List();
        while (list.Selection() < index)
            h.Press(KeyArrowDown);
        while (list.Selection() > index)
            h.Press(KeyArrowUp);
        const Rect r = list.AbsoluteRect();
        h.Tap(r.x + 40, r.y + (index - list.TopIndex()) * BuildList::RowHeightPixels + 8);
    }

    View* seenModal = nullptr;
};

TEST_F(CastleDuel, TheMarketplaceBuiltOnDayOneStandsOnDayTwo)
{
    World& world = TheGame.GetWorld();
    Player* red = world.ActiveHuman();
    ASSERT_NE(red, nullptr);
    ASSERT_NE(red->CurrentCastle(), nullptr);
    EXPECT_EQ(world.Day(), 1);

    h.Tap(OpenCastleButton.x, OpenCastleButton.y);
    h.Step(1);
    CastleScreen* screen = Screen();
    ASSERT_NE(screen, nullptr) << "the castle panel opens the castle screen";
    Castle& castle = *screen->ShownCastle();
    EXPECT_EQ(&castle, red->CurrentCastle());
    EXPECT_EQ(screen->CurrentPage(), CastleScreen::PageBuild);
    const std::vector<std::string> offered = BuildableNames(castle);
    EXPECT_EQ(offered.size(), 8u);
    EXPECT_NE(std::find(offered.begin(), offered.end(), "Marketplace"), offered.end());
    EXPECT_FALSE(screen->PageSelector()->IsCellEnabled(CastleScreen::PageMarket));
    SnapshotTest(h, "-day1");

    const int market = IndexOf(castle, MarketplaceBuilding);
    ASSERT_GE(market, 0);
    SelectRow(*screen, market);
    BuildInfoPanel& panel = *screen->GetBuildPage()->Panel();
    ASSERT_EQ(panel.Selected(), market);
    ASSERT_TRUE(panel.BuildButton()->IsEnabled());
    ResourceSet before = red->Resources();
    const Point build = CentreOf(*panel.BuildButton());
    h.Tap(build.x, build.y);
    h.Step(1);

    const ResourceSet& cost = castle.Buildings().At(market)->Cost();
    for (int kind = 0; kind < ResourceKindCount; ++kind)
        EXPECT_EQ(red->GetResource(kind), before[kind] - cost[kind]) << "resource " << kind;
    EXPECT_TRUE(castle.Buildings().At(market)->IsBuilt());
    for (int i = 0; i < castle.Buildings().Count(); ++i)
        if (!castle.Buildings().At(i)->IsBuilt()) {
            EXPECT_EQ(castle.Buildings().At(i)->State(), BuildingUnavailable) << i;
        }
    EXPECT_TRUE(screen->PageSelector()->IsCellEnabled(CastleScreen::PageMarket));
    EXPECT_FALSE(panel.BuildButton()->IsEnabled());
    // Every unbuilt row shows the red mark of a building that cannot be built today.
    const Rect list = screen->GetBuildPage()->List()->AbsoluteRect();
    EXPECT_GE(CountSpriteIn(h, list, BuildStateLooks[BuildingUnavailable].icon), 1);
    SnapshotTest(h, "-built");

    // Back to the map, end the turn, and wait for red's second day.
    const Point exit = CentreOf(*screen->Toolbar()->FindChild(CastleToolbar::ExitId));
    h.Tap(exit.x, exit.y);
    h.Step(1);
    ASSERT_EQ(TheGame.CurrentView(), GameViewIndex::Adventure);
    h.Tap(EndTurnButton.x, EndTurnButton.y);
    ASSERT_TRUE(h.StepUntil(
        [&] { return world.Day() == 2 && world.CurrentPlayer() == red && !h.Dispatcher().HasModal(); }, 3000));
    h.Step(2);
    h.Tap(OpenCastleButton.x, OpenCastleButton.y);
    h.Step(1);
    screen = Screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(castle.Buildings().At(market)->IsBuilt());
    EXPECT_FALSE(BuildableNames(castle).empty());
    EXPECT_TRUE(screen->PageSelector()->IsCellEnabled(CastleScreen::PageMarket));
    SnapshotTest(h, "-day2");
}

TEST_F(CastleDuel, EveryPageOpensOnTheDuelsCastle)
{
    h.Tap(OpenCastleButton.x, OpenCastleButton.y);
    h.Step(1);
    CastleScreen* screen = Screen();
    ASSERT_NE(screen, nullptr);
    Castle& castle = *screen->ShownCastle();
    ASSERT_TRUE(castle.HasBuilding(TavernBuildingId)) << "the Duel's castle starts with its tavern";
    SelectRow(*screen, IndexOf(castle, MarketplaceBuilding));
    const Point build = CentreOf(*screen->GetBuildPage()->Panel()->BuildButton());
    h.Tap(build.x, build.y);
    ASSERT_TRUE(castle.HasBuilding(MarketplaceBuilding));
    const char* names[] = {"-build", "-recruit", "-guild", "-market", "-tavern"};
    for (int32_t page = 0; page < CastleScreen::PageCount; ++page) {
        if (page > 0)
            h.Press(KeyArrowRight);
        h.Step(1);
        EXPECT_EQ(screen->CurrentPage(), page);
        EXPECT_TRUE(screen->Page(page)->IsVisible());
        SnapshotTest(h, names[page]);
    }
    // The Duel's lord stands in the castle's gate: the tavern's hero cannot be hired.
    auto& tavern = *static_cast<TavernPage*>(screen->Page(CastleScreen::PageTavern));
    ASSERT_NE(tavern.Tavern(), nullptr);
    EXPECT_NE(castle.VisitingHero(), nullptr);
    EXPECT_FALSE(tavern.RecruitButton()->IsEnabled());
    // The hero for hire fills the tavern's sunken 50 x 50 frame one pixel in, the frame's four sides round it.
    const Hero* forHire = tavern.Tavern()->HeroForHire();
    ASSERT_NE(forHire, nullptr);
    const Rect page = tavern.AbsoluteRect();
    EXPECT_EQ(CountSpriteIn(h, Rect{page.x + 6, page.y + 6, 48, 48}, forHire->Template().pictureSpriteId), 1);
    // The toolbar's castle picture bears the mark of a castle that has built today.
    EXPECT_FALSE(castle.CanBuildToday());
    EXPECT_EQ(CountSpriteIn(h, Rect{0, 220, 32, 20}, UiSprite::BuiltToday), 1);
}

}  // namespace
