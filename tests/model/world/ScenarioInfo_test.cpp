/*
 * Checks the scenario header that maps and saved games begin with, from single bytes up to a
 * folder scan. ReadMagic has to step over the first four bytes before Read takes the rest, and
 * Read must stop exactly where the header ends so that the body can follow. Many tests start from
 * one sample record, and the damage test takes its byte offsets from that record's texts and
 * slots, so changing the sample moves what is hit. The folder tests work on real files in a
 * temporary folder made anew for each test.
 */
#include "game/model/world/ScenarioInfo.h"

#include "vuvoz/io/FileStream.h"
#include "vuvoz/io/FileSystem.h"
#include "vuvoz/io/MemoryStream.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Both slots have a decided control, since Read replaces an open one and the record would not
// compare equal after a round trip. The current player 3 matches the second slot's colour, and
// kind 2 needs a decided difficulty.
ScenarioInfo SampleInfo()
{
    ScenarioInfo info;
    info.kind = 2;
    info.saveTime = 212345678;
    info.seed = 0xDEADBEEF;
    info.mapSizeClass = 2;
    info.name = String(u"Twin Rivers");
    info.description = String(u"Hold both fords.");
    info.thirdText = String(u"carried");
    info.author = String(u"Mapmaker");
    info.day = 29;
    info.gameMode = 2;
    info.difficulty = 3;
    PlayerSlot a;
    a.colour = 0;
    a.race = 1;
    a.typeByte = 0;
    a.control = 1;
    a.resources[0] = 7500;
    a.resources[6] = 12;
    a.heroId = 17;
    a.keys = 5;
    PlayerSlot b;
    b.colour = 3;
    b.race = 6;
    b.typeByte = 2;
    b.control = 2;
    b.heroId = PlayerSlot::NoHero;
    info.slots = {a, b};
    info.currentPlayer = 3;
    info.width = 72;
    info.height = 36;
    return info;
}

// The bytes after the magic, as the reader takes them.
MemoryStream HeaderBody(const ScenarioInfo& info)
{
    MemoryStream written;
    EXPECT_TRUE(info.Write(written));
    MemoryStream body;
    // Read expects the stream just past the magic, so the four bytes are dropped; the rewind is
    // needed because writing leaves the position at the end.
    body.Write(written.Data() + 4, written.Size() - 4, 1);
    body.Rewind();
    return body;
}

TEST(ScenarioInfo, HeaderRoundTrips)
{
    const ScenarioInfo info = SampleInfo();
    MemoryStream written;
    ASSERT_TRUE(info.Write(written));
    EXPECT_EQ(std::memcmp(written.Data(), "GMAP", 4), 0);
    MemoryStream body = HeaderBody(info);
    ScenarioInfo read;
    ASSERT_TRUE(ScenarioInfo::Read(read, body));
    EXPECT_EQ(read, info);
    EXPECT_EQ(body.Position(), body.Size());
}

