// The high-score file: what damaged or foreign files give, the insert rules of a table of ten, and saving
// that never loses the old table.

#include "game/dialogs/files/HighScoreTable.h"

#include "device/FileSystem.h"
#include "tests/support/PeakMemory.h"
#include "vuvoz/io/FileStream.h"
#include "vuvoz/io/FileSystem.h"
#include "vuvoz/io/MemoryStream.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

namespace {

// Checks a high-score table and its file from both ends: files put together byte by byte are
// loaded, and saved tables are compared with bytes made by hand. Load keeps the file's order and
// the entries ahead of a cut, and its return value tells whether the file was whole; Insert sorts
// by score and drops what falls past the tenth row. The file tests work in a temporary folder made
// for each, and one of them makes chosen writes fail to see what Save leaves behind.
HighScoreEntry Entry(const char16_t* land, int32_t score, int32_t days = 1, uint32_t date = 212345678)
{
    HighScoreEntry entry;
    entry.landName = String(land);
    entry.date = date;
    entry.days = days;
    entry.score = score;
    return entry;
}

// The file's bytes, written by hand as the format says.
struct ScoreFileBytes {
    std::vector<uint8_t> bytes;
    // Least significant byte first, so 3 becomes 3, 0, 0, 0. Returning the object lets calls be
    // chained in the order the fields stand in the file.
    ScoreFileBytes& U32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
        return *this;
    }
    // The length counts 16-bit units, not bytes, and no terminator follows: Land takes 4 + 8 = 12
    // bytes.
    ScoreFileBytes& Name(const std::u16string& name)
    {
        U32(static_cast<uint32_t>(name.size()));
        for (char16_t c : name) {
            bytes.push_back(static_cast<uint8_t>(c));
            bytes.push_back(static_cast<uint8_t>(c >> 8));
        }
        return *this;
    }
    // An entry is name, date, days, score, in that order. The date is taken from the score, so 300
    // is dated 1300; with the name Land the entry is 24 bytes.
    ScoreFileBytes& Entry(const std::u16string& name, uint32_t score)
    {
        // Won on day 1, where every score up to the best a game can make is possible.
        return Name(name).U32(1000 + score).U32(1).U32(score);
    }
};

class HighScoreFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the unique name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/zv-highscores-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_host = pattern;
        m_path = String::FromUtf8((m_host + "/ZorVane.hsc").c_str());
    }
    // gtest calls this after a failed test too. Had mkdtemp failed, m_host would be empty and rm
    // would remove nothing.
    void TearDown() override { std::system(("rm -rf '" + m_host + "'").c_str()); }

    void Write(const std::vector<uint8_t>& bytes)
    {
        ASSERT_TRUE(ReplaceWholeFile(m_path, bytes.data(), static_cast<uint32_t>(bytes.size())));
    }
    std::vector<uint8_t> Read() const
    {
        MemoryStream file;
        if (!ReadWholeFile(m_path, file))
            return {};
        return std::vector<uint8_t>(file.Data(), file.Data() + file.Size());
    }
    // Scores of a table loaded from the file.
    std::vector<int32_t> LoadedScores(bool* whole = nullptr) const
    {
        HighScoreTable table;
        const bool ok = table.Load(m_path);
        if (whole != nullptr)
            *whole = ok;
        // Collected even when Load returned false, since a damaged file still yields its leading
        // entries.
        std::vector<int32_t> scores;
        for (const HighScoreEntry& e : table.Entries())
            scores.push_back(e.score);
        return scores;
    }

    std::string m_host;
    String m_path;
};

