/*
 * Walks small records to and from memory streams and checks the bytes, the values and the failure
 * state left behind. One template per record type lists its fields and serves reader and writer
 * alike, so both directions share one field order. The first tests build byte images by hand and
 * read them through fixed-size records and counted lists; later ones write, then read back or
 * compare sizes. The last test writes a whole run at once and holds it against the same records
 * written singly from an identical starting stream.
 */
#include "game/model/files/RecordArchive.h"
#include "game/model/files/RecordFields.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// In the stream a pair takes 3 bytes, low byte of the number first: 0x34, 0x12, 0x11 is {0x1234,
// 0x11}. That is the record size the tests pass, not sizeof(Pair), which may include padding.
struct Pair {
    uint16_t number = 0;
    uint8_t flag = 0;
    bool operator==(const Pair&) const = default;
};

// How a record is walked: its two fields, only the first, or the two with the flag 0x22 refused.
enum class Walk {
    Both,
    NumberOnly,
    RefuseFlag22
};

// RecordRef lets the one template take a const Pair from a writer and a mutable one that a reader
// fills.
template <typename Archive>
void TransferPair(Archive& a, RecordRef<Archive, Pair> pair, Walk walk)
{
    a.template As<uint16_t>(pair.number);
    if (walk == Walk::NumberOnly)
        return;
    a.template As<uint8_t>(pair.flag);
    // The check has to follow the transfer of the flag: when reading, the field holds the stream's
    // value only from then on.
    if (walk == Walk::RefuseFlag22)
        a.Require(pair.flag != 0x22);
}

MemoryStream StreamOf(const std::vector<uint8_t>& bytes)
{
    MemoryStream stream(static_cast<uint32_t>(bytes.size()));
    // An empty vector may give a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!bytes.empty())
        std::memcpy(stream.MutableData(), bytes.data(), bytes.size());
    // The bytes were copied in through the raw pointer, so the stream has to be told how many of
    // them count as content.
    stream.SetSize(static_cast<uint32_t>(bytes.size()));
    return stream;
}

TEST(RecordArchive, RecordsOfAFixedSizeAreReadFromOneCheckedBlock)
{
    // A count of 2, two 3-byte records, and one byte after them.
    const std::vector<uint8_t> twoRecords = {2, 0x34, 0x12, 0x11, 0xCD, 0xAB, 0x22, 0x77};
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        uint32_t recordSize;
        Walk walk;
        bool ok;
    };
    // A count of 3 asks for 3 * 3 = 9 bytes where 7 follow it. The two size mismatches do fit the
    // stream, needing 6 and 4 bytes, so there it is the walk that must use its record exactly:
    // NumberOnly leaves one byte of three, and Both wants a third byte of two.
    const Case cases[] = {
        {"each record takes its size", twoRecords, 3, Walk::Both, true},
        {"more records than the bytes hold", {3, 0x34, 0x12, 0x11, 0xCD, 0xAB, 0x22, 0x77}, 3, Walk::Both, false},
        {"records shorter than their size", twoRecords, 3, Walk::NumberOnly, false},
        {"records longer than their size", twoRecords, 2, Walk::Both, false},
        {"a record refused by its values", twoRecords, 3, Walk::RefuseFlag22, false},
        {"no records", {0, 0x77}, 3, Walk::Both, true},
    };
    for (const Case& c : cases) {
        MemoryStream stream = StreamOf(c.bytes);
        RecordReader reader(stream);
        std::vector<Pair> pairs;
        const bool read =
            reader.Records<uint8_t>(pairs, c.recordSize, [&c](auto& a, Pair& pair) { TransferPair(a, pair, c.walk); });
        EXPECT_EQ(read, c.ok) << c.what;
        EXPECT_EQ(reader.Ok(), c.ok) << c.what;
        if (!c.ok)
            continue;
        // The stream goes on right after the records.
        uint8_t after = 0;
        // With two records this is the byte at index 1 + 2 * 3 = 7, with none the one at index 1;
        // any other value means the reader stopped in the wrong place.
        reader.As<uint8_t>(after);
        EXPECT_TRUE(reader.Ok()) << c.what;
        EXPECT_EQ(after, 0x77) << c.what;
        if (c.bytes[0] == 2)
            EXPECT_EQ(pairs, (std::vector<Pair>{{0x1234, 0x11}, {0xABCD, 0x22}})) << c.what;
        else
            EXPECT_TRUE(pairs.empty()) << c.what;
    }
}