// The header's layout byte for byte, as every map and saved game holds it.
TEST(ScenarioInfo, HeaderIsLaidOutInFileOrder)
{
    ResourceSet resources;
    resources[0] = 5;
    resources[6] = -2;
    const PlayerSlot slot{.resources = resources,
                          .colour = 2,
                          .typeByte = PlayerSlot::AllowedEither,
                          .race = PlayerSlot::RandomRace,
                          .keys = 0x81};
    const ScenarioInfo info{.kind = 1,
                            .saveTime = 0x01020304,
                            .gameMode = 1,
                            .filePath = String(),
                            .difficulty = ScenarioInfo::DifficultyOpen,
                            .slots = {slot},
                            .mapSizeClass = 1,
                            .name = String(u"A"),
                            .description = String(),
                            .thirdText = String(),
                            .author = String(),
                            .day = 3,
                            .seed = 0x0A0B0C0D,
                            .width = 36,
                            .height = 40};
    // Numbers are little-endian, and a text is a 32-bit count followed by 16-bit units, so "A"
    // takes six bytes and each empty text four. A slot takes 37: colour, race, type and control,
    // seven signed resources of four bytes (-2 is FE FF FF FF), a four-byte hero id, all FF here,
    // and the keys.
    const std::vector<uint8_t> expected = {
        'G',  'M',  'A', 'P', 57,  0, 1,    0, 4, 3,    2,    1,    0x0D, 0x0C, 0x0B, 0x0A, 1,  // up to the size class
        1,    0,    0,   0,   'A', 0, 0,    0, 0, 0,    0,    0,    0,    0,    0,    0,    0,    0,  // the four texts
        3,    0,    0,   0,   1,   0, 0xFF, 1, 0,  // day, mode, difficulty, one slot
        2,    6,    2,   0,   5,   0, 0,    0, 0, 0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
        0,    0,    0,   0,   0,   0, 0,    0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x81,  // the slot
        0xFF, 0xFF, 36,  0,   40,  0,  // no current player, the size
    };
    MemoryStream written;
    ASSERT_TRUE(info.Write(written));
    EXPECT_EQ(std::vector<uint8_t>(written.Data(), written.Data() + written.Size()), expected);
    written.Rewind();
    ScenarioInfo read;
    ASSERT_TRUE(ScenarioInfo::ReadMagic(written));
    ASSERT_TRUE(ScenarioInfo::Read(read, written));
    EXPECT_EQ(written.Position(), expected.size());
    // The open slot goes to a human when read.
    ASSERT_EQ(read.slots.size(), 1u);
    EXPECT_EQ(read.slots[0].control, PlayerSlot::ControlHuman);
    // Read changed only the control, so putting the open value back makes the rest comparable.
    ScenarioInfo asWritten = read;
    asWritten.slots[0].control = PlayerSlot::ControlOpen;
    EXPECT_EQ(asWritten, info);
}

// The writer fails on what its reader would refuse.
TEST(ScenarioInfo, WriterRefusesWhatTheReaderRefuses)
{
    ScenarioInfo longName = SampleInfo();
    std::u16string units(ScenarioInfo::MaxTextLength + 1, u'x');
    longName.name = String(units.c_str());
    ScenarioInfo sevenSlots = SampleInfo();
    sevenSlots.slots.resize(7);
    for (const ScenarioInfo& info : {longName, sevenSlots}) {
        MemoryStream written;
        EXPECT_FALSE(info.Write(written));
    }
    ScenarioInfo limit = SampleInfo();
    limit.author = String(std::u16string(ScenarioInfo::MaxTextLength, u'y').c_str());
    MemoryStream written;
    EXPECT_TRUE(limit.Write(written));
}

// The magic's cases, for the bytes and for an open file alike: the bytes, where the read starts, and
// whether the four bytes there are the magic.
struct MagicCase {
    std::vector<uint8_t> bytes;
    uint32_t at;
    bool reads;
};
// The fifth case starts at 1 in a four-byte stream: only three bytes are left, so the read fails
// and the position stays 1.
const MagicCase MagicCases[] = {
    {{'G', 'M', 'A', 'P', 57}, 0, true}, {{0, 'G', 'M', 'A', 'P'}, 1, true}, {{'G', 'M', 'A', 'X', 57}, 0, false},
    {{'G', 'M', 'A'}, 0, false},         {{'G', 'M', 'A', 'P'}, 1, false},   {{}, 0, false},
};

// Only the four magic bytes are stepped over; anything else leaves the stream where it stood.
TEST(ScenarioInfo, MagicIsCheckedWhereTheStreamStands)
{
    for (const MagicCase& c : MagicCases) {
        MemoryStream stream;
        stream.Attach(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()));
        stream.SetPosition(c.at);
        EXPECT_EQ(ScenarioInfo::ReadMagic(stream), c.reads) << c.bytes.size() << " at " << c.at;
        EXPECT_EQ(stream.Position(), c.at + (c.reads ? 4u : 0u));
    }
}