TEST_F(HighScoreFile, EntriesRoundTripThroughTheFile)
{
    HighScoreTable table;
    table.Insert(Entry(u"Twin Rivers", 180, 41, 212000001));
    table.Insert(Entry(u"", 95, 7, 5));
    ASSERT_TRUE(table.Save(m_path));
    // Spelled out by hand, so a Save and a Load that share the same wrong layout can't pass. The
    // two entries take 38 and 16 bytes, 58 with the count.
    const std::vector<uint8_t> expected = ScoreFileBytes{}
                                              .U32(2)
                                              .Name(u"Twin Rivers")
                                              .U32(212000001)
                                              .U32(41)
                                              .U32(180)
                                              .Name(u"")
                                              .U32(5)
                                              .U32(7)
                                              .U32(95)
                                              .bytes;
    EXPECT_EQ(Read(), expected);

    HighScoreTable loaded;
    ASSERT_TRUE(loaded.Load(m_path));
    ASSERT_EQ(loaded.Entries().size(), 2u);
    EXPECT_EQ(loaded.Entries()[0].landName, String(u"Twin Rivers"));
    EXPECT_EQ(loaded.Entries()[0].date, 212000001u);
    EXPECT_EQ(loaded.Entries()[0].days, 41);
    EXPECT_EQ(loaded.Entries()[1].landName, String());
    EXPECT_EQ(loaded.Entries()[1].score, 95);
}

TEST_F(HighScoreFile, DamagedFilesKeepTheWholeEntriesBeforeTheDamage)
{
    // Appends n sound entries scoring 300, 290, 280 and so on. The caller writes the count
    // separately, so it can disagree with n.
    auto entries = [](ScoreFileBytes f, int n) {
        for (int i = 0; i < n; ++i)
            f.Entry(u"Land", static_cast<uint32_t>(300 - 10 * i));
        return f;
    };
    std::vector<uint8_t> cutInName = entries(ScoreFileBytes{}.U32(3), 2).Name(u"Long name").bytes;
    // The name takes 18 bytes after its length; 13 remain, so the file ends halfway through the
    // seventh unit.
    cutInName.resize(cutInName.size() - 5);
    struct Case {
        const char* what;
        std::function<std::vector<uint8_t>()> bytes;  // null: no file
        std::vector<int32_t> scores;
        bool whole;
    };
    // The last value is what Load must return. Twelve entries give false although ten are kept,
    // and a huge count keeps the two entries that are there. A name of 257 units is no damage: it
    // is shortened, the figures after it are read, and the scores are 300 and 3. One past
    // MaxFileNameLength ends the reading at the entry before it.
    const Case cases[] = {
        {"no file", nullptr, {}, false},
        {"empty file", [] { return std::vector<uint8_t>{}; }, {}, false},
        {"cut count",
         [] {
             return std::vector<uint8_t>{1, 0};
         },
         {},
         false},
        {"count 0", [] { return ScoreFileBytes{}.U32(0).bytes; }, {}, true},
        {"twelve entries",
         [&] { return entries(ScoreFileBytes{}.U32(12), 12).bytes; },
         {300, 290, 280, 270, 260, 250, 240, 230, 220, 210},
         false},
        {"count 0xFFFFFFFF over two entries",
         [&] { return entries(ScoreFileBytes{}.U32(0xFFFFFFFF), 2).bytes; },
         {300, 290},
         false},
        {"cut inside a name", [&] { return cutInName; }, {300, 290}, false},
        {"name longer than the file",
         [&] { return entries(ScoreFileBytes{}.U32(2), 1).U32(40).U32(7).bytes; },
         {300},
         false},
        {"name over 256 units, read cut",
         [&] { return entries(ScoreFileBytes{}.U32(2), 1).Name(std::u16string(257, u'x')).U32(1).U32(2).U32(3).bytes; },
         {300, 3},
         true},
        {"name longer than a map's",
         [&] {
             return entries(ScoreFileBytes{}.U32(2), 1)
                 .Name(std::u16string(HighScoreTable::MaxFileNameLength + 1, u'x'))
                 .U32(1)
                 .U32(2)
                 .U32(3)
                 .bytes;
         },
         {300},
         false},
        {"name of 256 units",
         [&] { return ScoreFileBytes{}.U32(1).Name(std::u16string(256, u'x')).U32(1).U32(2).U32(3).bytes; },
         {3},
         true},
        {"cut after a name", [&] { return ScoreFileBytes{}.U32(1).Name(u"Land").U32(1).bytes; }, {}, false},
    };
    for (const Case& c : cases) {
        // Removes the previous case's file so that a case without bytes really has none. On the
        // first pass there is nothing to delete, so the result is ignored.
        FileSystem::DeleteFile(m_path);
        if (c.bytes)
            Write(c.bytes());
        bool whole = false;
        EXPECT_EQ(LoadedScores(&whole), c.scores) << c.what;
        EXPECT_EQ(whole, c.whole) << c.what;
    }
}

