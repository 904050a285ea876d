// The main menu as the program runs it: the real Game started on the built sample data, the title behind
// the five buttons, and each choice played through its dialogs on the frame loop: a new game on the Duel,
// a saved game loaded, the settings cancelled back to the menu, the hall of fame without a file, the
// credits and their end, quitting, a quit message ending the menu, a refused file, and a won game entering
// the table before the menu returns.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "device/Window.h"
#include "game/dialogs/files/HallOfFameDialog.h"
#include "game/dialogs/files/HighScoreTable.h"
#include "game/dialogs/files/SaveLoadDialog.h"
#include "game/dialogs/files/ScenarioSelectDialog.h"
#include "game/dialogs/files/ScenarioSettingsDialog.h"
#include "game/model/castles/Castle.h"
#include "game/model/files/SaveGame.h"
#include "game/model/files/SaveSlots.h"
#include "game/model/heroes/Player.h"
#include "game/model/program/Game.h"
#include "game/model/program/Globals.h"
#include "game/model/program/Settings.h"
#include "game/model/world/ScenarioInfo.h"
#include "game/model/world/World.h"
#include "game/screens/ScreenFactory.h"
#include "game/screens/menu/MainMenuDialog.h"
#include "game/screens/menu/MainMenuScreen.h"
#include "game/screens/menu/MenuButton.h"
#include "game/widgets/TextButton.h"
#include "tests/programharness/ProgramHarness.h"
#include "tests/screens/SampleProgramTest.h"
#include "vuvoz/gfx/Shade.h"
#include "vuvoz/io/FileSystem.h"
#include "vuvoz/ui/Application.h"
#include "vuvoz/ui/MessageDialog.h"
#include "vuvoz/ui/ViewDispatcher.h"

namespace {

Point Centre(const View& view)
{
    const Rect r = view.AbsoluteRect();
    return Point{r.x + r.w / 2, r.y + r.h / 2};
}

// The real Game, started as the program starts it, over the sample data with a scratch program and
// save folder.
class MainMenuTest : public SampleProgramTest {
protected:
    MainMenuTest() : SampleProgramTest("zv-menu") { TheGame.SetHallOfFame(&hallOfFame); }
    ~MainMenuTest() override { TheGame.SetHallOfFame(nullptr); }

    template <class T>
    T* Top()
    {
        return dynamic_cast<T*>(h.Dispatcher().TopModal());
    }

    // The menu runs modally from the screen's update, so a test scripts what happens inside it: each step
    // waits until its condition has held for three frames running (so that a dialog it waits for is built
    // and painted), then acts. Play runs the frames until the script is done and the loops it
    // ended have returned; a script that stalls ends the program's loops and fails.
    struct Step {
        std::function<bool()> ready;
        std::function<void()> act;
    };
    bool Play(std::vector<Step> steps, uint32_t maxFrames = 1500)
    {
        size_t next = 0;
        uint32_t held = 0;
        uint32_t frames = 0;
        bool stalled = false;
        h.OnEveryFrame([&](uint32_t) {
            if (++frames > maxFrames && !stalled) {
                stalled = true;
                device::PostQuitMessage(0);
                TheGame.QuitApplication();
            }
            if (stalled || next >= steps.size())
                return;
            held = steps[next].ready() ? held + 1 : 0;
            if (held >= 3) {
                held = 0;
                const std::function<void()> act = steps[next++].act;
                act();
            }
        });
        h.StepUntil([&] { return next == steps.size() || stalled; }, static_cast<int32_t>(maxFrames));
        h.Step(2);
        h.OnEveryFrame(nullptr);
        EXPECT_FALSE(stalled) << "the script stalled at step " << next;
        return !stalled && next == steps.size();
    }
    template <class T>
    static std::function<bool()> Showing(MainMenuTest* test)
    {
        return [test] { return test->Top<T>() != nullptr; };
    }
    void PostTapChild(View& dialog, int32_t id)
    {
        View* child = dialog.FindChild(id);
        ASSERT_NE(child, nullptr) << "child " << id;
        const Point p = Centre(*child);
        h.PostTap(p.x, p.y);
    }
    // The menu's button, once the menu is up.
    Step Choose(MainMenuCommand command)
    {
        return Step{Showing<MainMenuDialog>(this), [this, command] { PostTapChild(*Top<MainMenuDialog>(), command); }};
    }
    Step ChooseMap(const char16_t* name)
    {
        return Step{Showing<ScenarioSelectDialog>(this), [this, name] {
                        ScenarioSelectDialog* select = Top<ScenarioSelectDialog>();
                        int32_t row = -1;
                        for (size_t i = 0; i < select->Maps().size(); ++i)
                            if (select->Maps()[i].name == String(name))
                                row = static_cast<int32_t>(i);
                        ASSERT_GE(row, 0) << "the sample maps list it";
                        const Rect list = select->FindChild(ScenarioSelectDialog::ListId)->AbsoluteRect();
                        h.PostTap(list.x + 100, list.y + 15 * row + 7);
                    }};
    }
    Step TapOkOf(const std::function<View*()>& dialog)
    {
        return Step{[dialog] { return dialog() != nullptr; }, [this, dialog] { PostTapChild(*dialog(), DialogOk); }};
    }
    Step SettingsOk()
    {
        return Step{Showing<ScenarioSettingsDialog>(this), [this] {
                        const Point p = Centre(*Top<ScenarioSettingsDialog>()->OkButton());
                        h.PostTap(p.x, p.y);
                    }};
    }
    Step Check(const std::function<bool()>& ready, const std::function<void()>& check) { return Step{ready, check}; }
    bool ShowsMap() { return TheGame.CurrentView() == GameViewIndex::Adventure && !h.Dispatcher().HasModal(); }