TEST(ScenarioInfo, EmptyTextsAndNoCurrentPlayerReadBack)
{
    ScenarioInfo info = SampleInfo();
    info.name = String();
    info.author = String();
    // Stored in two bytes as FF FF, this has to come back as -1 and not as 65535.
    info.currentPlayer = -1;
    MemoryStream body = HeaderBody(info);
    ScenarioInfo read;
    ASSERT_TRUE(ScenarioInfo::Read(read, body));
    EXPECT_TRUE(read.name.IsEmpty());
    EXPECT_EQ(read.currentPlayer, -1);
    EXPECT_EQ(read, info);
}

TEST(ScenarioInfo, OpenControlsAreDecidedByTypeByte)
{
    struct Case {
        std::vector<int> types;
        std::vector<int> expected;
    };
    // The first slot whose type byte is not 1 gets control 1, the human, and the others get 2. In
    // {1, 0, 2} slot 0 is passed over, slot 1 becomes human and slot 2 comes too late.
    const Case cases[] = {
        {{1, 0, 2}, {2, 1, 2}},
        {{1, 1, 1}, {2, 2, 2}},
        {{2, 0, 1}, {1, 2, 2}},
        {{0}, {1}},
    };
    for (const Case& c : cases) {
        ScenarioInfo info = SampleInfo();
        info.kind = 0;
        info.slots.clear();
        for (size_t i = 0; i < c.types.size(); ++i) {
            PlayerSlot slot;
            // Colours must differ, as Read refuses a header that uses one twice.
            slot.colour = static_cast<int32_t>(i);
            slot.typeByte = c.types[i];
            slot.control = PlayerSlot::ControlOpen;
            info.slots.push_back(slot);
        }
        MemoryStream body = HeaderBody(info);
        ScenarioInfo read;
        ASSERT_TRUE(ScenarioInfo::Read(read, body));
        ASSERT_EQ(read.slots.size(), c.expected.size());
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(read.slots[i].control, c.expected[i]) << "slot " << i;
    }
}

TEST(ScenarioInfo, OnlyMapsMayLeaveTheDifficultyOpen)
{
    struct Case {
        uint16_t kind;
        int32_t difficulty;
        bool reads;
    };
    // -1 is the open difficulty, accepted for kinds 0 and 1 but not for 2. -2 is refused even
    // there, so a reader can't take just any negative value as open.
    const Case cases[] = {
        {0, -1, true}, {1, -1, true}, {2, -1, false}, {0, -2, false}, {1, -2, false}, {0, 4, true}, {2, 0, true},
    };
    for (const Case& c : cases) {
        ScenarioInfo info = SampleInfo();
        info.kind = c.kind;
        info.difficulty = c.difficulty;
        MemoryStream body = HeaderBody(info);
        ScenarioInfo read;
        EXPECT_EQ(ScenarioInfo::Read(read, body), c.reads) << "kind " << c.kind << " difficulty " << c.difficulty;
        if (c.reads) {
            EXPECT_EQ(read.difficulty, c.difficulty);
        }
    }
}

TEST(ScenarioInfo, CountsTheSlotsAHumanMayTake)
{
    struct Case {
        std::vector<int> allowed;
        int humanCapable;
    };
    // Type bytes 0 and 2 count and 1 does not: {0, 1, 2} gives 2.
    const Case cases[] = {{{}, 0}, {{1, 1, 1}, 0}, {{0, 1, 2}, 2}, {{2, 2}, 2}, {{1, 0}, 1}};
    for (const Case& c : cases) {
        ScenarioInfo info;
        for (int allowed : c.allowed) {
            PlayerSlot slot;
            slot.typeByte = allowed;
            info.slots.push_back(slot);
        }
        EXPECT_EQ(info.CountPlayerSlots(), c.humanCapable) << c.allowed.size() << " slots";
    }
}