TEST_F(HighScoreFile, EveryEntryIsKeptInFileOrderWhateverItsFigures)
{
    // A good entry, then one with the days and score of the case, then another good one: all three are
    // kept as the file holds them, in its order, however odd the middle one's figures.
    auto file = [](uint32_t days, uint32_t score) {
        ScoreFileBytes f = ScoreFileBytes{}.U32(3).Entry(u"Before", 250);
        return f.Name(u"Odd").U32(7).U32(days).U32(score).Entry(u"After", 100).bytes;
    };
    struct Case {
        const char* what;
        // Written as unsigned and kept as signed: uint32_t(-5) is FB FF FF FF in the file and must
        // load as -5.
        uint32_t days, score;
        int32_t keptDays, keptScore;
    };
    const Case cases[] = {
        {"won on day 1", 1, 320, 1, 320},
        {"won on day 0, as a map may begin", 0, 320, 0, 320},
        {"a score above what its day can make", 41, 900, 41, 900},
        {"a long game", 999999, 0, 999999, 0},
        {"days that do not fit the column", 1000000, 5, 1000000, 5},
        {"negative days", uint32_t(-5), 100, -5, 100},
        {"negative score", 10, uint32_t(-1), 10, -1},
        {"the largest count", 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF},
    };
    for (const Case& c : cases) {
        Write(file(c.days, c.score));
        HighScoreTable table;
        EXPECT_TRUE(table.Load(m_path)) << c.what;
        ASSERT_EQ(table.Entries().size(), 3u) << c.what;
        EXPECT_EQ(table.Entries()[0].landName, String(u"Before")) << c.what;
        EXPECT_EQ(table.Entries()[1].landName, String(u"Odd")) << c.what;
        EXPECT_EQ(table.Entries()[1].date, 7u) << c.what;
        EXPECT_EQ(table.Entries()[1].days, c.keptDays) << c.what;
        EXPECT_EQ(table.Entries()[1].score, c.keptScore) << c.what;
        EXPECT_EQ(table.Entries()[2].landName, String(u"After")) << c.what;
    }
    // Scores out of order stay in the file's order: a higher score after a lower one is not moved up.
    Write(ScoreFileBytes{}.U32(2).Name(u"Low").U32(7).U32(9).U32(500).Name(u"High").U32(7).U32(7).U32(900).bytes);
    EXPECT_EQ(LoadedScores(), (std::vector<int32_t>{500, 900}));
}

TEST_F(HighScoreFile, AFileLargerThanTenEntriesCanMakeIsRefusedUnread)
{
    // Ten entries with names as long as a map's: the largest file worth reading.
    ScoreFileBytes largest;
    // The file built here is 4 + 10 * (16 + 2 * MaxFileNameLength) bytes: the count, then for each
    // entry its length field, three figures and the name.
    largest.U32(10);
    for (int i = 0; i < 10; ++i)
        largest.Name(std::u16string(HighScoreTable::MaxFileNameLength, u'x')).U32(1).U32(30).U32(100);
    Write(largest.bytes);
    bool whole = false;
    EXPECT_EQ(LoadedScores(&whole).size(), 10u);
    EXPECT_TRUE(whole);

    std::vector<uint8_t> longer = largest.bytes;
    // A single byte past the limit loses the ten good entries too, unlike a damaged file of normal
    // size, which keeps those before the break.
    longer.push_back(0);
    Write(longer);
    EXPECT_EQ(LoadedScores(&whole), std::vector<int32_t>{});
    EXPECT_FALSE(whole);

    // A sparse file of 3.5 GB behind a good entry: refused without reading it.
    Write(ScoreFileBytes{}.U32(1).Entry(u"Land", 100).bytes);
    // 7 << 29 is 3,758,096,384, which fits 32 unsigned bits but would be negative as a signed
    // 32-bit size. The count and entry at the front are still sound, so a reader that ignored the
    // size would return the score 100.
    std::filesystem::resize_file(m_host + "/ZorVane.hsc", uint64_t{7} << 29);
    const uint64_t peak = PeakResidentBytes();
    EXPECT_EQ(LoadedScores(&whole), std::vector<int32_t>{});
    EXPECT_FALSE(whole);
    // The peak never falls, so only its growth since the reading above tells anything. 64 MB
    // leaves room for unrelated allocations, while holding the whole file would exceed it by far.
    EXPECT_LT(PeakResidentBytes(), peak + (uint64_t{64} << 20));
}

