#include "tests/support/StreamTestSupport.h"
#include "vuvoz/io/MemoryStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

TEST(MemoryStream, GrowsInWholeBlocks)
{
    MemoryStream small;
    EXPECT_EQ(small.Capacity(), 0u);
    EXPECT_EQ(small.Data(), nullptr);
    EXPECT_EQ(small.BlockSize(), 512u);
    ASSERT_TRUE(small.WriteU8(7));
    EXPECT_EQ(small.Capacity(), 512u);
    EXPECT_EQ(small.Size(), 1u);

    std::vector<uint8_t> block(600, 0xAB);
    MemoryStream large;
    EXPECT_EQ(large.Write(block.data(), 600, 1), 600u);
    EXPECT_EQ(large.Capacity(), 1024u);

    MemoryStream custom(10, 16);
    EXPECT_EQ(custom.Capacity(), 10u);
    custom.SetPosition(8);
    EXPECT_EQ(custom.Write(block.data(), 3, 3), 3u);  // position + 9 = 17: two blocks of 16
    EXPECT_EQ(custom.Capacity(), 32u);
    EXPECT_EQ(custom.Size(), 17u);
    EXPECT_EQ(custom.Data()[0], 0);  // bytes never written read as zeros
}

TEST(MemoryStream, ValuesAreLittleEndian)
{
    MemoryStream stream;
    stream.WriteU8(0x01);
    stream.WriteU16(0x0302);
    stream.WriteU32(0x07060504);
    stream.WriteI16(-2);
    stream.WriteI32(-3);
    EXPECT_EQ(Bytes(stream),
              (std::vector<uint8_t>{0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0xFE, 0xFF, 0xFD, 0xFF, 0xFF, 0xFF}));

    stream.Rewind();
    uint8_t a = 0;
    uint16_t b = 0;
    uint32_t c = 0;
    int16_t d = 0;
    int32_t e = 0;
    EXPECT_TRUE(stream.ReadU8(a) && stream.ReadU16(b) && stream.ReadU32(c) && stream.ReadI16(d) && stream.ReadI32(e));
    EXPECT_EQ(a, 0x01);
    EXPECT_EQ(b, 0x0302);
    EXPECT_EQ(c, 0x07060504u);
    EXPECT_EQ(d, -2);
    EXPECT_EQ(e, -3);
    EXPECT_TRUE(stream.Ok());
}

TEST(MemoryStream, AShortReadCopiesNothingAndFailsStickily)
{
    const uint8_t bytes[3] = {1, 2, 3};
    MemoryStream stream;
    stream.Attach(bytes, 3);

    uint32_t value = 0xDEADBEEF;
    EXPECT_FALSE(stream.ReadU32(value));
    EXPECT_EQ(value, 0xDEADBEEFu);
    EXPECT_EQ(stream.Position(), 0u);
    EXPECT_TRUE(stream.Failed());

    // Later reads that fit still work, but the failure stays for the loader to see.
    uint16_t half = 0;
    EXPECT_TRUE(stream.ReadU16(half));
    EXPECT_EQ(half, 0x0201);
    EXPECT_TRUE(stream.Failed());
    stream.ClearFailure();
    EXPECT_TRUE(stream.Ok());
}

TEST(MemoryStream, ReadBoundsAndOverflowingSizes)
{
    std::vector<uint8_t> bytes(16, 9);
    MemoryStream stream;
    stream.Attach(bytes.data(), 16);
    uint8_t out[16];

    struct Case {
        const char* what;
        uint32_t position, count, size, result;
        bool fails;
    };
    const Case cases[] = {
        {"all of it", 0, 4, 4, 4, false},
        {"one byte too many", 1, 4, 4, 0, true},
        {"at the end", 16, 1, 1, 0, true},
        {"beyond the end", 1000, 1, 1, 0, true},
        {"count x size wraps 32 bits", 0, 0x80000000u, 2, 0, true},
        {"count x size wraps to 16", 0, 0x40000001u, 16, 0, true},
        {"position + n wraps", 8, 0xFFFFFFFCu, 1, 0, true},
        {"nothing asked", 0, 0, 4, 0, false},
    };
    for (const Case& c : cases) {
        stream.ClearFailure();
        stream.SetPosition(c.position);
        EXPECT_EQ(stream.Read(out, c.count, c.size), c.result) << c.what;
        EXPECT_EQ(stream.Failed(), c.fails) << c.what;
        if (c.result == 0) {
            EXPECT_EQ(stream.Position(), c.position) << c.what;
        }
    }
    stream.ClearFailure();
    EXPECT_EQ(stream.Read(nullptr, 1, 1), 0u);
    EXPECT_TRUE(stream.Failed());
}

