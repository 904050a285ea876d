// Saving into the slots never loses a good save; the hero record keeps a hero and refuses damaged ones;
// slot names and save dates.

#include "tests/support/ModelTestSupport.h"

#include "device/FileSystem.h"
#include "device/SaveWriter.h"
#include "game/model/files/SaveGame.h"
#include "game/model/files/SaveSlots.h"
#include "game/model/files/ScenarioOpener.h"
#include "game/model/heroes/HeroPool.h"
#include "game/model/heroes/HeroRecord.h"
#include "game/model/world/ScenarioInfo.h"
#include "tests/device/SaveWriterGate.h"
#include "vuvoz/io/FileStream.h"
#include "vuvoz/io/FileSystem.h"
#include "vuvoz/io/MemoryStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace {

class SaveGameTest : public ::testing::Test {
protected:
    SaveGameTest() : m(12, 10, 5)
    {
        m.database.ResetPools();
        for (int32_t y = 0; y < 10; ++y)
            for (int32_t x = 0; x < 12; ++x)
                m.world.SetCell(x, y, 0x3333u | (0xFFFFu << 16));
        Player& human = *m.world.CreatePlayer(0, 2, 1, Player::KindHuman);
        std::unique_ptr<Hero> hero = m.database.heroPool.Take(1);
        m.world.AddHero(hero, human, {3, 3}, 0, false);
        m_root = "/tmp/zv_savegame_test_" + std::to_string(::getpid()) + "/";
        ::mkdir(m_root.c_str(), 0755);
        m_save = m_root + "Save/";
    }
    ~SaveGameTest() override
    {
        for (const std::string& path : {m_save + "save03.zvs", m_save + "save06.zvs", m_save + "tempsave.tmp",
                                        m_save + "lastses.zvs", m_save + "lastses.tmp"})
            ::unlink(path.c_str());
        ::rmdir(m_save.c_str());
        ::unlink((m_root + "Save").c_str());
        ::rmdir(m_root.c_str());
        m.database.ReleasePools();
    }
    // The game's form, ending with a backslash.
    String SaveFolder() const { return String((m_root + "Save\\").c_str()); }
    String Slot() const { return SaveSlotPath(SaveFolder(), 2); }

    ModelWorld m;
    std::string m_root;
    std::string m_save;
};

ScenarioInfo HeaderOf(const String& path)
{
    ScenarioInfo info;
    EXPECT_TRUE(ReadScenarioFile(path, info));
    return info;
}

TEST_F(SaveGameTest, MissingFolderIsCreatedAndTheSlotWritten)
{
    ASSERT_TRUE(SaveGame(m.world, SaveFolder(), Slot()));
    EXPECT_TRUE(FileSystem::FileExists(Slot()));
    EXPECT_FALSE(FileSystem::FileExists(String((m_save + "tempsave.tmp").c_str())));
    const ScenarioInfo info = HeaderOf(Slot());
    EXPECT_EQ(info.kind, ScenarioInfo::KindSavedGame);
    ASSERT_EQ(info.slots.size(), 1u);
    EXPECT_EQ(info.slots[0].heroId, 1);
    EXPECT_TRUE(m.dialogs.messages.empty());
}

TEST_F(SaveGameTest, SavingAgainReplacesTheSlotWhole)
{
    ASSERT_TRUE(SaveGame(m.world, SaveFolder(), Slot()));
    m.world.SetDay(30);
    ASSERT_TRUE(SaveGame(m.world, SaveFolder(), Slot()));
    EXPECT_EQ(HeaderOf(Slot()).day, 30);
}