TEST_F(HighScoreFile, ANameLongerThanAnEntryKeepsIsReadCutAndTheEntriesAfterItStay)
{
    // Between two entries, names just over the limit and at a map's longest, as a table written before
    // victories cut the map's name may hold them.
    for (uint32_t length : {HighScoreTable::MaxNameLength + 1, HighScoreTable::MaxFileNameLength}) {
        // The letters cycle so that a wrong cut shows: with one unit too many, dropping the first
        // instead of the last would give a name starting with b.
        std::u16string name;
        for (uint32_t i = 0; i < length; ++i)
            name.push_back(static_cast<char16_t>(u'a' + i % 26));
        Write(ScoreFileBytes{}
                  .U32(3)
                  .Entry(u"Before", 250)
                  .Name(name)
                  .U32(7)
                  .U32(12)
                  .U32(180)
                  .Entry(u"After", 100)
                  .bytes);
        HighScoreTable table;
        EXPECT_TRUE(table.Load(m_path)) << length;
        ASSERT_EQ(table.Entries().size(), 3u) << length;
        EXPECT_EQ(table.Entries()[0].landName, String(u"Before"));
        const String cut(name.data(), HighScoreTable::MaxNameLength);
        EXPECT_EQ(table.Entries()[1].landName, cut) << length;
        // These come right only if the reader skipped the whole stored name, including the units
        // it did not keep.
        EXPECT_EQ(table.Entries()[1].date, 7u);
        EXPECT_EQ(table.Entries()[1].days, 12);
        EXPECT_EQ(table.Entries()[1].score, 180);
        EXPECT_EQ(table.Entries()[2].landName, String(u"After"));
        EXPECT_EQ(table.Entries()[2].score, 100);
        // Saved again, the name is written as it is kept.
        ASSERT_TRUE(table.Save(m_path));
        HighScoreTable again;
        ASSERT_TRUE(again.Load(m_path));
        ASSERT_EQ(again.Entries().size(), 3u);
        EXPECT_EQ(again.Entries()[1].landName, cut);
    }
}

TEST(HighScoreTable, AnInsertedEntryKeepsTheFirstUnitsOfALongName)
{
    String name;
    for (int i = 0; i < 300; ++i)
        name.Append(String(i < 256 ? u"k" : u"z"));
    HighScoreEntry entry = Entry(u"", 50);
    entry.landName = name;
    HighScoreTable table;
    ASSERT_EQ(table.Insert(entry), 0);
    ASSERT_EQ(table.Entries().size(), 1u);
    EXPECT_EQ(table.Entries()[0].landName, String(std::u16string(256, u'k').c_str()));
}