TEST(MemoryStream, WritesThatCannotHappen)
{
    MemoryStream stream;
    EXPECT_EQ(stream.Write(nullptr, 1, 1), 0u);
    EXPECT_EQ(stream.Write("x", 0, 1), 0u);
    EXPECT_TRUE(stream.Ok());  // nothing to write is not a failure

    // A write whose size cannot be told in 32 bits writes nothing.
    EXPECT_EQ(stream.Write("x", 0x80000000u, 4), 0u);
    EXPECT_TRUE(stream.Failed());
    EXPECT_EQ(stream.Size(), 0u);
    EXPECT_EQ(stream.Capacity(), 0u);

    // Nor does one that would move the position past 4 GB.
    MemoryStream far;
    far.SetPosition(0xFFFFFFF0u);
    EXPECT_EQ(far.Write("0123456789abcdefghij", 20, 1), 0u);
    EXPECT_TRUE(far.Failed());
    EXPECT_EQ(far.Capacity(), 0u);

    // A borrowed buffer is never written.
    uint8_t bytes[4] = {1, 2, 3, 4};
    MemoryStream borrowed;
    borrowed.Attach(bytes, 4);
    EXPECT_EQ(borrowed.Write("zz", 2, 1), 0u);
    EXPECT_TRUE(borrowed.Failed());
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(borrowed.MutableData(), nullptr);
}

TEST(MemoryStream, MarkIsTheHighestWrittenPosition)
{
    MemoryStream stream;
    stream.Write("abcdef", 6, 1);
    stream.SetPosition(2);
    stream.Write("XY", 2, 1);
    EXPECT_EQ(stream.Size(), 6u);
    EXPECT_EQ(stream.Position(), 4u);
    EXPECT_EQ(0, std::memcmp(stream.Data(), "abXYef", 6));
}

TEST(MemoryStream, FreeReallocateAndMove)
{
    MemoryStream stream(100);
    stream.Write("abc", 3, 1);
    stream.MarkFailed();
    stream.Free();
    EXPECT_EQ(stream.Data(), nullptr);
    EXPECT_EQ(stream.Capacity(), 0u);
    EXPECT_EQ(stream.Size(), 0u);
    EXPECT_EQ(stream.Position(), 0u);
    EXPECT_TRUE(stream.Ok());

    ASSERT_TRUE(stream.Reallocate(40, 0));
    EXPECT_EQ(stream.Capacity(), 40u);
    EXPECT_EQ(stream.BlockSize(), 512u);
    EXPECT_EQ(stream.Size(), 0u);
    stream.SetSize(1000);  // kept within the capacity
    EXPECT_EQ(stream.Size(), 40u);
    ASSERT_TRUE(stream.Reallocate(0, 64));
    EXPECT_EQ(stream.Data(), nullptr);
    EXPECT_EQ(stream.BlockSize(), 64u);

    MemoryStream source;
    source.Write("hello", 5, 1);
    MemoryStream target(std::move(source));
    EXPECT_EQ(source.Data(), nullptr);
    EXPECT_EQ(target.Size(), 5u);
    EXPECT_EQ(0, std::memcmp(target.Data(), "hello", 5));
}