TEST_F(SaveGameTest, TemporaryFileThatCannotBeMadeKeepsTheOldSlot)
{
    ASSERT_TRUE(SaveGame(m.world, SaveFolder(), Slot()));
    // A folder with something in it where the temporary file should be (an empty one is cleared): it
    // cannot be created.
    ASSERT_EQ(::mkdir((m_save + "tempsave.tmp").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((m_save + "tempsave.tmp/kept").c_str(), 0755), 0);
    m.world.SetDay(44);
    EXPECT_FALSE(SaveGame(m.world, SaveFolder(), Slot()));
    ::rmdir((m_save + "tempsave.tmp/kept").c_str());
    ::rmdir((m_save + "tempsave.tmp").c_str());
    EXPECT_EQ(HeaderOf(Slot()).day, 1);
    ASSERT_EQ(m.dialogs.messages.size(), 1u);
    EXPECT_EQ(m.dialogs.messages[0].title, "Failure");
    EXPECT_EQ(m.dialogs.messages[0].text.rfind("Unable to save [" + m_root + "Save\\save03.zvs], ErrorCode: 0x", 0),
              0u);
}

TEST_F(SaveGameTest, FailedWritesKeepTheOldSlotLoadable)
{
    ASSERT_TRUE(SaveGame(m.world, SaveFolder(), Slot()));
    const uint32_t whole = FileSystem::GetFileSizeByPath(Slot());
    ASSERT_GT(whole, 64u);
    // A file size limit makes the host refuse every write past it, as a full disk does: the save fails
    // wherever its writes are cut off, and the old slot stays whole.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    m.world.SetDay(12);
    for (uint32_t limit : {0u, 1u, 20u, 64u, whole / 2, whole - 1}) {
        SCOPED_TRACE(limit);
        rlimit small = saved;
        small.rlim_cur = limit;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        const bool result = SaveGame(m.world, SaveFolder(), Slot());
        ::setrlimit(RLIMIT_FSIZE, &saved);
        EXPECT_FALSE(result);
        EXPECT_FALSE(FileSystem::FileExists(String((m_save + "tempsave.tmp").c_str())));
        ASSERT_FALSE(m.dialogs.messages.empty());
        EXPECT_EQ(m.dialogs.messages.back().title, "Failure");
        EXPECT_EQ(HeaderOf(Slot()).day, 1);
    }
    std::signal(SIGXFSZ, SIG_DFL);
    EXPECT_EQ(m.dialogs.messages.back().text, "Unable to save game!");
    // The old slot still loads.
    MemoryStream image;
    ASSERT_TRUE(ReadWholeFile(Slot(), image));
    EXPECT_TRUE(ReadScenario(m.world, image));
    EXPECT_EQ(m.world.Day(), 1);
    EXPECT_EQ(m.world.FindPlayer(2)->HeroCount(), 1);
}

// The device fails one write call at a time, the first, the second and so on: wherever the save is
// cut off, it reports the failure, leaves no temporary file and the old slot still loads. Both saves are
// checked so: the dialog's, which waits for the disk, and the autosave, whose failure the writer keeps
// until the wait for it.
TEST_F(SaveGameTest, AFailedWriteCallAnywhereKeepsTheOldSlotLoadable)
{
    const std::function<bool()> saves[] = {
        [this] { return SaveGame(m.world, SaveFolder(), Slot()); },
        [this] { return SaveGameInBackground(m.world, SaveFolder(), Slot()) && FinishSaves(); },
    };
    for (const std::function<bool()>& save : saves) {
        m.world.SetDay(1);
        ASSERT_TRUE(SaveGame(m.world, SaveFolder(), Slot()));
        m.world.SetDay(12);
        uint32_t n = 1;
        for (;; ++n) {
            SCOPED_TRACE(n);
            device::FileSystem::FailNthWrite(n);
            const bool saved = save();
            device::FileSystem::FailNthWrite(0);
            if (saved)
                break;  // n is past the save's last write
            EXPECT_FALSE(FileSystem::FileExists(String((m_save + "tempsave.tmp").c_str())));
            EXPECT_EQ(m.dialogs.messages.back().text, "Unable to save game!");
            ScenarioInfo info;
            ASSERT_TRUE(ReadScenarioFile(Slot(), info));
            EXPECT_EQ(info.day, 1);
            MemoryStream image;
            ASSERT_TRUE(ReadWholeFile(Slot(), image));
            ModelWorld other(12, 10, 5);
            other.database.ResetPools();
            EXPECT_TRUE(ReadScenario(other.world, image));
            EXPECT_EQ(other.world.Day(), 1);
            other.world.Clear();
            other.database.ReleasePools();
            ASSERT_LT(n, 1000u);
        }
        EXPECT_GE(n, 2u);  // every write of the save was failed once, the first at least
        EXPECT_EQ(HeaderOf(Slot()).day, 12);
    }
}

// The autosave while the writer is held on the disk: the call is back with nothing on the disk yet, and
// the next autosave of the slot does not wait either; a read of the slot waits and finds the newest game.
TEST_F(SaveGameTest, TheAutosaveReachesItsSlotAfterItsFrame)
{
    ASSERT_TRUE(SaveGame(m.world, SaveFolder(), Slot()));
    {
        SaveWriterGate gate(0);
        m.world.SetDay(5);
        ASSERT_TRUE(SaveGameInBackground(m.world, SaveFolder(), Slot()));
        gate.WaitUntilHeld();
        m.world.SetDay(6);
        ASSERT_TRUE(SaveGameInBackground(m.world, SaveFolder(), Slot()));
        m.world.SetDay(7);
        ASSERT_TRUE(SaveGameInBackground(m.world, SaveFolder(), Slot()));
        EXPECT_EQ(HeaderOf(Slot()).day, 1) << "the slot changes only once the writer moves the new game over it";
        EXPECT_FALSE(FileSystem::FileExists(String((m_save + "tempsave.tmp").c_str())))
            << "the frame writes nothing to the disk";
        gate.Open();
        ScenarioInfo info;
        ASSERT_TRUE(ReadGameHeader(Slot(), info));
        EXPECT_EQ(info.day, 7);
        // The day 5 game was written, the day 6 one dropped for the day 7 one while it waited.
        EXPECT_EQ(gate.Steps(), (std::vector<int>{0, 1, 2, 3, 0, 1, 2, 3}));
    }
    EXPECT_TRUE(FinishSaves());
    EXPECT_FALSE(FileSystem::FileExists(String((m_save + "tempsave.tmp").c_str())));
    EXPECT_TRUE(m.dialogs.messages.empty());
}

// The game is written once, straight into the room the writer handed back from the save before, and that
// room goes to the writer as it is: the bytes on the disk are the ones in it, and it comes back again.
TEST_F(SaveGameTest, EachSaveIsWrittenIntoTheRoomOfTheOneBefore)
{
    namespace writer = device::FileSystem;
    std::ignore = writer::TakeSpareSaveBuffer();
    ASSERT_TRUE(SaveGame(m.world, SaveFolder(), Slot()));
    std::vector<uint8_t> room = writer::TakeSpareSaveBuffer();
    ASSERT_FALSE(room.empty());
    const uint8_t* const place = room.data();
    // Handed back through a save of its own, so that the writer keeps this very vector.
    const String temporary = String::Concat(SaveFolder(), String(TempSaveFileName));
    const String other = SaveSlotPath(SaveFolder(), 5);
    const auto handBack = [&](std::vector<uint8_t> bytes) {
        EXPECT_TRUE(writer::WaitForSave(writer::QueueSave(temporary.View(), other.View(), std::move(bytes))).ok);
    };
    handBack(std::move(room));
    for (const int32_t day : {9, 10}) {
        m.world.SetDay(day);
        ASSERT_TRUE(SaveGameInBackground(m.world, SaveFolder(), Slot()));
        EXPECT_TRUE(FinishSaves());
        EXPECT_EQ(HeaderOf(Slot()).day, day);
        MemoryStream onDisk;
        ASSERT_TRUE(ReadGameFile(Slot(), onDisk, 1u << 20));
        std::vector<uint8_t> back = writer::TakeSpareSaveBuffer();
        EXPECT_EQ(back.data(), place) << "day " << day << ": the same room, neither copied nor grown";
        EXPECT_EQ(back, std::vector<uint8_t>(onDisk.Data(), onDisk.Data() + onDisk.Size())) << "day " << day;
        handBack(std::move(back));
    }
    EXPECT_TRUE(m.dialogs.messages.empty());
}

// Each way of reading, looking up or removing a saved game waits for a save of it still on the writer, on a
// slow disk: the read finds the game handed over, the removal is not undone by the move that follows.
TEST_F(SaveGameTest, EveryReadOfASlotWaitsForItsSave)
{
    const String other = SaveSlotPath(SaveFolder(), 5);
    struct Case {
        const char* what;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"exists", [&] { EXPECT_TRUE(GameFileExists(other)); }},
        {"header",
         [&] {
             ScenarioInfo info;
             ASSERT_TRUE(ReadGameHeader(other, info));
             EXPECT_EQ(info.day, 23);
         }},
        {"whole",
         [&] {
             MemoryStream image;
             ASSERT_TRUE(ReadGameFile(other, image, UINT32_MAX));
             EXPECT_GT(image.Size(), 64u);
             EXPECT_EQ(image.Size(), FileSystem::GetFileSizeByPath(other));
         }},
        {"open",
         [&] {
             FileStreamRef file(OpenGameFile(other));
             ASSERT_TRUE(file);
             EXPECT_EQ(file->GetSize(), FileSystem::GetFileSizeByPath(other));
             EXPECT_GT(file->GetSize(), 64u);
         }},
        {"delete",
         [&] {
             EXPECT_TRUE(DeleteGameFile(other));
             EXPECT_TRUE(FinishSaves());
             EXPECT_FALSE(FileSystem::FileExists(other));
         }},
    };
    device::FileSystem::SetStorageDelay(30);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m.world.SetDay(23);
        ASSERT_TRUE(SaveGameInBackground(m.world, SaveFolder(), other));
        c.check();
        EXPECT_TRUE(FinishSaves());
        FileSystem::DeleteFile(other);
    }
    device::FileSystem::SetStorageDelay(0);
    EXPECT_TRUE(m.dialogs.messages.empty());
}

