// The popup lists on the real frame loop: sizes and the scroll bar by the number of heroes, the row
// under each tap height, a choice making the hero current with the popup gone before the choice runs,
// rows looked up by position when the list changed meanwhile, and the adventure menu's rows reaching
// their commands (also a command that runs a dialog of its own).
#include <memory>
#include <string>
#include <vector>

#include "game/dialogs/menus/AdventureMenuCommands.h"
#include "game/dialogs/menus/MainMenuPopup.h"
#include "game/media/DrawingRoutines.h"
#include "game/media/SpriteManager.h"
#include "game/media/TextStylePreset.h"
#include "game/model/castles/BuildingKinds.h"
#include "game/model/castles/Castle.h"
#include "game/model/heroes/Hero.h"
#include "game/model/heroes/HeroTemplate.h"
#include "game/model/heroes/Player.h"
#include "game/model/mapobjects/ObjectTemplate.h"
#include "game/model/program/GameServices.h"
#include "game/model/world/World.h"
#include "game/widgets/CastleListPopup.h"
#include "game/widgets/GameScrollBar.h"
#include "game/widgets/HeroListPopup.h"
#include "tests/support/DialogTestKit.h"
#include "vuvoz/gfx/Fill.h"
#include "vuvoz/ui/MessageDialog.h"
#include "vuvoz/ui/ViewDispatcher.h"

namespace {

constexpr uint32_t GrassCell = 0xFFFF3333u;
constexpr Point Anchor{10, 10};

class PopupListTest : public DialogFixture {
protected:
    PopupListTest() : services(ModelServices{&world})
    {
        EXPECT_TRUE(world.Reset(40, 12));
        for (int32_t y = 0; y < world.Height(); ++y)
            for (int32_t x = 0; x < world.Width(); ++x)
                world.SetCell(x, y, GrassCell);
        player = world.CreatePlayer(0, 1, 1, Player::KindHuman);
        EXPECT_TRUE(world.Begin(1, true));
        for (int i = 0; i < 20; ++i) {
            templates[i].templateIndex = static_cast<uint16_t>(i);
            templates[i].heroClass = static_cast<uint32_t>(i % 6);
            templates[i].portraitSpriteId = 200 + static_cast<uint32_t>(i);
        }
    }
    ~PopupListTest() override
    {
        h.Dispatcher().ClosePopup();
        world.Clear();
    }

    void AddHeroes(int count)
    {
        for (int i = 0; i < count; ++i) {
            auto hero = std::make_unique<Hero>(templates[i]);
            hero->SetName(String::Format(u"Hero %d", i));
            EXPECT_TRUE(world.AddHero(hero, *player, MapPoint{1 + i, 2 + i % 5}, 0, false));
        }
    }
    // Shows the popup with its top-left corner at the anchor.
    template <class P>
    P* Show()
    {
        auto popup = std::make_unique<P>(&h.Dispatcher());
        P* shown = popup.get();
        h.Dispatcher().ShowPopup(std::move(popup), Anchor, Rect{0, 0, 320, 240}, AlignTop | AlignLeft);
        h.Step(1);
        return shown;
    }