TEST(RecordArchive, WrittenRecordsReadBack)
{
    // 0xFFFF fills the number and 300 needs both of its bytes, so a lost or swapped byte shows up.
    const std::vector<Pair> pairs = {{1, 2}, {0xFFFF, 0}, {300, 0xFE}};
    MemoryStream stream;
    RecordWriter writer(stream);
    ASSERT_TRUE(
        writer.Records<uint16_t>(pairs, 3, [](auto& a, const Pair& pair) { TransferPair(a, pair, Walk::Both); }));
    // Two bytes of count and three records of 3 bytes, 11 in all, with no padding or record size
    // stored. The reader below must therefore name the same count type and size.
    EXPECT_EQ(stream.Size(), 2u + 3 * 3);

    // Writing leaves the position at the end, so reading has to start over.
    stream.Rewind();
    RecordReader reader(stream);
    std::vector<Pair> read;
    ASSERT_TRUE(reader.Records<uint16_t>(read, 3, [](auto& a, Pair& pair) { TransferPair(a, pair, Walk::Both); }));
    EXPECT_EQ(read, pairs);
}

// A counted list whose elements are walked in place: the count is held to the reader's limit and to the
// bytes left before the list is made, and a list the reader would refuse is never written.
TEST(RecordArchive, CountedListsKeepToTheirLimitBothWays)
{
    const auto walk = [](auto& a, auto& pair) { TransferPair(a, pair, Walk::RefuseFlag22); };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        size_t maxCount;
        bool ok;
    };
    // A count equal to the limit passes. The count of 200 is under its limit of 255 but needs 600
    // bytes where 3 are left, so the bytes alone refuse it; the short last record needs 6 and has
    // 5.
    const Case cases[] = {
        {"two records within the limit", {2, 0x34, 0x12, 0x11, 0xCD, 0xAB, 0x33}, 2, true},
        {"one past the limit", {2, 0x34, 0x12, 0x11, 0xCD, 0xAB, 0x33}, 1, false},
        {"more than the bytes hold", {200, 0x34, 0x12, 0x11}, 255, false},
        {"a record refused by its values", {2, 0x34, 0x12, 0x22, 0xCD, 0xAB, 0x33}, 2, false},
        {"a short last record", {2, 0x34, 0x12, 0x11, 0xCD, 0xAB}, 2, false},
        {"no count at all", {}, 2, false},
    };
    for (const Case& c : cases) {
        MemoryStream stream = StreamOf(c.bytes);
        RecordReader reader(stream);
        std::vector<Pair> pairs;
        EXPECT_EQ(reader.List<uint8_t>(pairs, 3, c.maxCount, walk), c.ok) << c.what;
        EXPECT_EQ(reader.Ok(), c.ok) << c.what;
        if (!c.ok)
            continue;
        EXPECT_EQ(pairs, (std::vector<Pair>{{0x1234, 0x11}, {0xABCD, 0x33}})) << c.what;
        EXPECT_EQ(stream.Remaining(), 0u) << c.what;

        // What was read writes back to the same bytes, and not past a lower limit.
        MemoryStream out;
        RecordWriter writer(out);
        ASSERT_TRUE(writer.List<uint8_t>(pairs, 3, c.maxCount, walk)) << c.what;
        EXPECT_EQ(std::vector<uint8_t>(out.Data(), out.Data() + out.Size()), c.bytes) << c.what;
        // The limit here is 2 - 1 = 1 for two pairs. The size of 0 shows that not even the count
        // byte went out before the refusal.
        MemoryStream refused;
        RecordWriter tooMany(refused);
        EXPECT_FALSE(tooMany.List<uint8_t>(pairs, 3, pairs.size() - 1, walk)) << c.what;
        EXPECT_EQ(refused.Size(), 0u) << c.what;
    }
}

TEST(RecordArchive, ACountTheStoredTypeCannotHoldIsNotWritten)
{
    MemoryStream stream;
    RecordWriter writer(stream);
    // 255 is the most a uint8_t holds; 256 would be stored as 0. The refusal adds nothing, and the
    // byte from the first count stays.
    EXPECT_TRUE(writer.CountOnly<uint8_t>(255, 1));
    EXPECT_EQ(stream.Size(), 1u);
    EXPECT_FALSE(writer.CountOnly<uint8_t>(256, 1));
    EXPECT_FALSE(writer.Ok());
    EXPECT_EQ(stream.Size(), 1u);
}

// A record with a string among its fields; the writer refuses the flag 0x22.
struct Note {
    uint16_t number = 0;
    uint8_t flag = 0;
    String text;
};

// The text makes the record's length vary, so no fixed record size applies. The flag is checked
// last, after the number and text have already gone through the archive.
template <typename Archive>
void TransferNote(Archive& a, RecordRef<Archive, Note> note)
{
    a.template As<uint16_t>(note.number);
    TransferString(a, note.text);
    a.template As<uint8_t>(note.flag);
    a.Require(note.flag != 0x22);
}

