// The game as the program itself puts it together (InstallProgramParts, as the entry calls it) over the
// sample data, with the settings a new player has (no ZorVane.cfg):
// - once the Duel is started, every service the model calls and every seam of the Game is the program's
//   own, none of them empty or a headless stand-in;
// - the questions of play are asked by the program's own dialogs and answered by taps on their buttons.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "game/ProgramParts.h"
#include "game/combat/drivers/CombatResultPresenter.h"
#include "game/dialogs/info/MapPicturePainter.h"
#include "game/dialogs/menus/AdventureMenuCommands.h"
#include "game/model/files/SaveGame.h"
#include "game/model/heroes/Hero.h"
#include "game/model/heroes/Player.h"
#include "game/model/program/HeadlessServices.h"
#include "game/model/program/Settings.h"
#include "game/model/world/World.h"
#include "tests/screens/SampleGameKit.h"
#include "vuvoz/ui/FramedDialogLook.h"
#include "vuvoz/ui/MessageDialog.h"

namespace {

// The adventure map's end-turn button.
constexpr Point EndTurnButtonAt{308, 230};

class ProgramServices : public SampleGame {
protected:
    ~ProgramServices() override
    {
        // The program's parts are the process's own from now on; the next test in this process starts
        // without those the fixture does not put back itself.
        SetAdventureMenuCommands(nullptr);
        InstalledMapPicturePainter() = nullptr;
        TheGame.SetHallOfFame(nullptr);
        SetFramedDialogLook(nullptr);
    }
    void SetUp() override
    {
        SampleGame::SetUp();
        InstallProgramParts();
        ASSERT_FALSE(std::filesystem::exists(folders.Scratch() / "ZorVane.cfg"));
        ASSERT_NE(TheSettings.Get(SettingShowHeroReminder), 0) << "the reminder is on by default";
        ASSERT_EQ(TheSettings.Get(SettingQuickCombat), 0) << "quick combat is off by default";
        ASSERT_NE(StartOnTheHumansMap(u"duel.zvm"), nullptr);
        red = TheGame.GetWorld().ActiveHuman();
        ASSERT_NE(red, nullptr);
        ASSERT_GT(red->HeroCount(), 0);
    }
    // Taps the question's button: its result ends the question's loop.
    void ThenAnswer(int32_t button)
    {
        ThenOn<QuestionDialog>([this, button](QuestionDialog& question) {
            asked = question.Text().ToUtf8();
            PostTapOnChild(button);
        });
    }
    Player* red = nullptr;
    std::string asked;
};

TEST_F(ProgramServices, TheStartedGameAnswersEveryServiceWithTheProgramsOwn)
{
    EXPECT_EQ(ServicesLeftHeadless(Services()), std::vector<std::string_view>{});
    EXPECT_NE(TheGame.ViewFactory(), nullptr);
    EXPECT_NE(TheGame.Drivers(), nullptr);
    EXPECT_NE(TheGame.HighScores(), nullptr);
    EXPECT_NE(GetCombatResultPresenter(), nullptr);
    EXPECT_NE(GetAdventureMenuCommands(), nullptr);
    EXPECT_NE(InstalledMapPicturePainter(), nullptr);
    EXPECT_NE(GetFramedDialogLook(), nullptr);
}

// The check itself: an empty slot and a stand-in are both named.
TEST_F(ProgramServices, AServiceLeftEmptyOrHeadlessIsNamed)
{
    NullVisitDialogs headless;
    ModelServices services = Services();
    services.visitDialogs = &headless;
    services.battles = nullptr;
    EXPECT_EQ(ServicesLeftHeadless(services), (std::vector<std::string_view>{"VisitDialogs", "BattleStarter"}));
}

TEST_F(ProgramServices, EndTurnWithTravelPointsLeftAsksAndNoKeepsTheTurn)
{
    ASSERT_GT(red->HeroAt(0)->TravelPoints(), 27);
    ThenAnswer(DialogNo);
    h.Tap(EndTurnButtonAt.x, EndTurnButtonAt.y);
    ASSERT_TRUE(h.StepUntil([&] { return Answered() && !h.Dispatcher().HasModal(); }));
    EXPECT_EQ(asked, "Are you sure you want to end your turn?");
    EXPECT_EQ(TheGame.GetWorld().CurrentPlayer(), red);
    EXPECT_FALSE(std::filesystem::exists(SaveFile("save08.zvs")));

    // Yes ends it: the autosave is written and the computer plays its turn, after which red's comes back.
    ThenAnswer(DialogYes);
    const int32_t day = TheGame.GetWorld().Day();
    h.Tap(EndTurnButtonAt.x, EndTurnButtonAt.y);
    ASSERT_TRUE(h.StepUntil([&] { return Answered() && HumansMap() && TheGame.GetWorld().Day() > day; }, 600));
    EXPECT_TRUE(FinishSaves());
    EXPECT_TRUE(std::filesystem::exists(SaveFile("save08.zvs")));
}

}  // namespace
