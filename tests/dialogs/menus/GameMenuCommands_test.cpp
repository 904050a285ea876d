// The adventure menu's system commands on the duel map, through the real frame loop: saving into a slot
// (and a save whose write fails), leaving for the main menu, returning, and the quit's session save (and
// one that cannot be written), which the next start resumes.
#include "game/model/program/HeadlessServices.h"
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "device/FileSystem.h"
#include "game/ai/AiPlayer.h"
#include "game/dialogs/menus/GameMenuCommands.h"
#include "game/dialogs/menus/GameMenuDialog.h"
#include "game/model/files/SaveGame.h"
#include "game/model/heroes/Player.h"
#include "game/model/program/Game.h"
#include "game/model/program/Globals.h"
#include "game/model/world/ScenarioInfo.h"
#include "game/model/world/World.h"
#include "game/screens/ScreenFactory.h"
#include "game/screens/adventure/AdventureScreen.h"
#include "tests/device/SaveWriterGate.h"
#include "tests/support/DialogTestKit.h"
#include "tests/support/SampleGameFolders.h"
#include "vuvoz/ui/Application.h"
#include "vuvoz/ui/MessageDialog.h"
#include "vuvoz/ui/ViewDispatcher.h"

namespace {

// The frame takes 16 pixels on each side, so the client area starts 16 in and is 32 smaller both
// ways. The taps below are measured from it, not from the outer rect.
Rect ClientOf(const View& dialog)
{
    const Rect r = dialog.AbsoluteRect();
    return Rect{r.x + 16, r.y + 16, r.w - 32, r.h - 32};
}

// Takes the place of the model's message boxes, so that a message does not wait for a tap. Each
// one is kept as "title|text" in order of arrival, which lets a test match the title alone by its
// prefix.
class RecordedMessages : public NullModelDialogs {
public:
    void ShowMessage(int32_t, const String& title, const String& text) override
    {
        messages.push_back(title.ToUtf8() + "|" + text.ToUtf8());
    }
    std::vector<std::string> messages;
};

// A file that cannot be opened reads as an empty vector, so a test comparing two reads must first
// check that one of them is not empty.
std::vector<char> FileBytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Commands that ask something run a modal dialog and return when it has closed. The answer
// therefore has to be queued with h.After before the command is called; queued afterwards, it
// would come too late.
class MenuCommands : public DialogFixture {
protected:
    MenuCommands()
    {
        game.SetViewFactory(&screens);
        InstallComputerPlayers();
    }
    // The services and the write failure are shared by the whole process, so they are put back for
    // the next test. The dialogs pointer is cleared because it points to a member that dies with
    // this fixture.
    ~MenuCommands() override
    {
        device::FileSystem::FailNthWrite(0);
        Services().dialogs = nullptr;
        Services().computers = saved.computers;
        Services().computerHooks = saved.computerHooks;
        game.DestroyViews();
        game.GetWorld().Clear();
    }

    // Stops at the first step that fails, and callers must assert the result. The recorder goes in
    // after the load and two frames, so messages raised while loading are not counted.
    bool StartDuel()
    {
        if (!game.Init(String(u"")))
            return false;
        ScenarioInfo info;
        const String path = MapsFolder + String(u"duel.zvm");
        if (!ReadScenarioFile(path, info))
            return false;
        info.filePath = path;
        ScenarioInfo::NormalizePlayers(info);
        if (!game.LoadGame(info, true))
            return false;
        h.Step(2);
        Services().dialogs = &recorded;
        return game.Adventure() != nullptr;
    }
    // The cast is unchecked and needs a started duel: StartDuel returns true only when the
    // adventure screen exists.
    AdventureScreen& Adventure() { return *static_cast<AdventureScreen*>(game.Adventure()); }
    std::filesystem::path SaveFile(const char* name) { return folders.Scratch() / "Save" / name; }