TEST(ScenarioInfo, NormalizePutsHumansFirstAndSetsTheMode)
{
    ScenarioInfo info;
    for (int colour : {0, 1, 2}) {
        PlayerSlot slot;
        slot.colour = colour;
        slot.control = colour == 0 ? PlayerSlot::ControlComputer : PlayerSlot::ControlHuman;
        info.slots.push_back(slot);
    }
    // Moving humans forward keeps the order inside each group: colours 0, 1, 2 with 0 the computer
    // become 1, 2, 0. Two humans make the mode 2.
    ScenarioInfo::NormalizePlayers(info);
    ASSERT_EQ(info.slots.size(), 3u);
    EXPECT_EQ(info.slots[0].colour, 1);
    EXPECT_EQ(info.slots[1].colour, 2);
    EXPECT_EQ(info.slots[2].colour, 0);
    EXPECT_EQ(info.gameMode, 2);

    // Colour 2 goes to the computer, which leaves one human and mode 1; it stays ahead of colour 0
    // because the order among computers is kept.
    info.slots[1].control = PlayerSlot::ControlComputer;
    ScenarioInfo::NormalizePlayers(info);
    EXPECT_EQ(info.gameMode, 1);
    EXPECT_EQ(info.slots[0].colour, 1);
    EXPECT_EQ(info.slots[1].colour, 2);

    for (PlayerSlot& slot : info.slots)
        slot.control = PlayerSlot::ControlComputer;
    ScenarioInfo::NormalizePlayers(info);
    EXPECT_EQ(info.gameMode, 2);  // no human at all
}

// Offsets into the body (after the magic) of the sample header.
constexpr uint32_t VersionAt = 0;
constexpr uint32_t KindAt = 2;
// The four-byte save time and seed fill bytes 4 to 11, between the kind and this.
constexpr uint32_t SizeClassAt = 12;
constexpr uint32_t NameCountAt = 13;

// Finds the slot count behind the four texts: 13 bytes in front, four per text count, two per
// character, then day (4), mode (2) and difficulty (1). The sample has 11 + 16 + 7 + 8 = 42
// characters, so the result is 13 + 100 + 7 = 120.
uint32_t SlotCountAt(const ScenarioInfo& info)
{
    const uint32_t texts =
        4 * 4 + 2 * (info.name.Length() + info.description.Length() + info.thirdText.Length() + info.author.Length());
    return 13 + texts + 4 + 2 + 1;
}