// When the move over the slot fails on the writer, the slot is as it was and the temporary file is gone;
// the failure is told once, at the next save, and the next save goes on.
TEST_F(SaveGameTest, ABackgroundFailureIsToldAtTheNextSave)
{
    ASSERT_EQ(::mkdir(m_save.c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((m_save + "save03.zvs").c_str(), 0755), 0);
    ASSERT_TRUE(SaveGameInBackground(m.world, SaveFolder(), Slot()));
    device::FileSystem::WaitForSaveTarget(Slot().View());  // done on the writer, not collected yet
    EXPECT_TRUE(m.dialogs.messages.empty());
    EXPECT_FALSE(FileSystem::FileExists(String((m_save + "tempsave.tmp").c_str())));
    EXPECT_TRUE(FileSystem::IsDirectory(Slot()));
    ::rmdir((m_save + "save03.zvs").c_str());

    m.world.SetDay(3);
    ASSERT_TRUE(SaveGameInBackground(m.world, SaveFolder(), Slot()));
    ASSERT_EQ(m.dialogs.messages.size(), 1u);
    EXPECT_EQ(m.dialogs.messages[0].title, "Failure");
    EXPECT_EQ(m.dialogs.messages[0].text, "Unable to save game!");
    EXPECT_TRUE(FinishSaves()) << "told once";
    EXPECT_EQ(m.dialogs.messages.size(), 1u);
    EXPECT_EQ(HeaderOf(Slot()).day, 3);
}

// A background save that fails and is not found before the frame loop ends is told at the program's end,
// in the system's box (which a headless run prints as "caption: text"), with the save's own message.
TEST_F(SaveGameTest, ABackgroundFailureIsToldAtTheProgramsEnd)
{
    ASSERT_EQ(::mkdir(m_save.c_str(), 0755), 0);
    struct Case {
        const char* folderAt;
        std::string told;  // the line's start; the error code the host gives follows a failed creation
    };
    const Case cases[] = {
        {"save03.zvs", "Failure: Unable to save game!\n"},
        {"tempsave.tmp", "Failure: Unable to save [" + m_root + "Save\\save03.zvs], ErrorCode: 0x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folderAt);
        // Not empty: an empty folder at a temporary's name is cleared away like any other entry.
        ASSERT_EQ(::mkdir((m_save + c.folderAt).c_str(), 0755), 0);
        std::ofstream(m_save + c.folderAt + "/kept") << "kept";
        ASSERT_TRUE(SaveGameInBackground(m.world, SaveFolder(), Slot()));
        ::testing::internal::CaptureStderr();
        const bool ok = FinishSavesAtProgramEnd();
        const std::string told = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(ok);
        EXPECT_EQ(told.rfind(c.told, 0), 0u) << told;
        EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << "one line: " << told;
        EXPECT_TRUE(m.dialogs.messages.empty()) << "the game's dialogs are over";
        EXPECT_TRUE(FinishSavesAtProgramEnd()) << "told once";
        std::filesystem::remove_all(m_save + c.folderAt);
    }
}

// A link planted at the temporary file's name cannot send the save outside the save folder: the save
// lands in the slot, a regular file, and the file the link named is untouched. The quit's session save
// goes through the same writer.
TEST_F(SaveGameTest, ALinkAtTheTemporaryNameDoesNotRedirectTheSave)
{
    ASSERT_EQ(::mkdir(m_save.c_str(), 0755), 0);
    const std::string outside = m_root + "outside.txt";
    {
        std::FILE* file = std::fopen(outside.c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fputs("keep me", file);
        std::fclose(file);
    }
    ASSERT_EQ(::symlink(outside.c_str(), (m_save + "tempsave.tmp").c_str()), 0);
    m.world.SetDay(9);
    ASSERT_TRUE(SaveGame(m.world, SaveFolder(), Slot()));
    struct stat info { };
    ASSERT_EQ(::lstat((m_save + "save03.zvs").c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(HeaderOf(Slot()).day, 9);
    EXPECT_EQ(::lstat((m_save + "tempsave.tmp").c_str(), &info), -1);
    EXPECT_EQ(FileSystem::GetFileSizeByPath(String(outside.c_str())), 7u);

    ASSERT_EQ(::symlink(outside.c_str(), (m_save + "lastses.tmp").c_str()), 0);
    m.world.SetDay(10);
    EXPECT_TRUE(SaveQuitSession(m.world, SaveFolder()));
    EXPECT_EQ(HeaderOf(SaveFolder() + SessionFileName).day, 10);
    EXPECT_EQ(::lstat((m_save + "lastses.tmp").c_str(), &info), -1);
    EXPECT_EQ(FileSystem::GetFileSizeByPath(String(outside.c_str())), 7u);
    ::unlink(outside.c_str());
}

// A pipe in place of a slot is no saved game: its header is refused at once rather than waited on.
TEST_F(SaveGameTest, APipeInPlaceOfASlotIsRefusedAtOnce)
{
    ASSERT_EQ(::mkdir(m_save.c_str(), 0755), 0);
    ASSERT_EQ(::mkfifo((m_save + "save03.zvs").c_str(), 0644), 0);
    ScenarioInfo info;
    EXPECT_FALSE(ReadScenarioFile(Slot(), info));
    MemoryStream image;
    EXPECT_FALSE(ReadWholeFile(Slot(), image));
    // Saving over it replaces the pipe with the game.
    ASSERT_TRUE(SaveGame(m.world, SaveFolder(), Slot()));
    EXPECT_EQ(HeaderOf(Slot()).day, 1);
}

TEST_F(SaveGameTest, FolderThatCannotBeCreatedOnlyWarns)
{
    // A file in the folder's place: creating it fails, and so does the save that goes on.
    FILE* blocker = std::fopen((m_root + "Save").c_str(), "w");
    ASSERT_NE(blocker, nullptr);
    std::fclose(blocker);
    EXPECT_FALSE(SaveGame(m.world, SaveFolder(), Slot()));
    ASSERT_EQ(m.dialogs.messages.size(), 2u);
    EXPECT_EQ(m.dialogs.messages[0].title, "");
    EXPECT_EQ(m.dialogs.messages[0].text.rfind("Unable to create '" + m_root + "Save' folder: ErrorCode: 0x", 0), 0u);
    EXPECT_EQ(m.dialogs.messages[1].title, "Failure");
}

// The quit's session save makes the save folder as a slot's save does, and says nothing when it cannot.
TEST_F(SaveGameTest, TheQuitSessionMakesAMissingFolder)
{
    ASSERT_TRUE(SaveQuitSession(m.world, SaveFolder()));
    const String session = SaveFolder() + SessionFileName;
    EXPECT_TRUE(FileSystem::FileExists(session));
    EXPECT_FALSE(FileSystem::FileExists(SaveFolder() + SessionTempFileName));
    EXPECT_EQ(HeaderOf(session).kind, ScenarioInfo::KindSavedGame);
    EXPECT_TRUE(m.dialogs.messages.empty());
}

TEST_F(SaveGameTest, TheQuitSessionFailsQuietlyWhenTheFolderCannotBeMade)
{
    FILE* blocker = std::fopen((m_root + "Save").c_str(), "w");
    ASSERT_NE(blocker, nullptr);
    std::fclose(blocker);
    EXPECT_FALSE(SaveQuitSession(m.world, SaveFolder()));
    EXPECT_TRUE(m.dialogs.messages.empty());
}

TEST(SaveSlots, NamesAndDates)
{
    EXPECT_EQ(SaveSlotPath(String(u"Save\\"), 0).ToUtf8(), "Save\\save01.zvs");
    EXPECT_EQ(SaveSlotPath(String(u"Save\\"), AutosaveSlot).ToUtf8(), "Save\\save08.zvs");
    EXPECT_TRUE(SaveSlotPath(String(u"Save\\"), 8).IsEmpty());
    EXPECT_EQ(FormatSaveTime(0, true).ToUtf8(), "1 Jan 1601 (0:00)");
    EXPECT_EQ(FormatSaveTime(0, false).ToUtf8(), "1 Jan 1601");
    const uint32_t days = 149082;  // 1 Jan 1601 to 5 Mar 2009
    EXPECT_EQ(FormatSaveTime(days * 1440u + 14 * 60 + 7, true).ToUtf8(), "5 Mar 2009 (14:07)");
    EXPECT_EQ(FormatSaveTime(days * 1440u - 1, true).ToUtf8(), "4 Mar 2009 (23:59)");
    // Leap days: 29 Feb 2008 exists, 29 Feb 1900 does not.
    EXPECT_EQ(FormatSaveTime((days - 5) * 1440u, false).ToUtf8(), "28 Feb 2009");
    EXPECT_EQ(FormatSaveTime((days - 370) * 1440u, false).ToUtf8(), "29 Feb 2008");
}

// ---- The hero record.

class HeroRecordTest : public ::testing::Test {
protected:
    HeroRecordTest()
    {
        m.AddBonusArtifact(0, 1, StatAttack, 3);
        m.AddBonusArtifact(1, 1, StatDefence, 4);
    }
    MemoryStream Record(Hero& hero)
    {
        MemoryStream stream;
        EXPECT_TRUE(hero.Save(stream));
        stream.Rewind();
        uint16_t index = 0;
        stream.ReadU16(index);
        EXPECT_EQ(index, hero.TemplateId());
        return stream;
    }
    ModelWorld m;
};

TEST_F(HeroRecordTest, RecordKeepsEverything)
{
    std::unique_ptr<Hero> hero = m.MakeHero(Wizard);
    hero->Artifacts().PutInSlot(0, 0);
    hero->Artifacts().AddToBackpack(1);
    hero->Skills().Add(5, 2);
    hero->AddModifier({9, StatLuck, HeroModifier::UntilNewWeek, 1});
    hero->AddModifier({10, HeroModifier::Marker, HeroModifier::UntilBattle, 0});
    hero->LearnSpell(7);
    hero->AddRecentSpell(7);
    hero->AddExperience(5000);
    hero->SetName(u"Mira");
    MemoryStream stream = Record(*hero);
    std::unique_ptr<Hero> copy = m.MakeHero(Wizard);
    HeroPlacement placement;
    ASSERT_TRUE(copy->Load(stream, false, placement));
    EXPECT_EQ(copy->Level(), hero->Level());
    EXPECT_EQ(copy->Experience(), hero->Experience());
    EXPECT_EQ(copy->Skills().Entries(), hero->Skills().Entries());
    EXPECT_EQ(copy->Modifiers(), hero->Modifiers());
    EXPECT_EQ(copy->OwnBonuses(), hero->OwnBonuses());
    EXPECT_EQ(copy->BaseStats(), hero->BaseStats());
    EXPECT_EQ(copy->GetArmy(), hero->GetArmy());
    EXPECT_EQ(copy->KnownSpells(), hero->KnownSpells());
    EXPECT_EQ(copy->RecentSpells(), hero->RecentSpells());
    EXPECT_EQ(copy->Artifacts().SlotArtifact(0), 0);
    EXPECT_EQ(copy->Artifacts().Backpack(), std::vector<uint16_t>{1});
    EXPECT_EQ(copy->GetName().ToUtf8(), "Mira");
    // Worn artifacts act, the backpack does not.
    EXPECT_EQ(copy->OwnBonuses()[StatAttack], 3);
    EXPECT_EQ(copy->OwnBonuses()[StatDefence], 0);
    // The weekly modifier still ends with the week.
    copy->NewWeek();
    EXPECT_EQ(copy->OwnBonuses()[StatLuck], 0);
    EXPECT_EQ(placement.destination, placement.position);
}

// Patches one field of a saved record and expects the load to refuse it, the hero unchanged.
TEST_F(HeroRecordTest, DamagedRecordsAreRefusedWhole)
{
    std::unique_ptr<Hero> hero = m.MakeHero(Knight);
    hero->Skills().Add(1, 0);
    hero->Skills().Add(2, 0);
    hero->Artifacts().PutInSlot(0, 0);
    hero->Artifacts().PutInSlot(1, 1);
    hero->AddModifier({1, StatAttack, HeroModifier::UntilNewDay, 1});
    MemoryStream saved;
    ASSERT_TRUE(hero->Save(saved));
    const std::vector<uint8_t> good(saved.Data(), saved.Data() + saved.Size());
    // Offsets after the template index: owner 2, position 3, facing 7, destination 8, name 12 (empty:
    // 4 bytes), level 16, experience 20, skills 24.
    const size_t skills = 24;
    const size_t artifacts = skills + 1 + 4;
    const size_t modifiers = artifacts + 2 + 8;
    struct Patch {
        const char* what;
        size_t at;
        uint8_t value;
    };
    const Patch patches[] = {
        {"owner colour 6", 2, 6},
        {"level past the last", 16, 200},
        {"the same skill twice", skills + 3, 1},
        {"a skill past the table", skills + 1, 22},
        {"a skill level past expert", skills + 2, 3},
        {"nine skills", skills, 9},
        {"an artifact the database lacks", artifacts + 2, 9},
        {"one body slot twice", artifacts + 8, 0},
        {"a body slot past 13", artifacts + 4, 14},
        {"a modifier stat of 45", modifiers + 2 + 4, 45},
        {"a modifier source of 3", modifiers + 2 + 6, 3},
    };
    for (const Patch& patch : patches) {
        SCOPED_TRACE(patch.what);
        std::vector<uint8_t> bad = good;
        bad[patch.at] = patch.value;
        MemoryStream stream(static_cast<uint32_t>(bad.size()));
        std::memcpy(stream.MutableData(), bad.data(), bad.size());
        stream.SetSize(static_cast<uint32_t>(bad.size()));
        stream.Skip(2);
        std::unique_ptr<Hero> target = m.MakeHero(Knight);
        const std::vector<SkillEntry> skillsBefore = target->Skills().Entries();
        const StatTable ownBefore = target->OwnBonuses();
        HeroPlacement placement;
        EXPECT_FALSE(target->Load(stream, true, placement));
        EXPECT_TRUE(target->IsOffMap());
        EXPECT_EQ(target->Skills().Entries(), skillsBefore);
        EXPECT_EQ(target->OwnBonuses(), ownBefore);
    }
    // Every cut short of the end is refused too.
    for (size_t cut = 2; cut < good.size(); ++cut) {
        MemoryStream stream(static_cast<uint32_t>(cut));
        std::memcpy(stream.MutableData(), good.data(), cut);
        stream.SetSize(static_cast<uint32_t>(cut));
        stream.Skip(2);
        std::unique_ptr<Hero> target = m.MakeHero(Knight);
        HeroPlacement placement;
        EXPECT_FALSE(target->Load(stream, true, placement)) << cut;
    }
}

// A whole record names its hero by the template index it starts with: that hero leaves the pool and takes
// the record; an index the pool does not hold (that hero is out already) or a record cut inside the index
// is refused.
TEST_F(HeroRecordTest, WholeRecordTakesItsHeroFromThePool)
{
    std::unique_ptr<Hero> saved = m.MakeHero(Wizard);
    saved->SetName(u"Orla");
    saved->AddExperience(2500);
    MemoryStream record;
    ASSERT_TRUE(saved->Save(record));
    HeroPool pool;
    pool.Add(m.MakeHero(Knight));
    pool.Add(m.MakeHero(Wizard));
    auto read = [&](uint32_t size) {
        MemoryStream stream;
        stream.Attach(record.Data(), size);
        HeroPlacement placement;
        return ReadHeroRecord(stream, pool, false, placement);
    };
    EXPECT_EQ(read(1), nullptr);
    EXPECT_EQ(pool.Count(), 2);
    std::unique_ptr<Hero> taken = read(record.Size());
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->TemplateId(), saved->TemplateId());
    EXPECT_EQ(taken->GetName().ToUtf8(), "Orla");
    EXPECT_EQ(taken->Experience(), saved->Experience());
    ASSERT_EQ(pool.Count(), 1);
    EXPECT_EQ(pool.At(0)->TemplateId(), m.MakeHero(Knight)->TemplateId());
    EXPECT_EQ(read(record.Size()), nullptr);
    EXPECT_EQ(pool.Count(), 1);
}

TEST_F(HeroRecordTest, MapDefaultsKeepTheFreshHero)
{
    std::unique_ptr<Hero> fresh = m.MakeHero(Barbarian);
    MemoryStream map;
    map.WriteU8(HeroRecordNoOwner);
    map.WriteU32(0);  // position 0, 0
    map.WriteU8(0x80);  // random facing
    map.WriteU32(0);
    map.WriteU32(0);  // empty name
    map.WriteU32(0);  // level: keep
    map.WriteU32(0);  // experience: keep
    map.WriteU8(0);  // no skills
    map.WriteU16(0);  // no artifacts
    map.WriteU16(0);  // no modifiers
    map.WriteU16(1);  // base stats: knowledge 3 only
    map.WriteU16(StatKnowledge);
    map.WriteU16(3);
    for (int slot = 0; slot < ArmySlotCount; ++slot) {
        map.WriteU16(slot == 2 ? 7 : 0xFFFF);  // one stack of creature 7, count to roll
        map.WriteU32(0);
    }
    map.WriteU8(0);  // keep the spells
    map.WriteU8(0);  // no recent spells
    map.WriteI32(-1);  // full spell points
    map.WriteI32(-1);  // a day's travel points
    map.WriteU8(1);
    map.Rewind();
    const std::vector<uint16_t> spells = fresh->KnownSpells();
    const int32_t level = fresh->Level();
    const int32_t experience = fresh->Experience();
    HeroPlacement placement;
    ASSERT_TRUE(fresh->Load(map, true, placement));
    EXPECT_EQ(fresh->Level(), level);
    EXPECT_EQ(fresh->Experience(), experience);
    EXPECT_EQ(fresh->KnownSpells(), spells);
    EXPECT_EQ(fresh->Skills().Count(), 0);
    EXPECT_EQ(fresh->BaseStats()[StatKnowledge], 3);
    EXPECT_EQ(fresh->BaseStats()[StatAttack], 0);
    EXPECT_EQ(fresh->GetArmy()[2].type, 7);
    EXPECT_GT(fresh->GetArmy()[2].count, 0);
    EXPECT_EQ(fresh->GetArmy().StackCount(), 1);
    EXPECT_EQ(fresh->SpellPoints(), fresh->MaxSpellPoints());
    EXPECT_EQ(fresh->SpellPoints(), 30);
    EXPECT_EQ(fresh->TravelPoints(), fresh->TravelPointsPerDay());
    EXPECT_EQ(placement.facing, 0x80);
    EXPECT_EQ(placement.owner, NoOwner);
}

}  // namespace