    World world;
    ScopedServices services;
    Player* player = nullptr;
    HeroTemplate templates[20];
};

struct SizeRow {
    int heroes;
    int current;
    Size size;
    bool scrollBar;
    int topRow;
};

class HeroListSizes : public PopupListTest, public ::testing::WithParamInterface<SizeRow> { };

TEST_P(HeroListSizes, SizeScrollBarAndFirstRow)
{
    const SizeRow& row = GetParam();
    AddHeroes(row.heroes);
    player->SetCurrentHero(player->HeroAt(row.current));
    HeroListPopup* popup = Show<HeroListPopup>();
    EXPECT_EQ(popup->AbsoluteRect(), (Rect{Anchor.x, Anchor.y, row.size.w, row.size.h}));
    GameScrollBar* bar = popup->ScrollBarChild();
    EXPECT_EQ(bar != nullptr, row.scrollBar);
    if (bar != nullptr) {
        EXPECT_EQ(bar->GetRect(), (Rect{row.size.w - 16, 1, 15, row.size.h - 2}));
        EXPECT_EQ(bar->Id(), 1024);
        EXPECT_EQ(bar->Position(), row.topRow);
    }
    EXPECT_EQ(popup->TopRow(), row.topRow);
    // The current hero's row is drawn with the selection tiles, the last one shown at most.
    const int32_t shownRow = row.current - row.topRow;
    EXPECT_LT(shownRow, 7);
    Snapshot();
}

INSTANTIATE_TEST_SUITE_P(PopupLists, HeroListSizes,
                         ::testing::Values(SizeRow{3, 0, {167, 80}, false, 0}, SizeRow{7, 6, {167, 184}, false, 0},
                                           SizeRow{8, 7, {183, 184}, true, 1}, SizeRow{8, 3, {183, 184}, true, 0},
                                           SizeRow{20, 19, {183, 184}, true, 13}, SizeRow{20, 9, {183, 184}, true, 3}),
                         [](const ::testing::TestParamInfo<SizeRow>& info) {
                             return std::to_string(info.param.heroes) + "HeroesCurrent" +
                                 std::to_string(info.param.current);
                         });

// Rows are drawn from one pixel under the popup's top, 26 pixels each, but a tap is read three pixels
// lower, (y - 3) / 26 cut toward zero: the top two lines of a row choose the row above, and the popup's
// first three lines (its outline and the first row's top two lines) its top row.
struct PopupTapRow {
    int32_t y;  // from the popup's top
    int chosen;  // the hero chosen; a tap inside the popup always chooses one
};

class HeroListTaps : public PopupListTest, public ::testing::WithParamInterface<PopupTapRow> { };

TEST_P(HeroListTaps, TapHeightChoosesTheRowThreePixelsAbove)
{
    const PopupTapRow& row = GetParam();
    AddHeroes(8);
    player->SetCurrentHero(player->HeroAt(7));  // opens scrolled by one row
    HeroListPopup* popup = Show<HeroListPopup>();
    ASSERT_EQ(popup->TopRow(), 1);
    h.Tap(Anchor.x + 40, Anchor.y + row.y);
    h.Step(1);
    EXPECT_EQ(h.Dispatcher().Popup(), nullptr);
    EXPECT_EQ(player->CurrentHero(), player->HeroAt(row.chosen));
}

INSTANTIATE_TEST_SUITE_P(PopupLists, HeroListTaps,
                         ::testing::Values(PopupTapRow{0, 1}, PopupTapRow{1, 1}, PopupTapRow{2, 1}, PopupTapRow{26, 1},
                                           PopupTapRow{27, 1}, PopupTapRow{28, 1}, PopupTapRow{29, 2},
                                           PopupTapRow{52, 2}, PopupTapRow{53, 2}, PopupTapRow{54, 2},
                                           PopupTapRow{55, 3}, PopupTapRow{182, 7}, PopupTapRow{183, 7}),
                         [](const ::testing::TestParamInfo<PopupTapRow>& info) {
                             return "Y" + std::to_string(info.param.y);
                         });

TEST_F(PopupListTest, SlidingToAnotherRowChoosesNothing)
{
    AddHeroes(3);
    HeroListPopup* popup = Show<HeroListPopup>();
    h.PenDown(Anchor.x + 40, Anchor.y + 5);
    EXPECT_EQ(popup->PressedRow(), 0);
    h.PenMove(Anchor.x + 40, Anchor.y + 60);
    h.PenUp(Anchor.x + 40, Anchor.y + 60);
    EXPECT_EQ(h.Dispatcher().Popup(), popup);
    EXPECT_EQ(popup->PressedRow(), -1);
    EXPECT_EQ(player->CurrentHero(), player->HeroAt(0));
    // A tap outside closes the list without a choice.
    h.Tap(300, 200);
    EXPECT_EQ(h.Dispatcher().Popup(), nullptr);
    EXPECT_EQ(player->CurrentHero(), player->HeroAt(0));
}

// A hero that left the kingdom while the list was open: its row draws nothing and chooses nothing.
TEST_F(PopupListTest, RowPastTheListsEndDrawsAndChoosesNothing)
{
    AddHeroes(3);
    HeroListPopup* popup = Show<HeroListPopup>();
    std::unique_ptr<Hero> gone = player->RemoveHero(player->HeroAt(2));
    ASSERT_NE(gone, nullptr);
    popup->Invalidate();
    h.Step(1);
    Surface reference = ReferenceSurface();
    const Rect lastRow{Anchor.x + 1, Anchor.y + 1 + 2 * 26, 165, 26};
    // The tiles of the popup's inside, with nothing drawn over them in that row.
    TheSpriteManager.TileRect(UiSprite::Background, reference, Rect{Anchor.x + 1, Anchor.y + 1, 165, 3 * 26});
    EXPECT_TRUE(SameRegion(reference, lastRow));
    h.Tap(Anchor.x + 40, Anchor.y + 1 + 2 * 26 + 5);
    EXPECT_EQ(h.Dispatcher().Popup(), nullptr);
    EXPECT_EQ(player->CurrentHero(), player->HeroAt(0));
    EXPECT_EQ(player->HeroCount(), 2);
}

TEST_F(PopupListTest, HeroRowShowsPortraitGaugesNameAndSkills)
{
    AddHeroes(2);
    Hero* second = player->HeroAt(1);
    second->SetTravelPoints(125);
    second->SetSpellPoints(100);
    player->SetCurrentHero(second);
    Show<HeroListPopup>();
    Surface reference = ReferenceSurface();
    // Row 1, shrunk by one: x = 11, y = 38.
    const int32_t x = Anchor.x + 2, y = Anchor.y + 1 + 26 + 1;
    FillRect(reference, Rect{x + 1, y + 1, 44, 22}, 0, 255);
    TheSpriteManager.Draw(201, reference, x + 2, y + 2);
    DrawProgressBar(true, reference, Rect{x + 35, y + 2, 4, 20}, 0x05E0, 125, 250);
    DrawProgressBar(true, reference, Rect{x + 40, y + 2, 4, 20}, 0x241F, 100, 100);
    EXPECT_TRUE(SameRegion(reference, Rect{x + 1, y + 1, 44, 22}));
    // The selected row on the selection tiles, the name in yellow.
    EXPECT_GT(CountColour(Rect{x + 42, y, 120, 11}, 0xFFE0), 10);
    Snapshot();
}

TEST_F(PopupListTest, CastleListShowsIncomeAndChoosesTheCastle)
{
    CastleTemplate small, large;
    small.race = 1;
    small.size = 1;
    large.race = 4;
    large.size = 3;
    auto first = std::make_unique<Castle>(small, MapPoint{3, 3}, String(u"Ardel"), false);
    auto second = std::make_unique<Castle>(large, MapPoint{9, 3}, String(u"Brun"), false);
    Castle* brun = second.get();
    // Every built income building adds its daily amount to the castle's 500 gold.
    int32_t before[7];
    CastleDailyIncome(*brun, before);
    EXPECT_EQ(before[0], 500);
    const IncomeBuilding* income = nullptr;
    for (int i = 0; i < brun->Buildings().Count() && income == nullptr; ++i)
        income = QueryAs<IncomeBuilding>(brun->Buildings().At(i));
    ASSERT_NE(income, nullptr) << "a large castle has an income building";
    ASSERT_TRUE(brun->Build(*brun->Buildings().At(brun->Buildings().IndexOf(income))));
    int32_t after[7];
    CastleDailyIncome(*brun, after);
    for (int r = 0; r < 7; ++r)
        EXPECT_EQ(after[r], before[r] + (r == income->Resource() ? income->Amount() : 0)) << "resource " << r;

    player->AddCastle(std::move(first), false);
    player->AddCastle(std::move(second), false);
    player->SetCurrentCastle(player->CastleAt(0));
    CastleListPopup* popup = Show<CastleListPopup>();
    EXPECT_EQ(popup->AbsoluteRect(), (Rect{Anchor.x, Anchor.y, 153, 54}));
    // Brun built today: the mark beside its picture.
    Surface reference = ReferenceSurface();
    const int32_t x = Anchor.x + 2, y = Anchor.y + 1 + 26 + 1;
    FillRect(reference, Rect{x + 1, y + 1, 34, 22}, 0, 255);
    TheSpriteManager.Draw(753 + 4 + 21, reference, x + 2, y + 2);
    TheSpriteManager.Draw(135, reference, x + 26, y + 14);
    EXPECT_TRUE(SameRegion(reference, Rect{x + 1, y + 1, 34, 22}));
    Snapshot();
    h.Tap(Anchor.x + 60, Anchor.y + 1 + 26 + 10);
    EXPECT_EQ(h.Dispatcher().Popup(), nullptr);
    EXPECT_EQ(player->CurrentCastle(), brun);
}

class RecordingCommands : public AdventureMenuCommands {
public:
    void Run(AdventureMenuCommand command) override
    {
        run.push_back(static_cast<int>(command));
        if (then)
            then();
    }
    std::vector<int> run;
    std::function<void()> then;
};

class MenuTest : public PopupListTest {
protected:
    MenuTest() { SetAdventureMenuCommands(&commands); }
    ~MenuTest() override { SetAdventureMenuCommands(nullptr); }
    RecordingCommands commands;
};

TEST_F(MenuTest, EveryRowReachesItsCommandAndTheMenuNeverScrolls)
{
    for (int row = 0; row < 4; ++row) {
        MainMenuPopup* menu = Show<MainMenuPopup>();
        EXPECT_EQ(menu->AbsoluteRect(), (Rect{Anchor.x, Anchor.y, 122, 74}));
        EXPECT_EQ(menu->ScrollBarChild(), nullptr);
        if (row == 0)
            Snapshot();
        h.Tap(Anchor.x + 60, Anchor.y + 1 + 18 * row + 9);
        EXPECT_EQ(h.Dispatcher().Popup(), nullptr);
    }
    EXPECT_EQ(commands.run, (std::vector<int>{0, 1, 2, 3}));
}

// The menu's rows of 18 pixels are drawn from one pixel under its top and read three pixels lower: the
// top two lines of "Puzzle Map" (19 and 20) run "Kingdom Overview", and so on down the menu.
TEST_F(MenuTest, ATapIsReadThreePixelsBelowWhereItLands)
{
    const struct {
        int32_t y;  // from the menu's top
        int command;
    } taps[] = {{0, 0}, {2, 0}, {18, 0}, {19, 0}, {20, 0}, {21, 1}, {38, 1}, {39, 2}, {56, 2}, {57, 3}, {73, 3}};
    for (const auto& tap : taps) {
        commands.run.clear();
        Show<MainMenuPopup>();
        h.Tap(Anchor.x + 60, Anchor.y + tap.y);
        EXPECT_EQ(h.Dispatcher().Popup(), nullptr) << "y " << tap.y;
        EXPECT_EQ(commands.run, (std::vector<int>{tap.command})) << "y " << tap.y;
        h.Step(20);  // (taps on one row less than 500 ms apart would be a double tap)
    }
}

// A command that opens a dialog of its own runs it to its end while the closed menu waits for its
// deletion (run under AddressSanitizer this would report a freed menu being touched).
TEST_F(MenuTest, CommandRunningADialogRunsToItsEnd)
{
    int result = -5;
    commands.then = [&] {
        h.After(3, [&] { h.PostTap(5, 5); });
        MessageDialog dialog(&h.Dispatcher(), String(u"System"), String(u"Menu"),
                             MessageDialogStyle{-1, &TextStylePreset::Title, &TextStylePreset::Body});
        result = dialog.DoModal();
    };
    Show<MainMenuPopup>();
    h.Tap(Anchor.x + 60, Anchor.y + 1 + 18 * 3 + 9);
    h.Step(2);
    EXPECT_EQ(commands.run, (std::vector<int>{3}));
    EXPECT_EQ(result, DialogOk);
    EXPECT_EQ(h.Dispatcher().Popup(), nullptr);
    EXPECT_EQ(h.Dispatcher().ModalCount(), 0u);
}

}  // namespace