// Each damage is applied alone to a fresh copy of good bytes, and Read must fail without having
// touched its target, even where the bad value sits in the last field, the height.
TEST(ScenarioInfo, DamagedHeadersAreRefusedWholeAndLeaveTheRecord)
{
    const ScenarioInfo sample = SampleInfo();
    const uint32_t slots = SlotCountAt(sample);
    const uint32_t firstSlot = slots + 2;
    // Two slots of 37 bytes starting at 122 end at 196; the current player takes two bytes there,
    // then come the width at 198 and the height at 200.
    const uint32_t afterSlots = firstSlot + 2 * ScenarioInfo::SlotBytes;
    struct Damage {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> apply;
    };
    auto setU16 = [](std::vector<uint8_t>& b, uint32_t at, uint16_t v) {
        b[at] = static_cast<uint8_t>(v);
        b[at + 1] = static_cast<uint8_t>(v >> 8);
    };
    auto setU32 = [](std::vector<uint8_t>& b, uint32_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    // The difficulty is the byte just before the slot count, and -1 is refused there because the
    // sample is of kind 2. Five slots are few enough as a count but need 185 bytes where 80 are
    // left. For the colour used twice, the second slot's 3 becomes the first slot's 0. The cut
    // before the size keeps the current player and half the width; the cut inside the name keeps
    // its count and one of eleven characters.
    const Damage damages[] = {
        {"version 56", [&](auto& b) { setU16(b, VersionAt, 56); }},
        {"version 58", [&](auto& b) { setU16(b, VersionAt, 58); }},
        {"kind 3", [&](auto& b) { setU16(b, KindAt, 3); }},
        {"size class 4", [&](auto& b) { b[SizeClassAt] = 4; }},
        {"name count huge", [&](auto& b) { setU32(b, NameCountAt, 0x7FFFFFFF); }},
        {"name count over the limit", [&](auto& b) { setU32(b, NameCountAt, ScenarioInfo::MaxTextLength + 1); }},
        {"difficulty 5", [&](auto& b) { b[slots - 1] = 5; }},
        {"difficulty -1", [&](auto& b) { b[slots - 1] = 0xFF; }},
        {"seven slots", [&](auto& b) { setU16(b, slots, 7); }},
        {"more slots than bytes", [&](auto& b) { setU16(b, slots, 5); }},
        {"colour 6", [&](auto& b) { b[firstSlot] = 6; }},
        {"colour -1", [&](auto& b) { b[firstSlot] = 0xFF; }},
        {"colour twice", [&](auto& b) { b[firstSlot + ScenarioInfo::SlotBytes] = 0; }},
        {"race 7", [&](auto& b) { b[firstSlot + 1] = 7; }},
        {"type byte 3", [&](auto& b) { b[firstSlot + 2] = 3; }},
        {"control 3", [&](auto& b) { b[firstSlot + 3] = 3; }},
        {"width 0", [&](auto& b) { setU16(b, afterSlots + 2, 0); }},
        {"height 0", [&](auto& b) { setU16(b, afterSlots + 4, 0); }},
        {"width over the limit", [&](auto& b) { setU16(b, afterSlots + 2, ScenarioInfo::MaxMapSide + 1); }},
        {"cut before the size", [&](auto& b) { b.resize(afterSlots + 3); }},
        {"cut inside a slot", [&](auto& b) { b.resize(firstSlot + 20); }},
        {"cut inside the name", [&](auto& b) { b.resize(NameCountAt + 6); }},
        {"empty", [&](auto& b) { b.clear(); }},
    };
    MemoryStream good = HeaderBody(sample);
    const std::vector<uint8_t> original(good.Data(), good.Data() + good.Size());
    for (const Damage& damage : damages) {
        std::vector<uint8_t> bytes = original;
        damage.apply(bytes);
        MemoryStream body;
        if (!bytes.empty())
            body.Write(bytes.data(), static_cast<uint32_t>(bytes.size()), 1);
        body.Rewind();
        ScenarioInfo target;
        // Values unlike a new record's would expose a reader that clears or half fills the target
        // before it fails.
        target.name = String(u"untouched");
        target.slots.resize(1);
        target.slots[0].colour = 4;
        const ScenarioInfo before = target;
        EXPECT_FALSE(ScenarioInfo::Read(target, body)) << damage.what;
        EXPECT_EQ(target, before) << damage.what;
    }
}

// Gives each test its own folder, since gtest builds a new fixture per test.
class ScenarioFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/zv-scenarios-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_host = pattern;
        // The slash is added here because file names are joined on without one.
        m_folder = String::FromUtf8((m_host + "/").c_str());
    }
    // Recursive, as one test leaves a subfolder and a pipe behind.
    void TearDown() override { std::system(("rm -rf '" + m_host + "'").c_str()); }

    void WriteFile(const char* name, const std::vector<uint8_t>& bytes)
    {
        const String path = String::Concat(m_folder, String::FromUtf8(name));
        ASSERT_TRUE(ReplaceWholeFile(path, bytes.data(), static_cast<uint32_t>(bytes.size())));
    }
    static std::vector<uint8_t> Bytes(const ScenarioInfo& info, const char* bodyTail = "BODY")
    {
        MemoryStream written;
        // EXPECT rather than ASSERT, which returns without a value and so does not fit a function
        // that returns one.
        EXPECT_TRUE(info.Write(written));
        std::vector<uint8_t> bytes(written.Data(), written.Data() + written.Size());
        bytes.insert(bytes.end(), bodyTail, bodyTail + std::strlen(bodyTail));
        return bytes;
    }

    std::string m_host;
    String m_folder;
};