TEST(MemoryStream, SkipStaysInside)
{
    const uint8_t bytes[5] = {};
    MemoryStream stream;
    stream.Attach(bytes, 5);
    EXPECT_TRUE(stream.Skip(5));
    EXPECT_EQ(stream.Position(), 5u);
    EXPECT_FALSE(stream.Skip(1));
    EXPECT_EQ(stream.Position(), 5u);
    EXPECT_TRUE(stream.Failed());
}

TEST(MemoryStream, ReadsStopAtTheBytesTheStreamHolds)
{
    // Growing does not clear the new room, so what a read may reach is what was written, cleared or
    // filled from outside, case by case.
    struct Case {
        const char* what;
        uint32_t capacity;  // allocated cleared when not 0
        uint32_t writeAt;  // one byte written there
        uint32_t readable;  // bytes a read from 0 finds
    };
    const Case cases[] = {
        {"written from the start", 0, 0, 1},
        {"a write beyond the end zeroes the gap", 0, 100, 101},
        {"within a cleared buffer", 64, 10, 64},
        {"beyond a cleared buffer", 64, 600, 601},
    };
    for (const Case& c : cases) {
        MemoryStream stream(c.capacity, 16);
        stream.SetPosition(c.writeAt);
        ASSERT_TRUE(stream.WriteU8(0xEE)) << c.what;
        stream.Rewind();
        EXPECT_EQ(stream.Remaining(), c.readable) << c.what;
        std::vector<uint8_t> bytes(c.readable, 0xFF);
        ASSERT_EQ(stream.Read(bytes.data(), c.readable, 1), c.readable) << c.what;
        for (uint32_t i = 0; i < c.readable; ++i)
            EXPECT_EQ(bytes[i], i == c.writeAt ? 0xEE : 0) << c.what << " at " << i;
        uint8_t past = 0;
        EXPECT_FALSE(stream.ReadU8(past)) << c.what;
        EXPECT_GE(stream.Capacity(), c.readable) << c.what;
    }

    // A buffer taken uncleared holds nothing until it is filled; its size then bounds the reads.
    MemoryStream filled;
    ASSERT_TRUE(filled.ReallocateUncleared(32));
    EXPECT_EQ(filled.Remaining(), 0u);
    std::memset(filled.MutableData(), 7, 32);
    filled.SetSize(20);
    EXPECT_EQ(filled.Remaining(), 20u);
}

TEST(MemoryStream, EmptyKeepsTheBufferAndForgetsItsBytes)
{
    std::vector<uint8_t> block(5000, 0xAB);
    MemoryStream stream(0, 4096);
    ASSERT_EQ(stream.Write(block.data(), 5000, 1), 5000u);
    stream.MarkFailed();
    const uint8_t* buffer = stream.Data();
    stream.Empty();
    EXPECT_EQ(stream.Data(), buffer);
    EXPECT_EQ(stream.Capacity(), 8192u);
    EXPECT_EQ(stream.Size(), 0u);
    EXPECT_EQ(stream.Position(), 0u);
    EXPECT_EQ(stream.Remaining(), 0u);  // the old bytes are not there to read
    EXPECT_TRUE(stream.Ok());

    // Written again in place; a shorter write leaves only its own bytes to read.
    ASSERT_TRUE(stream.WriteU16(0x0102));
    EXPECT_EQ(stream.Data(), buffer);
    stream.Rewind();
    EXPECT_EQ(stream.Remaining(), 2u);
}

TEST(MemoryStream, WritableSpanThenCommitCountsOnlyWhatWasFilled)
{
    MemoryStream stream;
    stream.Write("ab", 2, 1);
    uint8_t* span = stream.WritableSpan(100);
    ASSERT_NE(span, nullptr);
    EXPECT_EQ(span, stream.MutableData() + 2);
    EXPECT_GE(stream.Capacity(), 102u);
    EXPECT_EQ(stream.Size(), 2u);  // nothing counted until committed
    std::memcpy(span, "xyz", 3);
    stream.Commit(3);
    EXPECT_EQ(stream.Size(), 5u);
    EXPECT_EQ(stream.Position(), 5u);
    stream.Rewind();
    EXPECT_EQ(stream.Remaining(), 5u);
    EXPECT_EQ(0, std::memcmp(stream.Data(), "abxyz", 5));

    // A commit past the capacity stops there; a borrowed buffer has no room to give.
    stream.SetPosition(stream.Capacity() - 1);
    stream.Commit(1000);
    EXPECT_EQ(stream.Size(), stream.Capacity());
    const uint8_t bytes[2] = {1, 2};
    MemoryStream borrowed;
    borrowed.Attach(bytes, 2);
    EXPECT_EQ(borrowed.WritableSpan(1), nullptr);
}

