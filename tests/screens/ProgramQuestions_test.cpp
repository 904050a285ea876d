// The questions of play as the program itself asks them: the Duel started over the sample data with the
// settings a new player has (no ZorVane.cfg), the model's services those the program installs, and every
// answer given by a tap on the question's own button.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/model/heroes/Hero.h"
#include "game/model/heroes/Player.h"
#include "game/model/program/Settings.h"
#include "game/model/world/World.h"
#include "tests/screens/SampleGameKit.h"
#include "vuvoz/MessageDialog.h"

namespace {

// The adventure map's end-turn button.
constexpr Point EndTurnAt{308, 230};

class ProgramQuestions : public SampleGame {
protected:
    void SetUp() override
    {
        SampleGame::SetUp();
        InstallDialogs();
        ASSERT_FALSE(std::filesystem::exists(folders.Scratch() / "ZorVane.cfg"));
        ASSERT_NE(TheSettings.Get(SettingShowHeroReminder), 0) << "the reminder is on by default";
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

TEST_F(ProgramQuestions, EndTurnWithTravelPointsLeftAsksAndNoKeepsTheTurn)
{
    ASSERT_GT(red->HeroAt(0)->TravelPoints(), 27);
    ThenAnswer(DialogNo);
    h.Tap(EndTurnAt.x, EndTurnAt.y);
    ASSERT_TRUE(h.StepUntil([&] { return Answered() && !h.Dispatcher().HasModal(); }));
    EXPECT_EQ(asked, "Are you sure you want to end your turn?");
    EXPECT_EQ(TheGame.GetWorld().CurrentPlayer(), red);
    EXPECT_FALSE(std::filesystem::exists(SaveFile("save08.zvs")));

    // Yes ends it: the autosave is written and the computer plays its turn, after which red's comes back.
    ThenAnswer(DialogYes);
    const int32_t day = TheGame.GetWorld().Day();
    h.Tap(EndTurnAt.x, EndTurnAt.y);
    ASSERT_TRUE(h.StepUntil([&] { return Answered() && HumansMap() && TheGame.GetWorld().Day() > day; }, 600));
    EXPECT_TRUE(std::filesystem::exists(SaveFile("save08.zvs")));
}

}  // namespace