TEST_F(ScenarioFolder, ListingSkipsBadFilesAndKeepsGoodOnes)
{
    ScenarioInfo first = SampleInfo();
    first.name = String(u"First");
    ScenarioInfo second = SampleInfo();
    second.name = String(u"Second");
    WriteFile("first.zvm", Bytes(first));
    WriteFile("second.zvm", Bytes(second));
    std::vector<uint8_t> wrongMagic = Bytes(first);
    wrongMagic[0] = 'X';
    WriteFile("magic.zvm", wrongMagic);
    std::vector<uint8_t> cut = Bytes(first);
    // The name starts at byte 21 (magic 4, fields 13, count 4) and "First" takes 10 bytes, so
    // keeping 30 cuts off its last one.
    cut.resize(30);
    WriteFile("cut.zvm", cut);
    WriteFile("empty.zvm", {});
    // A whole valid header under another extension, so only the file name can keep it out.
    WriteFile("other.txt", Bytes(first));
    ASSERT_EQ(mkdir((m_host + "/folder.zvm").c_str(), 0700), 0);
    // A pipe is skipped like a damaged file, not waited on.
    ASSERT_EQ(mkfifo((m_host + "/pipe.zvm").c_str(), 0600), 0);

    std::vector<ScenarioInfo> list;
    list.push_back(ScenarioInfo{});  // appended to, not replaced
    EXPECT_EQ(ScanScenarioMaps(m_folder, list), 2);
    ASSERT_EQ(list.size(), 3u);
    std::vector<std::string> names;
    for (size_t i = 1; i < list.size(); ++i) {
        names.push_back(list[i].name.ToUtf8());
        // Neither value is in the header bytes, so the scan itself has to fill them in.
        EXPECT_EQ(list[i].isMap, 1);
        EXPECT_FALSE(list[i].filePath.IsEmpty());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"First", "Second"}));
}

TEST_F(ScenarioFolder, FileReaderStopsAtTheBody)
{
    WriteFile("one.zvm", Bytes(SampleInfo(), "XYZ"));
    FileStreamRef file(FileStream::Open(String::Concat(m_folder, String(u"one.zvm"))));
    ASSERT_TRUE(file);
    ASSERT_TRUE(ScenarioInfo::ReadMagic(*file));
    ScenarioInfo info;
    ASSERT_TRUE(ScenarioInfo::Read(info, *file));
    EXPECT_EQ(info, SampleInfo());
    char body[3];
    // Reading on gives the body's first byte, so the header reader may not leave the file further
    // ahead than it used.
    ASSERT_EQ(file->Read(body, 3), 3u);
    EXPECT_EQ(std::memcmp(body, "XYZ", 3), 0);
}

// As on the bytes: the magic of an open file is stepped over only where it is whole, else the file stays
// where it stood.
TEST_F(ScenarioFolder, FileMagicIsCheckedWhereTheFileStands)
{
    for (const MagicCase& c : MagicCases) {
        WriteFile("magic.zvm", c.bytes);
        FileStreamRef file(FileStream::Open(String::Concat(m_folder, String(u"magic.zvm"))));
        ASSERT_TRUE(file);
        ASSERT_EQ(file->Seek(static_cast<int32_t>(c.at), 0), c.at);
        EXPECT_EQ(ScenarioInfo::ReadMagic(*file), c.reads) << c.bytes.size() << " at " << c.at;
        // A short read must be undone as well: with only G, M, A in the file, the position goes
        // back to 0.
        EXPECT_EQ(file->Tell(), c.at + (c.reads ? 4u : 0u));
    }
}

}  // namespace