TEST(HighScoreTable, InsertKeepsTheTenBestHighestFirst)
{
    // A new full table for each case, as Insert changes it. Falling scores make every entry land
    // at the end, so insert number i returns row i.
    auto full = [] {
        HighScoreTable t;
        for (int32_t i = 0; i < 10; ++i)
            EXPECT_EQ(t.Insert(Entry(u"Land", 1000 - 100 * i)), i);
        return t;
    };
    auto scores = [](const HighScoreTable& t) {
        std::vector<int32_t> s;
        for (const HighScoreEntry& e : t.Entries())
            s.push_back(e.score);
        return s;
    };
    const std::vector<int32_t> ten = {1000, 900, 800, 700, 600, 500, 400, 300, 200, 100};
    struct Case {
        const char* what;
        int32_t score;
        // The row Insert returns, counted from 0, or -1 when the score does not get in.
        int32_t row;
        std::vector<int32_t> after;
    };
    // 450 goes below the 500 in row 5 and above the 400, so it takes row 6 and the 100 falls off
    // the end. An equal score goes below its equal: a second 100 would need row 10, past the last
    // row 9, hence -1.
    const Case cases[] = {
        {"lower than all ten", 50, -1, ten},
        {"equal to the tenth", 100, -1, ten},
        {"higher than all ten", 5000, 0, {5000, 1000, 900, 800, 700, 600, 500, 400, 300, 200}},
        {"equal to the first goes below it", 1000, 1, {1000, 1000, 900, 800, 700, 600, 500, 400, 300, 200}},
        {"between", 450, 6, {1000, 900, 800, 700, 600, 500, 450, 400, 300, 200}},
    };
    for (const Case& c : cases) {
        HighScoreTable t = full();
        EXPECT_EQ(t.Insert(Entry(u"New", c.score)), c.row) << c.what;
        EXPECT_EQ(scores(t), c.after) << c.what;
    }
    // Below ten entries a low score is appended; an equal one goes after its equal.
    HighScoreTable small;
    EXPECT_EQ(small.Insert(Entry(u"A", 10)), 0);
    EXPECT_EQ(small.Insert(Entry(u"B", 10)), 1);
    EXPECT_EQ(small.Insert(Entry(u"C", 5)), 2);
    EXPECT_EQ(small.Entries()[1].landName, String(u"B"));
}

TEST_F(HighScoreFile, AFailedWriteAnywhereKeepsTheOldFile)
{
    HighScoreTable old;
    old.Insert(Entry(u"Old", 300));
    ASSERT_TRUE(old.Save(m_path));
    const std::vector<uint8_t> before = Read();

    HighScoreTable fresh;
    fresh.Insert(Entry(u"New land", 310));
    fresh.Insert(Entry(u"Other", 200));
    uint32_t failed = 0;
    // Each pass breaks a later write of the same save, so the old file is checked after a failure
    // at every stage reached, up to the fourth write.
    for (uint32_t n = 1; n <= 4; ++n) {
        device::FileSystem::FailNthWrite(n);
        const bool saved = fresh.Save(m_path);
        device::FileSystem::FailNthWrite(0);
        if (saved)
            break;  // the save took fewer writes than n
        ++failed;
        EXPECT_EQ(Read(), before) << "write " << n << " failed";
        EXPECT_FALSE(FileSystem::FileExists(m_path + u".tmp")) << "write " << n << " failed";
    }
    EXPECT_GE(failed, 1u);
    // The loop may have ended with fresh in the file, so the old table is put back for the
    // comparison with before.
    ASSERT_TRUE(old.Save(m_path));
    // A folder with something in it standing where the temporary file goes (an empty one is cleared): the
    // save fails and the old file stays.
    ASSERT_TRUE(FileSystem::CreateDirectory(m_path + u".tmp"));
    ASSERT_TRUE(FileSystem::CreateDirectory(m_path + u".tmp\\kept"));
    EXPECT_FALSE(fresh.Save(m_path));
    EXPECT_EQ(Read(), before);
    ASSERT_TRUE(FileSystem::RemoveDirectory(m_path + u".tmp\\kept"));
    ASSERT_TRUE(FileSystem::RemoveDirectory(m_path + u".tmp"));
    // With the obstacle gone the same table saves, so the earlier failures left nothing in it that
    // blocks a retry.
    EXPECT_TRUE(fresh.Save(m_path));
    EXPECT_EQ(LoadedScores(), (std::vector<int32_t>{310, 200}));
}

TEST_F(HighScoreFile, AnEmptyTableSavesTheFourBytesOfAZeroCount)
{
    // Starts from 28 bytes, so a save that overwrote the front without shortening the file would
    // be caught.
    Write(ScoreFileBytes{}.U32(1).Entry(u"Land", 10).bytes);
    HighScoreTable table;
    ASSERT_TRUE(table.Load(m_path));
    table.Clear();
    ASSERT_TRUE(table.Save(m_path));
    EXPECT_EQ(Read(), (std::vector<uint8_t>{0, 0, 0, 0}));
}

}  // namespace