// A measuring stream sizes what a saver writes, seeks back over and patches included, without holding it.
TEST(MemoryStream, AMeasuringStreamCountsWritesAndHoldsNothing)
{
    std::vector<uint8_t> block(700, 0x5A);
    auto write = [&](MemoryStream& out) {
        EXPECT_TRUE(out.WriteU32(0x01020304));
        EXPECT_EQ(out.Write(block.data(), 700, 1), 700u);
        out.SetPosition(2);
        EXPECT_TRUE(out.WriteU16(9));  // a patch inside changes no length
        out.SetPosition(710);
        EXPECT_TRUE(out.WriteU8(1));  // a write past the end leaves a gap in the length
        out.SetPosition(711);
        EXPECT_TRUE(out.Reserve(1000));
        EXPECT_EQ(out.Write(nullptr, 1, 1), 0u);
    };
    MemoryStream written;
    write(written);
    MemoryStream measured;
    measured.Measure();
    write(measured);
    EXPECT_TRUE(measured.IsMeasuring());
    EXPECT_TRUE(measured.Ok());
    EXPECT_EQ(measured.Size(), written.Size());
    EXPECT_EQ(measured.Position(), written.Position());
    EXPECT_EQ(measured.Size(), 711u);
    EXPECT_EQ(measured.Data(), nullptr);
    EXPECT_EQ(measured.Capacity(), 0u);

    // Nothing to read, and no room for a packer to fill in place.
    measured.Rewind();
    uint8_t value = 0;
    EXPECT_EQ(measured.Remaining(), 0u);
    EXPECT_FALSE(measured.ReadU8(value));
    EXPECT_TRUE(measured.Failed());
    EXPECT_EQ(measured.WritableSpan(4), nullptr);

    // Emptied it measures again from nothing; freed it is an ordinary stream.
    measured.Empty();
    EXPECT_TRUE(measured.WriteU16(1));
    EXPECT_EQ(measured.Size(), 2u);
    EXPECT_TRUE(measured.IsMeasuring());
    measured.Free();
    EXPECT_FALSE(measured.IsMeasuring());
    EXPECT_TRUE(measured.WriteU8(3));
    ASSERT_NE(measured.Data(), nullptr);
    EXPECT_EQ(measured.Data()[0], 3);

    // Lengths past 32 bits fail as a real stream's do.
    MemoryStream huge;
    huge.Measure();
    huge.SetPosition(UINT32_MAX - 1);
    EXPECT_EQ(huge.Write(block.data(), 2, 1), 0u);
    EXPECT_TRUE(huge.Failed());
}

