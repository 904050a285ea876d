// The save writer: the disk steps of a save finish after the call returns, in order, one save at a time; a
// newer save of a target waiting in the queue takes the older one's place; a failure is answered once; a
// kill at any step leaves the old target or the whole new one. The writer is held between its steps by a
// hook, never by a sleep, so that nothing here depends on how a loaded core orders the threads.

#include "device/FileSystem.h"
#include "device/SaveWriter.h"
#include "tests/device/SaveWriterGate.h"
#include "tests/device/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = device::FileSystem;

namespace {

std::vector<uint8_t> Bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

class SaveWriterTest : public ScratchFolderTest {
protected:
    void TearDown() override
    {
        std::ignore = fs::WaitForSaveWriter();
        fs::SetSaveWriterStepHook({});
        fs::FailNthWrite(0);
        ScratchFolderTest::TearDown();
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(Host(name)); }
};

}  // namespace

TEST_F(SaveWriterTest, TheSaveReachesItsTargetAfterTheCallReturns)
{
    Put("save08.zvs", "old game");
    std::vector<int> steps;
    {
        SaveWriterGate gate(1);
        const fs::SaveTicket ticket = fs::QueueSave(Game("tempsave.tmp"), Game("save08.zvs"), Bytes("new game"));
        gate.WaitUntilHeld();
        // Held before the flush: the temporary is written, the slot untouched.
        EXPECT_EQ(Get("save08.zvs"), "old game");
        EXPECT_EQ(Get("tempsave.tmp"), "new game");
        gate.Open();
        const fs::SaveWriterResult result = fs::WaitForSave(ticket);
        EXPECT_TRUE(result.ok);
        EXPECT_EQ(result.ticket, ticket);
        EXPECT_TRUE(fs::WaitForSave(ticket).ok) << "answered once, then ok";
        steps = gate.Steps();
    }
    EXPECT_EQ(steps, (std::vector<int>{0, 1, 2, 3})) << "write, flush, move, folder flush";
    EXPECT_EQ(Get("save08.zvs"), "new game");
    EXPECT_FALSE(Exists("tempsave.tmp"));
    EXPECT_TRUE(fs::WaitForSaveWriter().empty());
}

// While the writer is held on one save, the next saves are handed over at once: a newer save of a target
// still waiting takes the older one's place (which counts as done), and the other targets keep their turn.
TEST_F(SaveWriterTest, ANewerSaveTakesTheQueuedOnesPlace)
{
    Put("save08.zvs", "oldest");
    SaveWriterGate gate(2);
    const fs::SaveTicket first = fs::QueueSave(Game("tempsave.tmp"), Game("save08.zvs"), Bytes("first"));
    gate.WaitUntilHeld();
    const fs::SaveTicket second = fs::QueueSave(Game("tempsave.tmp"), Game("save08.zvs"), Bytes("second"));
    const fs::SaveTicket other = fs::QueueSave(Game("lastses.tmp"), Game("lastses.zvs"), Bytes("session"));
    const fs::SaveTicket third = fs::QueueSave(Game("tempsave.tmp"), Game("save08.zvs"), Bytes("third"));
    EXPECT_TRUE(fs::WaitForSave(second).ok) << "dropped for the third, without waiting for the writer";
    EXPECT_EQ(Get("save08.zvs"), "oldest");
    gate.Open();
    EXPECT_TRUE(fs::WaitForSave(third).ok);
    EXPECT_EQ(Get("save08.zvs"), "third");
    fs::WaitForSaveTarget(Game("lastses.zvs"));
    EXPECT_EQ(Get("lastses.zvs"), "session");
    EXPECT_TRUE(fs::WaitForSave(first).ok);
    EXPECT_TRUE(fs::WaitForSave(other).ok);
    EXPECT_TRUE(fs::WaitForSaveWriter().empty());
    // Three saves were written, each in its four steps: the second never reached the disk.
    EXPECT_EQ(gate.Steps(), (std::vector<int>{0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3}));
    EXPECT_FALSE(Exists("tempsave.tmp"));
    EXPECT_FALSE(Exists("lastses.tmp"));
}

