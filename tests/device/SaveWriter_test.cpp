// The save's last stage on the writer: the flush and the move finish after the call returns, in order, one
// at a time; a failure is answered once; a kill at any moment leaves the old slot or the whole new one.

#include "device/FileSystem.h"
#include "device/SaveWriter.h"
#include "tests/device/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = device::FileSystem;

namespace {

class SaveWriterTest : public ScratchFolderTest {
protected:
    void TearDown() override
    {
        fs::WaitForSaveWriter();
        fs::SetStorageDelay(0);
        ScratchFolderTest::TearDown();
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(Host(name)); }
};

}  // namespace

TEST_F(SaveWriterTest, TheReplaceFinishesAfterTheCallReturns)
{
    Put("save08.zvs", "old game");
    Put("tempsave.tmp", "new game");
    // Three steps of 150 ms each on the writer: the caller is back long before the slot changes.
    fs::SetStorageDelay(150);
    fs::ReplaceFileInBackground(Game("tempsave.tmp"), Game("save08.zvs"));
    EXPECT_TRUE(fs::SaveWriterBusy());
    EXPECT_FALSE(fs::SaveWriterIdle());
    EXPECT_EQ(Get("save08.zvs"), "old game");
    EXPECT_EQ(Get("tempsave.tmp"), "new game");

    const fs::SaveWriterResult result = fs::WaitForSaveWriter();
    EXPECT_TRUE(result.ok);
    EXPECT_FALSE(fs::SaveWriterBusy());
    EXPECT_TRUE(fs::SaveWriterIdle());
    EXPECT_EQ(Get("save08.zvs"), "new game");
    EXPECT_FALSE(Exists("tempsave.tmp"));
}

TEST_F(SaveWriterTest, AFailedReplaceIsAnsweredOnceAndRemovesTheTemporary)
{
    Put("tempsave.tmp", "new game");
    std::filesystem::create_directory(Host("save08.zvs"));  // nothing can be moved over a folder
    fs::ReplaceFileInBackground(Game("tempsave.tmp"), Game("save08.zvs"));
    fs::SetLastError(0);
    const fs::SaveWriterResult result = fs::WaitForSaveWriter();
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, static_cast<uint32_t>(EISDIR));
    EXPECT_EQ(fs::LastError(), static_cast<uint32_t>(EISDIR)) << "the failure reaches the waiting thread";
    EXPECT_FALSE(Exists("tempsave.tmp"));
    EXPECT_TRUE(std::filesystem::is_directory(Host("save08.zvs")));
    EXPECT_TRUE(fs::WaitForSaveWriter().ok) << "answered once";

    // A missing temporary file: the error is the host's.
    fs::ReplaceFileInBackground(Game("gone.tmp"), Game("save01.zvs"));
    const fs::SaveWriterResult missing = fs::WaitForSaveWriter();
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.error, static_cast<uint32_t>(ENOENT));
    EXPECT_FALSE(Exists("save01.zvs"));
}

TEST_F(SaveWriterTest, TheNextReplaceWaitsForTheOneRunning)
{
    Put("first.tmp", "first");
    Put("second.tmp", "second");
    fs::SetStorageDelay(50);
    fs::ReplaceFileInBackground(Game("first.tmp"), Game("save08.zvs"));
    fs::ReplaceFileInBackground(Game("second.tmp"), Game("save08.zvs"));
    // The first has reached its slot before the second started.
    EXPECT_FALSE(Exists("first.tmp"));
    EXPECT_TRUE(fs::WaitForSaveWriter().ok);
    EXPECT_EQ(Get("save08.zvs"), "second");
    EXPECT_FALSE(Exists("second.tmp"));
}

// A child starts the replace on a slow disk and is killed after a while, from before the flush to after the
// folder's flush: the slot is always the old game or the whole new one, and a temporary file left behind
// holds the whole new game.
TEST_F(SaveWriterTest, AKillAtAnyMomentLeavesTheOldOrTheNewSlotWhole)
{
    const std::string oldGame(5000, 'o');
    const std::string newGame(7000, 'n');
    bool sawOld = false;
    bool sawNew = false;
    for (int killAfter : {0, 10, 30, 50, 70, 90, 110, 200}) {
        SCOPED_TRACE(killAfter);
        Put("save08.zvs", oldGame);
        Put("tempsave.tmp", newGame);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            fs::SetStorageDelay(20);
            fs::ReplaceFileInBackground(Game("tempsave.tmp"), Game("save08.zvs"));
            fs::WaitForSaveWriter();
            for (;;)
                pause();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(killAfter));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        const std::string slot = Get("save08.zvs");
        EXPECT_TRUE(slot == oldGame || slot == newGame) << slot.size() << " bytes";
        if (Exists("tempsave.tmp")) {
            EXPECT_EQ(slot, oldGame);
            EXPECT_EQ(Get("tempsave.tmp"), newGame);
        }
        sawOld = sawOld || slot == oldGame;
        sawNew = sawNew || slot == newGame;
        std::filesystem::remove(Host("tempsave.tmp"));
    }
    EXPECT_TRUE(sawOld) << "an early kill keeps the old slot";
    EXPECT_TRUE(sawNew) << "a late kill finds the new one";
}