// A room of megabytes for a body written whole: whole huge pages when it reaches one, the bytes written
// before kept, and a stream that goes on growing, moving and freeing as any other.
TEST(MemoryStream, ReserveWholeKeepsTheBytesAndRoundsLargeRoomsToHugePages)
{
    struct Row {
        uint32_t written;  // before the reserve
        uint32_t asked;
        uint32_t wantCapacity;  // 0: as Reserve would give
    };
    constexpr uint32_t Huge = 2u << 20;
    const Row rows[] = {
        {0, 1000, 0}, {10, Huge - 100, 0}, {0, Huge, Huge}, {100, Huge, 2 * Huge}, {4096, 3 * Huge + 5, 4 * Huge},
    };
    for (const Row& row : rows) {
        MemoryStream stream;
        std::vector<uint8_t> head(row.written);
        for (uint32_t i = 0; i < row.written; ++i)
            head[i] = static_cast<uint8_t>(i * 7);
        if (row.written > 0) {
            ASSERT_EQ(stream.Write(head.data(), row.written, 1), row.written);
        }
        MemoryStream plain;
        if (row.written > 0)
            plain.Write(head.data(), row.written, 1);
        ASSERT_TRUE(plain.Reserve(row.asked));
        ASSERT_TRUE(stream.ReserveWhole(row.asked));
        EXPECT_EQ(stream.Capacity(), row.wantCapacity != 0 ? row.wantCapacity : plain.Capacity()) << row.asked;
        ASSERT_EQ(stream.Size(), row.written);
        EXPECT_TRUE(row.written == 0 || std::memcmp(stream.Data(), head.data(), row.written) == 0);
        // Filled in place to the end of what was asked, then grown past the room and moved.
        uint8_t* span = stream.WritableSpan(row.asked);
        ASSERT_NE(span, nullptr);
        std::memset(span, 0x5A, row.asked);
        stream.Commit(row.asked);
        const uint32_t end = stream.Capacity();
        stream.SetPosition(end);
        ASSERT_TRUE(stream.WriteU32(0xA1B2C3D4u));
        MemoryStream moved(static_cast<MemoryStream&&>(stream));
        ASSERT_EQ(moved.Size(), end + 4);
        // The gap between what was filled and the end of the old room reads as zero.
        EXPECT_EQ(moved.Data()[end - 1], row.written + row.asked < end ? 0 : 0x5A);
        EXPECT_TRUE(row.written == 0 || std::memcmp(moved.Data(), head.data(), row.written) == 0);
        EXPECT_EQ(moved.Data()[row.written + row.asked - 1], 0x5A);
        moved.Rewind();
        moved.SetPosition(moved.Size() - 4);
        uint32_t last = 0;
        ASSERT_TRUE(moved.ReadU32(last));
        EXPECT_EQ(last, 0xA1B2C3D4u);
        moved.Free();
        EXPECT_EQ(moved.Capacity(), 0u);
    }
}

TEST(MemoryStream, ReserveWholeRefusesWhatReserveRefuses)
{
    MemoryStream measuring;
    measuring.Measure();
    EXPECT_TRUE(measuring.ReserveWhole(8u << 20));
    EXPECT_EQ(measuring.Data(), nullptr);
    const uint8_t bytes[4] = {1, 2, 3, 4};
    MemoryStream borrowed;
    borrowed.Attach(bytes, 4);
    EXPECT_FALSE(borrowed.ReserveWhole(8u << 20));
    MemoryStream room;
    room.SetPosition(UINT32_MAX - 10);
    EXPECT_FALSE(room.ReserveWhole(100));
    EXPECT_EQ(room.Capacity(), 0u);
}

// A pinned buffer never moves: writes within its room go on, one that needs more fails and the buffer
// stays where it was, as do its bytes; unpinned, it grows again.
TEST(MemoryStream, APinnedBufferNeverMoves)
{
    for (const uint32_t capacity : {uint32_t{64}, uint32_t{3} << 20}) {
        MemoryStream stream(0, 16);
        ASSERT_TRUE(stream.ReserveWhole(capacity));
        const uint32_t room = stream.Capacity();
        const uint8_t* const data = stream.Data();
        stream.Pin(true);
        EXPECT_TRUE(stream.IsPinned());
        std::vector<uint8_t> fill(room, 0xAB);
        ASSERT_EQ(stream.Write(fill.data(), room - 1, 1), room - 1) << capacity;
        EXPECT_FALSE(stream.Reserve(2)) << capacity;
        EXPECT_FALSE(stream.ReserveWhole(uint32_t{4} << 20)) << capacity;
        EXPECT_EQ(stream.WritableSpan(2), nullptr) << capacity;
        EXPECT_EQ(stream.Write("xy", 2, 1), 0u) << capacity;
        EXPECT_TRUE(stream.Failed()) << capacity;
        EXPECT_EQ(stream.Data(), data) << capacity;
        EXPECT_EQ(stream.Capacity(), room) << capacity;
        EXPECT_EQ(stream.Size(), room - 1) << capacity;
        EXPECT_EQ(stream.Data()[room - 2], 0xAB) << capacity;
        stream.Pin(false);
        stream.ClearFailure();
        EXPECT_EQ(stream.Write("xy", 2, 1), 2u) << capacity;
        EXPECT_GT(stream.Capacity(), room) << capacity;
    }
}