    // Answers the question on top with Yes.
    void AnswerYes()
    {
        // ASSERT leaves this helper, not the test: with another dialog on top no tap is posted.
        View* question = h.Dispatcher().TopModal();
        ASSERT_NE(dynamic_cast<QuestionDialog*>(question), nullptr);
        const Rect yes = question->FindChild(DialogYes)->AbsoluteRect();
        h.PostTap(yes.x + yes.w / 2, yes.y + yes.h / 2);
    }
    // Saves into the first slot through the slot dialog (answering the overwrite question when asked).
    void SaveIntoFirstSlot(bool used)
    {
        // The script is queued first because the command below stays in the slot dialog until the
        // script ends it.
        h.After(3, [this, used] {
            View* slots = h.Dispatcher().TopModal();
            ASSERT_NE(slots, nullptr);
            const Rect c = ClientOf(*slots);
            // 29 pixels below the client's top falls in the first slot's row.
            h.Tap(c.x + 20, c.y + 22 + 7);
            // Queued before the tap that brings the question up, so the answer is already waiting
            // when it opens.
            if (used)
                h.After(3, [this] { AnswerYes(); });
            Snapshot("-slots");
            h.PostTap(c.x + c.w / 2 - 65 + 30, c.y + c.h - 10);
        });
        commands.RunSystemCommand(GameMenuSave);
    }