// Each way a save fails on the writer: the target is as it was, the temporary is gone (unless a folder
// stands at its name), and the failure is answered once, to whoever asks first.
TEST_F(SaveWriterTest, AFailureIsAnsweredOnceAndKeepsTheTarget)
{
    struct Case {
        const char* what;
        const char* folderAt;  // a folder planted at this name, or null
        uint32_t failWrite;  // the n-th write fails, or 0
        bool created;
        int error;  // 0: any error the host names
    };
    const Case cases[] = {
        {"a folder at the slot: the move fails", "save08.zvs", 0, true, EISDIR},
        {"a folder holding a file at the temporary: it cannot be made", "tempsave.tmp", 0, false, 0},
        {"a full disk: the first write fails", nullptr, 1, true, ENOSPC},
        {"a full disk: the second write fails", nullptr, 2, true, ENOSPC},
    };
    const std::string game(100 * 1024, 'n');  // two pieces of writing
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(Host("save08.zvs"));
        std::filesystem::remove_all(Host("tempsave.tmp"));
        if (c.folderAt != nullptr) {
            // Not empty: an empty folder at a temporary's name is cleared away like any other entry.
            std::filesystem::create_directory(Host(c.folderAt));
            std::ofstream(Host(c.folderAt) + "/kept") << "kept";
        } else
            Put("save08.zvs", "old game");
        fs::FailNthWrite(c.failWrite);
        const fs::SaveTicket ticket = fs::QueueSave(Game("tempsave.tmp"), Game("save08.zvs"), Bytes(game));
        const fs::SaveWriterResult result = fs::WaitForSave(ticket);
        fs::FailNthWrite(0);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.created, c.created);
        if (c.error != 0) {
            EXPECT_EQ(result.error, static_cast<uint32_t>(c.error));
        } else {
            EXPECT_NE(result.error, 0u);
        }
        EXPECT_EQ(result.target, Game("save08.zvs"));
        EXPECT_TRUE(fs::WaitForSave(ticket).ok) << "answered once";
        if (c.folderAt == nullptr) {
            EXPECT_EQ(Get("save08.zvs"), "old game");
            EXPECT_FALSE(Exists("tempsave.tmp"));
        } else {
            EXPECT_TRUE(std::filesystem::is_directory(Host(c.folderAt)));
        }
    }

    // Collected without waiting for the save itself: the failure is kept until it is asked for, once.
    std::filesystem::remove_all(Host("tempsave.tmp"));
    std::filesystem::remove_all(Host("save08.zvs"));
    std::filesystem::create_directory(Host("save08.zvs"));
    std::ignore = fs::QueueSave(Game("tempsave.tmp"), Game("save08.zvs"), Bytes("new game"));
    std::ignore = fs::QueueSave(Game("tempsave.tmp"), Game("save01.zvs"), Bytes("other game"));
    fs::WaitForSaveTarget(Game("save01.zvs"));
    const std::vector<fs::SaveWriterResult> failures = fs::TakeSaveWriterFailures();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].target, Game("save08.zvs"));
    EXPECT_EQ(failures[0].error, static_cast<uint32_t>(EISDIR));
    EXPECT_TRUE(fs::TakeSaveWriterFailures().empty());
    EXPECT_TRUE(fs::WaitForSaveWriter().empty());
    EXPECT_EQ(Get("save01.zvs"), "other game");
}

// A child hands a save to the writer and is killed at each of its steps, and once the save is done: the
// slot is always the old game or the whole new one, and a temporary file left behind holds the whole new
// game.
TEST_F(SaveWriterTest, AKillAtAnyMomentLeavesTheOldOrTheNewSlotWhole)
{
    const std::string oldGame(5000, 'o');
    const std::string newGame(70000, 'n');
    struct Case {
        int killAt;  // the step the writer is killed before; 4: once the save is done
        bool newSlot;
        bool temporaryLeft;
    };
    const Case cases[] = {
        {0, false, false},  // before the temporary is made
        {1, false, true},  // before its flush
        {2, false, true},  // before the move
        {3, true, false},  // before the folder's flush
        {4, true, false},  // done
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.killAt);
        Put("save08.zvs", oldGame);
        std::filesystem::remove(Host("tempsave.tmp"));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const int killAt = c.killAt;
            fs::SetSaveWriterStepHook([killAt](int step) {
                if (step == killAt)
                    kill(getpid(), SIGKILL);
            });
            std::ignore = fs::WaitForSave(fs::QueueSave(Game("tempsave.tmp"), Game("save08.zvs"), Bytes(newGame)));
            kill(getpid(), SIGKILL);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(Get("save08.zvs"), c.newSlot ? newGame : oldGame);
        EXPECT_EQ(Exists("tempsave.tmp"), c.temporaryLeft);
        if (c.temporaryLeft) {
            EXPECT_EQ(Get("tempsave.tmp"), newGame);
        }
    }
}

// The room of a written save comes back for the next one: the vector handed back is the one the writer
// wrote, its bytes and size kept. Of a save dropped from the queue while another is written, the bytes are
// let go, so that only the save being written and the queued one hold memory; the larger room is kept.
TEST_F(SaveWriterTest, TheRoomOfAWrittenSaveIsHandedBackForTheNext)
{
    std::ignore = fs::TakeSpareSaveBuffer();
    std::vector<uint8_t> first = Bytes("first game");
    const uint8_t* const firstPlace = first.data();
    EXPECT_TRUE(fs::WaitForSave(fs::QueueSave(Game("tempsave.tmp"), Game("save08.zvs"), std::move(first))).ok);
    std::vector<uint8_t> spare = fs::TakeSpareSaveBuffer();
    EXPECT_EQ(spare.data(), firstPlace);
    EXPECT_EQ(spare, Bytes("first game"));
    EXPECT_TRUE(fs::TakeSpareSaveBuffer().empty()) << "handed back once";

    SaveWriterGate gate(1);
    const fs::SaveTicket written = fs::QueueSave(Game("tempsave.tmp"), Game("save08.zvs"), std::move(spare));
    gate.WaitUntilHeld();
    const std::string large(4096, 'L');
    const fs::SaveTicket older = fs::QueueSave(Game("tempsave.tmp"), Game("save08.zvs"), Bytes(large));
    std::vector<uint8_t> newer = Bytes(large + "newer");
    const uint8_t* const newerPlace = newer.data();
    const fs::SaveTicket newest = fs::QueueSave(Game("tempsave.tmp"), Game("save08.zvs"), std::move(newer));
    EXPECT_TRUE(fs::WaitForSave(older).ok);
    EXPECT_TRUE(fs::TakeSpareSaveBuffer().empty()) << "the dropped save's bytes are let go while one is written";
    gate.Open();
    EXPECT_TRUE(fs::WaitForSave(written).ok);
    EXPECT_TRUE(fs::WaitForSave(newest).ok);
    EXPECT_EQ(Get("save08.zvs"), large + "newer");
    const std::vector<uint8_t> kept = fs::TakeSpareSaveBuffer();
    EXPECT_EQ(kept.data(), newerPlace) << "the larger of the two rooms";
    EXPECT_EQ(kept.size(), large.size() + 5);
}