    HallOfFameEntry hallOfFame{h.Dispatcher()};
};

TEST_F(MainMenuTest, TheMenuStandsOverTheScrollingTitle)
{
    uint32_t before = 0;
    ASSERT_TRUE(Play({
        Check(Showing<MainMenuDialog>(this),
              [&] {
                  MainMenuDialog* menu = Top<MainMenuDialog>();
                  EXPECT_EQ(TheGame.CurrentView(), GameViewIndex::MainMenu);
                  // Centred (halves rounded down separately), then 40 pixels lower; five buttons 24 apart.
                  EXPECT_EQ(menu->AbsoluteRect(), (Rect{85, 102, 150, 117}));
                  const int32_t ids[] = {MainMenuNewGame, MainMenuLoadGame, MainMenuHallOfFame, MainMenuCredits,
                                         MainMenuQuit};
                  const int32_t captions[] = {297, 298, 300, 301, 305};
                  for (int i = 0; i < 5; ++i) {
                      auto* button = dynamic_cast<MenuButton*>(menu->FindChild(ids[i]));
                      ASSERT_NE(button, nullptr) << ids[i];
                      EXPECT_EQ(button->AbsoluteRect(), (Rect{85, 102 + 24 * i, 150, 21}));
                      EXPECT_EQ(button->CaptionTextId(), captions[i]);
                      EXPECT_TRUE(button->IsSelfEnabled());
                  }
                  auto* screen = dynamic_cast<MainMenuScreen*>(TheGame.CurrentGameView());
                  ASSERT_NE(screen, nullptr);
                  EXPECT_TRUE(screen->Title().IsLoaded());
                  before = screen->Title().FrameCounter();
                  // The outline just outside the button, its corners cut.
                  const Rect first = menu->FindChild(MainMenuNewGame)->AbsoluteRect();
                  EXPECT_EQ(h.Pixel(first.x + 1, first.y - 1), MenuButton::OutlineColour);
                  EXPECT_EQ(h.Pixel(first.x - 1, first.y + 1), MenuButton::OutlineColour);
                  EXPECT_NE(h.Pixel(first.x - 1, first.y - 1), MenuButton::OutlineColour);
                  h.DumpPng("MainMenu-menu");
              }),
        Check(Showing<MainMenuDialog>(this),
              [&] {
                  // The title went on animating under the menu, a frame per painted frame.
                  auto* screen = dynamic_cast<MainMenuScreen*>(TheGame.CurrentGameView());
                  EXPECT_GE(screen->Title().FrameCounter(), before + 2);
              }),
        Choose(MainMenuQuit),
    }));
    EXPECT_TRUE(TheApplication.QuitRequested());
    EXPECT_FALSE(h.Dispatcher().HasModal());
}

TEST_F(MainMenuTest, StartNewGameOnTheDuelShowsItsMap)
{
    ASSERT_TRUE(Play({
        Choose(MainMenuNewGame),
        ChooseMap(u"Duel"),
        TapOkOf([this] { return Top<ScenarioSelectDialog>(); }),
        Check(Showing<ScenarioSettingsDialog>(this),
              [&] {
                  EXPECT_FALSE(Top<ScenarioSettingsDialog>()->SavedGame());
                  h.DumpPng("MainMenu-settings");
              }),
        SettingsOk(),
        // One human against the computer: no turn notice, the map at once.
        Check([this] { return ShowsMap(); }, [] {}),
    }));
    EXPECT_TRUE(ShowsMap());
    EXPECT_EQ(TheGame.GetWorld().name, String(u"Duel"));
    EXPECT_FALSE(TheApplication.QuitRequested());
    EXPECT_EQ(TheGame.ViewAt(GameViewIndex::MainMenu), nullptr) << "the menu screen went with its loop";
}

TEST_F(MainMenuTest, CancelInTheSettingsReturnsToTheMenuNotToTheMapList)
{
    ASSERT_TRUE(Play({
        Choose(MainMenuNewGame),
        ChooseMap(u"Duel"),
        TapOkOf([this] { return Top<ScenarioSelectDialog>(); }),
        Step{Showing<ScenarioSettingsDialog>(this),
             [this] { PostTapChild(*Top<ScenarioSettingsDialog>(), DialogCancel); }},
        Check(Showing<MainMenuDialog>(this), [this] { EXPECT_EQ(h.Dispatcher().ModalCount(), 1u); }),
        Choose(MainMenuQuit),
    }));
    EXPECT_EQ(TheGame.CurrentView(), GameViewIndex::MainMenu);
}

TEST_F(MainMenuTest, LoadSavedGameRunsTheSlotsGame)
{
    // A saved slot: the Duel started and saved into slot 2, then ended for the menu.
    ASSERT_TRUE(Start(u"duel.zvm"));
    ASSERT_TRUE(SaveGame(TheGame.GetWorld(), SaveFolder, SaveSlotPath(SaveFolder, 1)));
    TheGame.EndGame(true);
    auto load = [this] { return Top<SaveLoadDialog>(); };
    ASSERT_TRUE(Play({
        Choose(MainMenuLoadGame),
        Step{load,
             [&] {
                 EXPECT_FALSE(load()->SaveMode());
                 const Rect list = load()->FindChild(SaveLoadDialog::ListId)->AbsoluteRect();
                 h.PostTap(list.x + 40, list.y + 15 + 7);
             }},
        Check(load,
              [&] {
                  ASSERT_NE(load()->SelectedSlot(), nullptr);
                  h.DumpPng("MainMenu-load");
              }),
        TapOkOf(load),
        Check(Showing<ScenarioSettingsDialog>(this), [&] { EXPECT_TRUE(Top<ScenarioSettingsDialog>()->SavedGame()); }),
        SettingsOk(),
        Check([this] { return ShowsMap(); }, [] {}),
    }));
    EXPECT_EQ(TheGame.GetWorld().name, String(u"Duel"));
    EXPECT_EQ(TheGame.GetWorld().Day(), 1);
}

TEST_F(MainMenuTest, ARefusedSaveShowsAFailureAndTheMenuComesBack)
{
    // A slot whose header reads but whose body is cut short.
    ASSERT_TRUE(Start(u"duel.zvm"));
    ASSERT_TRUE(SaveGame(TheGame.GetWorld(), SaveFolder, SaveSlotPath(SaveFolder, 0)));
    TheGame.EndGame(true);
    const std::string host = (folders.Scratch() / "Save" / "save01.zvs").string();
    std::filesystem::resize_file(host, std::filesystem::file_size(host) - 200);
    auto load = [this] { return Top<SaveLoadDialog>(); };
    ASSERT_TRUE(Play({
        Choose(MainMenuLoadGame),
        Step{load,
             [&] {
                 const Rect list = load()->FindChild(SaveLoadDialog::ListId)->AbsoluteRect();
                 h.PostTap(list.x + 40, list.y + 7);
             }},
        Check(load, [&] { ASSERT_NE(load()->SelectedSlot(), nullptr) << "the header still reads"; }),
        TapOkOf(load),
        SettingsOk(),
        Check(Showing<MessageDialog>(this),
              [&] {
                  EXPECT_EQ(Top<MessageDialog>()->Title(), String(u"Failure"));
                  h.DumpPng("MainMenu-failure");
                  h.PostTap(160, 120);
              }),
        Check(Showing<MainMenuDialog>(this), [] { EXPECT_EQ(TheGame.CurrentView(), GameViewIndex::MainMenu); }),
        Choose(MainMenuQuit),
    }));
}

TEST_F(MainMenuTest, HallOfFameWithoutAFileShowsTenEmptyRows)
{
    ASSERT_TRUE(Play({
        Choose(MainMenuHallOfFame),
        Check(Showing<HallOfFameDialog>(this),
              [&] {
                  EXPECT_TRUE(Top<HallOfFameDialog>()->Table().Entries().empty());
                  EXPECT_EQ(Top<HallOfFameDialog>()->Highlight(), -1);
                  h.DumpPng("MainMenu-hall-of-fame");
              }),
        TapOkOf([this] { return Top<HallOfFameDialog>(); }),
        Choose(MainMenuQuit),
    }));
}

TEST_F(MainMenuTest, CreditsRollAndATapOrTheirEndBringsTheMenuBack)
{
    MainMenuScreen* screen = nullptr;
    uint32_t rolled = 0;
    const size_t lines = TheGame.Database().strings.size();
    ASSERT_GT(lines, 0u);
    ASSERT_TRUE(Play(
        {
            Choose(MainMenuCredits),
            Check([&] { return ++rolled > 100; },
                  [&] {
                      screen = dynamic_cast<MainMenuScreen*>(TheGame.CurrentGameView());
                      ASSERT_NE(screen, nullptr);
                      EXPECT_FALSE(h.Dispatcher().HasModal()) << "the credits close the menu";
                      EXPECT_TRUE(screen->Title().CreditsRunning());
                      h.DumpPng("MainMenu-credits");
                      // A tap brings the menu back at once.
                      h.PostTap(160, 120);
                      rolled = 0;
                  }),
            Check([&] { return ++rolled >= 1; }, [] {}),
            Check([&] { return rolled <= 6 && Top<MainMenuDialog>() != nullptr; },
                  [&] { EXPECT_FALSE(screen->Title().CreditsRunning()); }),
            // By itself after the last line.
            Choose(MainMenuCredits),
            Check(Showing<MainMenuDialog>(this), [&] { EXPECT_FALSE(screen->Title().CreditsRunning()); }),
            Choose(MainMenuQuit),
        },
        static_cast<uint32_t>((lines + 10) * 14 + 400)));
}

TEST_F(MainMenuTest, QuitEndsTheProgram)
{
    ASSERT_TRUE(Play({Choose(MainMenuQuit)}));
    EXPECT_TRUE(TheApplication.QuitRequested());
    EXPECT_FALSE(h.Dispatcher().HasModal());
}

TEST_F(MainMenuTest, AQuitMessageEndsTheMenuInsteadOfReopeningIt)
{
    ASSERT_TRUE(Play({Check(Showing<MainMenuDialog>(this), [] { device::PostQuitMessage(0); })}));
    EXPECT_TRUE(TheApplication.QuitRequested());
    EXPECT_FALSE(h.Dispatcher().HasModal()) << "no menu reopened";
}

TEST_F(MainMenuTest, AQuitMessageInADialogOfTheMenuEndsTheMenuToo)
{
    ASSERT_TRUE(Play({
        Choose(MainMenuHallOfFame),
        Check(Showing<HallOfFameDialog>(this), [] { device::PostQuitMessage(0); }),
    }));
    EXPECT_TRUE(TheApplication.QuitRequested());
    EXPECT_FALSE(h.Dispatcher().HasModal());
}

TEST_F(MainMenuTest, AWonGameEntersTheTableHighlightedThenTheMenu)
{
    int32_t highlight = -2;
    ASSERT_TRUE(Play({
        Choose(MainMenuNewGame),
        ChooseMap(u"Duel"),
        TapOkOf([this] { return Top<ScenarioSelectDialog>(); }),
        SettingsOk(),
        // On the map: the model's victory, its message, then the table with the new entry.
        Check([this] { return ShowsMap(); }, [] { TheGame.OnVictory(); }),
        Check(Showing<MessageDialog>(this), [this] { h.PostTap(160, 120); }),
        Check(Showing<HallOfFameDialog>(this),
              [&] {
                  highlight = Top<HallOfFameDialog>()->Highlight();
                  h.DumpPng("MainMenu-victory-table");
                  PostTapChild(*Top<HallOfFameDialog>(), DialogOk);
              }),
        Check(Showing<MainMenuDialog>(this), [] { EXPECT_EQ(TheGame.CurrentView(), GameViewIndex::MainMenu); }),
        Choose(MainMenuQuit),
    }));
    EXPECT_EQ(highlight, 0);
    HighScoreTable saved;
    ASSERT_TRUE(saved.Load(ProgramFolder + u"ZorVane.hsc"));
    ASSERT_EQ(saved.Entries().size(), 1u);
    EXPECT_EQ(saved.Entries()[0].landName, String(u"Duel"));
}

TEST_F(MainMenuTest, AWonGameOnAMapWithALongNameKeepsItsEntryBetweenTheOthers)
{
    // A map's name may run to the header's limit; the entry keeps the first units the table holds.
    HighScoreTable before;
    HighScoreEntry best;
    best.landName = String(u"Best");
    best.score = 0x7FFFFFFF;
    HighScoreEntry worst;
    worst.landName = String(u"Worst");
    worst.score = -1;
    before.Insert(best);
    before.Insert(worst);
    ASSERT_TRUE(before.Save(ProgramFolder + u"ZorVane.hsc"));
    String longName;
    for (uint32_t i = 0; i < ScenarioInfo::MaxTextLength; ++i)
        longName.Append(String(i % 2 == 0 ? u"L" : u"n"));
    int32_t highlight = -2;
    ASSERT_TRUE(Play({
        Choose(MainMenuNewGame),
        ChooseMap(u"Duel"),
        TapOkOf([this] { return Top<ScenarioSelectDialog>(); }),
        SettingsOk(),
        Check([this] { return ShowsMap(); },
              [&] {
                  TheGame.GetWorld().name = longName;
                  TheGame.OnVictory();
              }),
        Check(Showing<MessageDialog>(this), [this] { h.PostTap(160, 120); }),
        Check(Showing<HallOfFameDialog>(this),
              [&] {
                  highlight = Top<HallOfFameDialog>()->Highlight();
                  PostTapChild(*Top<HallOfFameDialog>(), DialogOk);
              }),
        Check(Showing<MainMenuDialog>(this), [] {}),
        Choose(MainMenuQuit),
    }));
    EXPECT_EQ(highlight, 1);
    HighScoreTable saved;
    ASSERT_TRUE(saved.Load(ProgramFolder + u"ZorVane.hsc"));
    ASSERT_EQ(saved.Entries().size(), 3u);
    EXPECT_EQ(saved.Entries()[0].landName, String(u"Best"));
    EXPECT_EQ(saved.Entries()[1].landName, longName.Left(HighScoreEntry::MaxLandNameLength));
    EXPECT_EQ(saved.Entries()[2].landName, String(u"Worst"));
}

// On every sample map the race a slot's button shows in the scenario settings, whether the map sets it or
// the player picks it, is the race of every castle the kingdom starts with and of every hero it leads.
TEST_F(MainMenuTest, TheRaceIconAKingdomIsShownIsTheRaceOfTheCastlesItGets)
{
    struct Row {
        const char16_t* map;
        const char16_t* file;
        std::vector<int32_t> picks;  // for the open races, in slot order
    };
    // Races picked on the maps that leave one open, the knight's (race 0) among them.
    const Row rows[] = {
        {u"Twin Rivers", u"twinrivers.zvm", {4}}, {u"Twin Rivers", u"twinrivers.zvm", {0}},
        {u"Duel", u"duel.zvm", {3, 2}},           {u"Duel", u"duel.zvm", {5, 0}},
        {u"Duel", u"duel.zvm", {1, 4}},           {u"Three Crowns", u"threecrowns.zvm", {}},
        {u"Endless Plains", u"endless.zvm", {}},
    };
    for (const Row& row : rows) {
        const std::string name = String(row.map).ToUtf8();
        SCOPED_TRACE(name);
        ScenarioInfo header;
        ASSERT_TRUE(ReadScenarioFile(MapsFolder + row.file, header));
        std::vector<Step> steps = {
            Choose(MainMenuNewGame),
            ChooseMap(row.map),
            TapOkOf([this] { return Top<ScenarioSelectDialog>(); }),
        };
        // An open race starts at the random one: one tap gives race 0, two race 1 and so on; each tap
        // waits its three frames, so none arrives as a double click.
        std::vector<size_t> openSlots;
        steps.push_back(Check(Showing<ScenarioSettingsDialog>(this), [&] {
            const std::vector<PlayerRaceButton*>& buttons = Top<ScenarioSettingsDialog>()->RaceButtons();
            for (size_t i = 0; i < buttons.size(); ++i)
                if (!buttons[i]->Fixed())
                    openSlots.push_back(i);
        }));
        for (size_t open = 0; open < row.picks.size(); ++open)
            for (int32_t tap = 0; tap <= row.picks[open]; ++tap)
                steps.push_back(Check(Showing<ScenarioSettingsDialog>(this), [this, &openSlots, open] {
                    ASSERT_LT(open, openSlots.size());
                    const Point p = Centre(*Top<ScenarioSettingsDialog>()->RaceButtons()[openSlots[open]]);
                    h.PostTap(p.x, p.y);
                }));
        std::vector<int32_t> shown;
        std::vector<int32_t> colours;
        steps.push_back(Check(Showing<ScenarioSettingsDialog>(this), [&] {
            ScenarioSettingsDialog& settings = *Top<ScenarioSettingsDialog>();
            for (const PlayerRaceButton* button : settings.RaceButtons())
                shown.push_back(button->Race());
            const Point p = Centre(*settings.OkButton());
            h.PostTap(p.x, p.y);
        }));
        // At one table the first player's turn is announced first.
        steps.push_back(Check([this] { return ShowsMap() || Top<SpriteMessageDialog>() != nullptr; },
                              [this] {
                                  if (Top<SpriteMessageDialog>() != nullptr)
                                      h.PostTap(160, 120);
                              }));
        steps.push_back(Check([this] { return ShowsMap(); }, [] {}));
        ASSERT_TRUE(Play(steps, 6000));
        EXPECT_EQ(openSlots.size(), row.picks.size());
        for (size_t open = 0; open < openSlots.size() && open < row.picks.size(); ++open)
            EXPECT_EQ(shown[openSlots[open]], row.picks[open]) << "slot " << openSlots[open];
        const World& world = TheGame.GetWorld();
        ASSERT_EQ(static_cast<size_t>(world.PlayerCount()), shown.size());
        ASSERT_EQ(header.slots.size(), shown.size());
        for (size_t i = 0; i < shown.size(); ++i) {
            SCOPED_TRACE(i);
            const Player* kingdom = world.FindPlayer(header.slots[i].colour);
            ASSERT_NE(kingdom, nullptr);
            const Player& player = *kingdom;
            EXPECT_LT(shown[i], PlayerSlot::RandomRace) << "every race is set or picked";
            EXPECT_EQ(player.Faction() - 1, shown[i]);
            ASSERT_EQ(player.CastleCount(), 1);
            EXPECT_EQ(player.CastleAt(0)->Race(), shown[i]);
            ASSERT_GE(player.HeroCount(), 1);
            for (int h = 0; h < player.HeroCount(); ++h)
                EXPECT_EQ(player.HeroAt(h)->GetType(), shown[i]) << "hero " << h;
        }
        TheGame.EndGame(true);
    }
}

}  // namespace