    // Copied before the constructor's body installs the computer players, so it holds the services
    // as they were before that.
    ModelServices saved = Services();
    SampleGameFolders folders{"zv-dialogs-menu-commands"};
    ScreenFactory screens;
    Game game;
    GameMenuCommands commands{h.Dispatcher(), game};
    RecordedMessages recorded;
};

TEST_F(MenuCommands, SaveWritesTheChosenSlotAndSaysSo)
{
    ASSERT_TRUE(StartDuel());
    // Starting the duel may already have left lines, so the test counts from here.
    const size_t before = Adventure().MessageCount();
    SaveIntoFirstSlot(false);
    // The line waits for the disk; the save is collected as the next frames would collect it.
    EXPECT_TRUE(FinishSaves());
    EXPECT_TRUE(std::filesystem::exists(SaveFile("save01.zvs")));
    ASSERT_EQ(Adventure().MessageCount(), before + 1);
    EXPECT_EQ(Adventure().MessageAt(Adventure().MessageCount() - 1).ToUtf8(), "#F4B4Game saved...");
    EXPECT_TRUE(recorded.messages.empty());
}

// The menu's save waits for no disk: with the writer held at the file's flush the command has returned,
// the slot is not there and nothing is said yet; once the writer goes on, the frame that collects the save
// says "Game saved...".
TEST_F(MenuCommands, TheSaveReturnsBeforeTheDiskAndSaysSoOnceWritten)
{
    ASSERT_TRUE(StartDuel());
    const size_t before = Adventure().MessageCount();
    {
        // The gate lasts for this block only. FinishSaves waits for the writer, so it has to come
        // after the brace that lets the writer go on.
        SaveWriterGate gate(1);
        SaveIntoFirstSlot(false);
        gate.WaitUntilHeld();
        EXPECT_FALSE(std::filesystem::exists(SaveFile("save01.zvs")));
        EXPECT_EQ(Adventure().MessageCount(), before);
        // True here means that no save has failed, not that one is done: the writer is still held.
        EXPECT_TRUE(ReportFinishedSaves());
        EXPECT_EQ(Adventure().MessageCount(), before) << "said before it was written";
    }
    EXPECT_TRUE(FinishSaves());
    EXPECT_TRUE(std::filesystem::exists(SaveFile("save01.zvs")));
    ASSERT_EQ(Adventure().MessageCount(), before + 1);
    EXPECT_EQ(Adventure().MessageAt(before).ToUtf8(), "#F4B4Game saved...");
    // With nothing left to collect this is still true and adds no second line.
    EXPECT_TRUE(FinishSaves());
    EXPECT_EQ(Adventure().MessageCount(), before + 1) << "said once";
}

TEST_F(MenuCommands, ASaveWhoseWriteFailsKeepsTheOldSlotAndSaysNothingSaved)
{
    ASSERT_TRUE(StartDuel());
    SaveIntoFirstSlot(false);
    ASSERT_TRUE(FinishSaves());
    const std::vector<char> old = FileBytes(SaveFile("save01.zvs"));
    ASSERT_FALSE(old.empty());
    const size_t before = Adventure().MessageCount();
    // Makes the new save differ from the old one; with the same day, equal bytes would not show
    // that the old file was kept.
    game.GetWorld().SetDay(5);
    // Armed after the first save has been collected, so the failure falls on the second.
    device::FileSystem::FailNthWrite(1);
    SaveIntoFirstSlot(true);
    EXPECT_FALSE(FinishSaves());
    EXPECT_EQ(FileBytes(SaveFile("save01.zvs")), old);
    EXPECT_EQ(Adventure().MessageCount(), before);
    ASSERT_FALSE(recorded.messages.empty());
    // rfind from position 0 matches at the start only: the title is checked and the text is left
    // open.
    EXPECT_EQ(recorded.messages.back().rfind("Failure|", 0), 0u);
}

TEST_F(MenuCommands, ExitAsksAndEndsTheGameOnTheNextTickAndReturnDoesNothing)
{
    ASSERT_TRUE(StartDuel());
    // No answer is queued, so this command must return without opening a question.
    commands.RunSystemCommand(GameMenuReturnToGame);
    EXPECT_FALSE(game.EndGamePending());
    h.After(3, [this] {
        Snapshot("-question");
        AnswerYes();
    });
    commands.RunSystemCommand(GameMenuExitToMainMenu);
    EXPECT_TRUE(game.EndGamePending());
}

TEST_F(MenuCommands, QuitSavesTheSessionWhichTheNextStartResumes)
{
    ASSERT_TRUE(StartDuel());
    // The day serves as the mark by which the resumed session is recognised below.
    game.GetWorld().SetDay(3);
    h.After(3, [this] { AnswerYes(); });
    commands.RunSystemCommand(GameMenuQuit);
    EXPECT_TRUE(TheApplication.QuitRequested());
    EXPECT_TRUE(std::filesystem::exists(SaveFile("lastses.zvs")));
    EXPECT_FALSE(std::filesystem::exists(SaveFile("lastses.tmp")));
    EXPECT_TRUE(recorded.messages.empty());
    // The next start resumes it and deletes the file.
    game.DestroyViews();
    // The fixture's destructor repeats these two calls on the same game, so both must stand being
    // called twice.
    game.GetWorld().Clear();
    Game next;
    next.SetViewFactory(&screens);
    // No LoadGame follows: day 3 has to come from Init reading the session file.
    ASSERT_TRUE(next.Init(String(u"")));
    EXPECT_EQ(next.GetWorld().Day(), 3);
    EXPECT_FALSE(std::filesystem::exists(SaveFile("lastses.zvs")));
    // The fixture cleans up its own game only, so this one is cleared by hand.
    next.DestroyViews();
    next.GetWorld().Clear();
}

TEST_F(MenuCommands, AQuitSaveThatCannotBeWrittenSaysSoAndStillQuits)
{
    ASSERT_TRUE(StartDuel());
    device::FileSystem::FailNthWrite(1);
    h.After(3, [this] { AnswerYes(); });
    commands.RunSystemCommand(GameMenuQuit);
    // The failed save does not hold the quit back; it costs the session and shows one message.
    EXPECT_TRUE(TheApplication.QuitRequested());
    EXPECT_FALSE(std::filesystem::exists(SaveFile("lastses.zvs")));
    EXPECT_FALSE(std::filesystem::exists(SaveFile("lastses.tmp")));
    ASSERT_EQ(recorded.messages.size(), 1u);
    EXPECT_EQ(recorded.messages[0], "Failure|Unable to save game!");
}

}  // namespace
