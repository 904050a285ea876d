/*
 * Checks the byte format of points and strings in a MemoryStream, and how their reads and writes
 * fail. The format tests compare raw bytes and read them back. The failure tests lay a stream over
 * a prepared buffer and check its failed state; a failed read must leave the target as it was.
 */
#include "tests/support/StreamTestSupport.h"
#include "vuvoz/io/StreamRecords.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Stand-ins with the fields the records name, as the game's own types have them.
struct TestPoint {
    int32_t x = 0;
    int32_t y = 0;
};

}  // namespace

TEST(StreamRecords, PointTruncatesAndSignExtends)
{
    MemoryStream stream;
    WritePoint(stream, TestPoint{-1, 5});
    // 0x12345 keeps its low 16 bits. -40000 modulo 65536 is 25536, or 0x63C0, whose top bit is
    // clear, so it reads back positive.
    WritePoint(stream, TestPoint{0x12345, -40000});
    EXPECT_EQ(Bytes(stream), (std::vector<uint8_t>{0xFF, 0xFF, 0x05, 0x00, 0x45, 0x23, 0xC0, 0x63}));

    stream.Rewind();
    TestPoint a, b;
    ReadPoint(stream, a);
    ReadPoint(stream, b);
    EXPECT_EQ(a.x, -1);
    EXPECT_EQ(a.y, 5);
    EXPECT_EQ(b.x, 0x2345);
    EXPECT_EQ(b.y, 0x63C0);  // -40000 does not fit 16 bits; what is stored is what comes back
    EXPECT_TRUE(stream.Ok());
}

TEST(StreamRecords, StringIsCountThenUnits)
{
    MemoryStream stream;
    EXPECT_TRUE(WriteString(stream, String(u"Hi")));
    EXPECT_TRUE(WriteString(stream, String()));
    EXPECT_EQ(Bytes(stream), (std::vector<uint8_t>{2, 0, 0, 0, 0x48, 0, 0x69, 0, 0, 0, 0, 0}));

    stream.Rewind();
    String a(u"old"), b(u"old");
    EXPECT_TRUE(ReadString(stream, a));
    EXPECT_TRUE(ReadString(stream, b));
    EXPECT_EQ(a, u"Hi");
    EXPECT_TRUE(b.IsEmpty());
}

TEST(StreamRecords, StringAtAnOddOffsetAndWithAnEmbeddedZero)
{
    // The count of 3 starts at offset 1, and all three units are consumed: 1 + 4 + 6 = 11.
    const std::vector<uint8_t> bytes = {0xAA, 3, 0, 0, 0, 0x41, 0, 0, 0, 0x42, 0};
    MemoryStream stream = Over(bytes);
    stream.Skip(1);
    String s;
    EXPECT_TRUE(ReadString(stream, s));
    EXPECT_EQ(s, u"A");
    EXPECT_EQ(stream.Position(), 11u);
}

TEST(StreamRecords, StringsThatDoNotFitFail)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        uint32_t positionAfter;
    };
    // 0x80000001 doubled is 0x100000002, which cut to 32 bits is 2, exactly the bytes left, so the
    // size must be compared in wider arithmetic.
    const Case cases[] = {
        {"length 5 with 8 bytes left", {5, 0, 0, 0, 1, 0, 2, 0, 3, 0, 4, 0}, 4},
        {"a count whose double wraps 32 bits", {0x01, 0x00, 0x00, 0x80, 'a', 0}, 4},
        {"the largest count", {0xFF, 0xFF, 0xFF, 0xFF, 'a', 0}, 4},
        {"the length itself cut short", {1, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        MemoryStream stream = Over(c.bytes);
        String s(u"kept");
        EXPECT_FALSE(ReadString(stream, s)) << c.what;
        EXPECT_EQ(s, u"kept") << c.what;
        EXPECT_TRUE(stream.Failed()) << c.what;
        EXPECT_EQ(stream.Position(), c.positionAfter) << c.what;
    }
}

TEST(StreamRecords, PointCutShortKeepsItsValueAndFails)
{
    // Three bytes hold a whole x but half of y, and x must not be stored alone.
    const std::vector<uint8_t> three = {1, 2, 3};
    {
        MemoryStream stream = Over(three);
        TestPoint p{7, 8};
        ReadPoint(stream, p);
        EXPECT_EQ(p.x, 7);
        EXPECT_EQ(p.y, 8);
        EXPECT_TRUE(stream.Failed());
    }
}

TEST(StreamRecords, WritingIntoABorrowedBufferFails)
{
    // Eight bytes would hold the 4 + 2 this string needs, so size is not why it fails.
    const std::vector<uint8_t> bytes(8, 0);
    MemoryStream stream = Over(bytes);
    EXPECT_FALSE(WriteString(stream, String(u"x")));
    EXPECT_TRUE(stream.Failed());
}