// An adopted vector is the stream's buffer: writes within its size land in its own bytes, none of its old
// bytes can be read, a write beyond it grows the vector (the bytes moving with it), and Release hands the
// same vector back cut to what was written, the stream left empty. A stream of its own buffer releases a
// copy of its bytes.
TEST(MemoryStream, AnAdoptedVectorIsWrittenInPlaceAndHandedBack)
{
    struct Row {
        const char* name;
        uint32_t roomSize;
        uint32_t written;
        bool samePlace;  // the written bytes fit the room
    };
    const Row rows[] = {
        {"fits", 4096, 1000, true},     {"fillsIt", 4096, 4096, true},    {"growsPastIt", 64, 5000, false},
        {"fromNothing", 0, 700, false}, {"nothingWritten", 256, 0, true},
    };
    for (const Row& row : rows) {
        std::vector<uint8_t> room(row.roomSize, 0xEE);
        const uint8_t* const place = room.data();
        MemoryStream stream;
        stream.Adopt(std::move(room));
        EXPECT_TRUE(room.empty()) << row.name;
        EXPECT_EQ(stream.Capacity(), row.roomSize) << row.name;
        EXPECT_EQ(stream.Size(), 0u) << row.name;
        uint8_t old = 0;
        EXPECT_FALSE(stream.ReadU8(old)) << row.name << ": the room's old bytes are not the stream's";
        stream.ClearFailure();
        std::vector<uint8_t> bytes(row.written);
        for (uint32_t i = 0; i < row.written; ++i)
            bytes[i] = static_cast<uint8_t>(i * 13 + 1);
        if (row.written > 0) {
            ASSERT_EQ(stream.Write(bytes.data(), row.written, 1), row.written) << row.name;
        }
        const uint8_t* const buffer = stream.Data();
        EXPECT_EQ(buffer == place, row.samePlace) << row.name;
        const std::vector<uint8_t> back = stream.Release();
        EXPECT_EQ(back, bytes) << row.name;
        EXPECT_EQ(back.data(), buffer) << row.name << ": handed back without a copy";
        EXPECT_EQ(stream.Capacity(), 0u) << row.name;
        EXPECT_EQ(stream.Data(), nullptr) << row.name;
        EXPECT_TRUE(stream.Ok()) << row.name;
    }

    MemoryStream own;
    ASSERT_TRUE(own.WriteU32(0x04030201u));
    const std::vector<uint8_t> copied = own.Release();
    EXPECT_EQ(copied, (std::vector<uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(own.Capacity(), 0u);
}

// An adopted vector goes with a moved stream, and a Free or a fresh buffer lets it go.
TEST(MemoryStream, AnAdoptedVectorMovesWithTheStream)
{
    std::vector<uint8_t> room(32);
    const uint8_t* const place = room.data();
    MemoryStream stream;
    stream.Adopt(std::move(room));
    ASSERT_TRUE(stream.WriteU16(0x0201));
    MemoryStream moved(static_cast<MemoryStream&&>(stream));
    EXPECT_EQ(moved.Data(), place);
    EXPECT_EQ(stream.Release(), std::vector<uint8_t>{});
    ASSERT_TRUE(moved.WriteU8(3));
    const std::vector<uint8_t> back = moved.Release();
    EXPECT_EQ(back, (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(back.data(), place);

    MemoryStream reused;
    reused.Adopt(std::vector<uint8_t>(16));
    ASSERT_TRUE(reused.Reallocate(8));
    ASSERT_TRUE(reused.WriteU8(9));
    EXPECT_EQ(reused.Release(), (std::vector<uint8_t>{9}));
}