// The streams a run of records meets in a saver: where it starts and how much room it may take.
enum class RunStream {
    Fresh,
    AfterBytes,
    PastTheWrittenEnd,
    Measuring,
    PinnedWithJustTheRoom,
    PinnedWithTooLittle
};

// Called twice for a case with the same arguments, so that the run and the record-by-record stream
// start out alike.
MemoryStream StreamFor(RunStream kind, uint32_t runBytes)
{
    MemoryStream stream;
    switch (kind) {
    case RunStream::Fresh:
        break;
    case RunStream::AfterBytes:
        stream.Write("lead", 4, 1);
        break;
    case RunStream::PastTheWrittenEnd:
        stream.Write("lead", 4, 1);
        // Four bytes are written, so the records start after a gap of five, at 4 to 8.
        stream.SetPosition(9);
        break;
    case RunStream::Measuring:
        stream.Measure();
        stream.Write("lead", 4, 1);
        break;
    case RunStream::PinnedWithJustTheRoom:
    case RunStream::PinnedWithTooLittle:
        stream.Reallocate(0, 1);
        stream.Write("lead", 4, 1);
        // The room is reserved after the lead and before the pin, since a pinned stream cannot
        // grow to fit the run.
        stream.Reserve(kind == RunStream::PinnedWithJustTheRoom ? runBytes : runBytes - 1);
        stream.Pin(true);
        break;
    }
    return stream;
}

TEST(RecordArchive, ARunOfRecordsWritesWhatRecordByRecordWritesOrNothing)
{
    const auto walk = [](auto& a, auto& note) { TransferNote(a, note); };
    const std::vector<Note> notes = {
        {1, 2, String()}, {0xFFFF, 0xFE, String(u"Orcs of the hills.")}, {300, 0, String(u"x")}};
    // Each note takes 2 bytes of number, 1 of flag and 4 for the string before its characters, 7
    // in all; the texts add 0 + 18 + 1 = 19 characters of 2 bytes. The run is 21 + 38 = 59 bytes.
    const uint32_t runBytes = 3 * 7 + 2 * 19;
    // Only the last note is bad, so the two good ones before it must be taken back as well.
    std::vector<Note> refused = notes;
    refused[2].flag = 0x22;
    struct Case {
        const char* what;
        RunStream stream;
        const std::vector<Note>* records;
        bool ok;
    };
    const std::vector<Note> none;
    const Case cases[] = {
        {"a fresh stream", RunStream::Fresh, &notes, true},
        {"after bytes already written", RunStream::AfterBytes, &notes, true},
        {"past the written end, the gap zeroed", RunStream::PastTheWrittenEnd, &notes, true},
        {"a stream that only measures", RunStream::Measuring, &notes, true},
        {"a pinned stream with just the room", RunStream::PinnedWithJustTheRoom, &notes, true},
        {"no records", RunStream::AfterBytes, &none, true},
        {"a pinned stream with a byte too little", RunStream::PinnedWithTooLittle, &notes, false},
        {"the last record refused by its values", RunStream::AfterBytes, &refused, false},
    };
    for (const Case& c : cases) {
        const std::vector<Note>& records = *c.records;
        MemoryStream run = StreamFor(c.stream, runBytes);
        const uint32_t sizeBefore = run.Size();
        const uint32_t positionBefore = run.Position();
        // The return type is spelled out because a plain lambda would return a copy of each note.
        const bool written = WriteRecordRun(
            run, records.size(), [&records](size_t i) -> const Note& { return records[i]; }, walk);
        EXPECT_EQ(written, c.ok) << c.what;
        EXPECT_EQ(run.Failed(), !c.ok) << c.what;
        if (!c.ok) {
            EXPECT_EQ(run.Size(), sizeBefore) << c.what;
            EXPECT_EQ(run.Position(), positionBefore) << c.what;
            continue;
        }
        MemoryStream byRecord = StreamFor(c.stream, runBytes);
        for (const Note& note : records)
            ASSERT_TRUE(WriteRecord(byRecord, note, walk)) << c.what;
        EXPECT_EQ(run.Size(), byRecord.Size()) << c.what;
        EXPECT_EQ(run.Position(), byRecord.Position()) << c.what;
        // For the measuring stream, size and position are all that is compared.
        if (c.stream != RunStream::Measuring) {
            EXPECT_EQ(std::vector<uint8_t>(run.Data(), run.Data() + run.Size()),
                      std::vector<uint8_t>(byRecord.Data(), byRecord.Data() + byRecord.Size()))
                << c.what;
        }
    }
}

}  // namespace
