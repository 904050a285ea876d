/*
 * Checks the UTF-16 string class and its printf-style formatter. The tests cover storage first
 * (the shared empty buffer, capacity steps, sources inside the string's own buffer), then editing,
 * searching and UTF-8 conversion, and finally formatting, which goes through VFormat,
 * AssignFormat, AppendFormat or the bounded FormatText. Empty strings normally return to the
 * shared buffer, and a zero character ends a text wherever it turns up. The capacity and limit
 * numbers are exact, so changing the growth rule or the format limit means changing them here.
 */
#include "vuvoz/base/String.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

namespace {

std::u16string Utf16(const String& s)
{
    // Copies by Length and not up to the terminator, so a comparison fails if the stored length is
    // wrong even when the characters are right.
    return std::u16string(s.Chars(), s.Length());
}

TEST(String, EmptyStringsShareOneBufferAndAllocateNothing)
{
    String a;
    String b;
    String c(u"");
    EXPECT_TRUE(a.UsesSharedEmpty());
    EXPECT_EQ(a.Chars(), b.Chars());
    EXPECT_EQ(a.Chars(), c.Chars());
    EXPECT_EQ(a.Capacity(), 0u);
    // An empty string has no capacity of its own, yet its characters can still be read up to a
    // terminator.
    EXPECT_EQ(a.Chars()[0], 0);

    String d(u"abc");
    d.Clear();
    EXPECT_EQ(d.Chars(), a.Chars());
    EXPECT_EQ(d.Capacity(), 0u);
    d.Truncate(0);
    EXPECT_TRUE(d.UsesSharedEmpty());
}

TEST(String, AssignStopsAtAZeroWithinTheCount)
{
    const char16_t text[] = {u'a', u'b', 0, u'c', u'd'};
    String s;
    s.Assign(text, 5);
    EXPECT_EQ(Utf16(s), u"ab");
    EXPECT_EQ(s.Length(), 2u);
    s.Assign(text, 0);
    EXPECT_TRUE(s.UsesSharedEmpty());
}

TEST(String, AssignFromAnOddAddressCopiesTheUnits)
{
    // Read from the odd address, the bytes are 'h', 0, 'i', 0, which are the units of "hi" in
    // little-endian order. Loading them as aligned 16-bit units is not valid there, so the copy
    // has to cope with any address.
    alignas(2) unsigned char bytes[8] = {0, 'h', 0, 'i', 0, 0, 0, 0};
    auto* odd = reinterpret_cast<const char16_t*>(bytes + 1);
    String s;
    s.Assign(odd, 2);
    EXPECT_EQ(Utf16(s), u"hi");
}

TEST(String, ReserveRoundsToSixteenAndKeepsTheLength)
{
    struct Case {
        uint32_t n;
        uint32_t capacity;
    };
    // The capacity is n + 2 rounded up to a multiple of 16: 14 needs exactly 16, 15 needs 17 and
    // gets 32, and 31 needs 33 and gets 48.
    const Case cases[] = {{1, 16}, {14, 16}, {15, 32}, {30, 32}, {31, 48}};
    for (const Case& c : cases) {
        String s;
        s.Reserve(c.n);
        EXPECT_EQ(s.Capacity(), c.capacity) << c.n;
        EXPECT_EQ(s.Length(), 0u);
        EXPECT_EQ(s.Chars()[0], 0);
    }
    String s(u"0123456789");
    EXPECT_EQ(s.Capacity(), 16u);
    s.Reserve(1);
    EXPECT_EQ(s.Capacity(), 16u);
    EXPECT_EQ(Utf16(s), u"0123456789");
    // Reserving 0 rounds to 16 as well, so it frees only a larger buffer.
    s.Reserve(0);
    EXPECT_EQ(Utf16(s), u"0123456789");
    String longer(u"01234567890123456789");
    longer.Reserve(0);
    // Twenty characters occupy a capacity of 32. Reserving 0 asks for 16, which is smaller, so the
    // buffer is dropped and the text with it; the ten-character string above already had 16 and
    // kept its text.
    EXPECT_TRUE(longer.UsesSharedEmpty());
    EXPECT_EQ(longer.Length(), 0u);
    // Shrinking keeps min(length, n) characters.
    String shrink(u"01234567890123456789");
    shrink.Reserve(3);
    EXPECT_EQ(Utf16(shrink), u"012");
    EXPECT_EQ(shrink.Capacity(), 16u);
}

TEST(String, TruncateCutsOrOnlyReserves)
{
    String s(u"abc");
    // A length beyond the end does not pad the text. It only makes room, here 5 + 2 units.
    s.Truncate(5);
    EXPECT_EQ(Utf16(s), u"abc");
    EXPECT_GE(s.Capacity(), 7u);
    s.Truncate(2);
    EXPECT_EQ(Utf16(s), u"ab");
    EXPECT_EQ(s.Chars()[2], 0);
    s.Truncate(0);
    EXPECT_TRUE(s.UsesSharedEmpty());
}

TEST(String, AssignRepeated)
{
    String s;
    s.AssignRepeated(u'x', 4);
    EXPECT_EQ(Utf16(s), u"xxxx");
    s.AssignRepeated(u'x', 0);
    EXPECT_TRUE(s.IsEmpty());
}

TEST(String, MidLeftRight)
{
    String abc(u"abc");
    // For Mid a count of 0 means "to the end", so Mid(1, 0) gives "bc", whereas Left(0) and
    // Right(0) give nothing. Counts past the end are cut to what is there, and UINT32_MAX checks
    // that this happens without the arithmetic wrapping.
    EXPECT_EQ(Utf16(abc.Mid(3, 0)), u"");
    EXPECT_EQ(Utf16(abc.Mid(1, 10)), u"bc");
    EXPECT_EQ(Utf16(abc.Mid(1, 0)), u"bc");
    EXPECT_EQ(Utf16(abc.Mid(0, 1)), u"a");
    EXPECT_EQ(Utf16(abc.Left(0)), u"");
    EXPECT_EQ(Utf16(abc.Left(2)), u"ab");
    EXPECT_EQ(Utf16(abc.Left(10)), u"abc");
    EXPECT_EQ(Utf16(abc.Left(UINT32_MAX)), u"abc");
    EXPECT_EQ(Utf16(abc.Right(2)), u"bc");
    EXPECT_EQ(Utf16(abc.Right(0)), u"");
    EXPECT_EQ(Utf16(abc.Right(UINT32_MAX)), u"abc");
    EXPECT_TRUE(String().Left(3).UsesSharedEmpty());
    EXPECT_TRUE(String().Mid(0, 3).UsesSharedEmpty());
}

TEST(String, ConcatLeavesOperandsUnchanged)
{
    String a(u"ab");
    String b(u"cd");
    EXPECT_EQ(Utf16(String::Concat(a, b)), u"abcd");
    EXPECT_EQ(Utf16(String::ConcatLiteral(a, u"!")), u"ab!");
    EXPECT_EQ(Utf16(String::ConcatLiteralFirst(u"<", a)), u"<ab");
    EXPECT_EQ(Utf16(a), u"ab");
    EXPECT_EQ(Utf16(b), u"cd");
    EXPECT_TRUE(String::Concat(String(), String()).UsesSharedEmpty());
}

TEST(String, InsertAtPositions)
{
    String s(u"ab");
    // A position past the end appends.
    s.Insert(u"X", 99);
    EXPECT_EQ(Utf16(s), u"abX");
    String t(u"ab");
    t.Insert(u"X", 0);
    EXPECT_EQ(Utf16(t), u"Xab");
    t.Insert(u"", 1);
    EXPECT_EQ(Utf16(t), u"Xab");
    t.Insert(u"--", 1);
    EXPECT_EQ(Utf16(t), u"X--ab");
}

// Appending or assigning a string to itself used to read storage that reserving had just freed.
TEST(String, AppendingAStringToItselfIsSafe)
{
    String s(u"0123456789abcd");  // capacity 16: the append must reallocate
    // The 14 characters fill the capacity of 16, so doubling them needs a new buffer while the
    // source still lies in the old one.
    s.Append(s);
    EXPECT_EQ(Utf16(s), u"0123456789abcd0123456789abcd");
    // The source is the string's own tail of 26 characters, and making room at the front moves it
    // as well. The inserted text must be what stood there before the call, starting with "234567".
    s.Insert(s.Chars() + 2, 0);
    EXPECT_EQ(Utf16(s).substr(0, 6), u"234567");
    EXPECT_EQ(s.Length(), 28u + 26u);
}

TEST(String, AssigningFromOwnStorageIsSafe)
{
    String s(u"hello world, a text long enough to reallocate");
    // The source lies inside the buffer being replaced, so it must be read before that storage is
    // freed or overwritten.
    s.Assign(s.Chars() + 6, 5);
    EXPECT_EQ(Utf16(s), u"world");
    String& alias = s;
    s = alias;
    EXPECT_EQ(Utf16(s), u"world");
    s.Assign(s.Chars() + 1, 1000);  // count beyond the end stops at the terminator
    EXPECT_EQ(Utf16(s), u"orld");
    // The argument points into the string being assigned, so the output has to be complete before
    // the old text goes.
    s.AssignFormat(u"[%s]", s.Chars());
    EXPECT_EQ(Utf16(s), u"[orld]");
}

TEST(String, Erase)
{
    String s(u"abcdef");
    s.Erase(1, 2);
    EXPECT_EQ(Utf16(s), u"adef");
    // A count past the end erases up to the end. A start past the end erases nothing, and neither
    // does a count of 0, which has no "to the end" meaning here.
    s.Erase(2, 100);
    EXPECT_EQ(Utf16(s), u"ad");
    s.Erase(5, 1);
    s.Erase(0, 0);
    EXPECT_EQ(Utf16(s), u"ad");
}

TEST(String, Trim)
{
    // Only the two ends are trimmed, so the space inside stays. A text made entirely of trimmed
    // characters must end up empty without the two scans passing each other, and a set passed in
    // replaces the default one, as the "x" case shows.
    String s(u" \t ab c \r\n");
    s.Trim();
    EXPECT_EQ(Utf16(s), u"ab c");
    String spaces(u"   ");
    spaces.Trim();
    EXPECT_TRUE(spaces.IsEmpty());
    String custom(u"xxaxbxx");
    custom.Trim(u"x");
    EXPECT_EQ(Utf16(custom), u"axb");
    String single(u"a");
    single.Trim();
    EXPECT_EQ(Utf16(single), u"a");
}

TEST(String, Searching)
{
    // Results are unit indices, or -1 when nothing is found.
    EXPECT_EQ(String(u"a\\b\\c").FindLast(u'\\'), 3);
    EXPECT_EQ(String(u"abc").FindLast(u'\\'), -1);
    EXPECT_EQ(String().FindLast(u'a'), -1);
    String line(u"--a --b");
    EXPECT_EQ(String::FindFrom(line, u"--", 0), 0);
    // The search begins at the given index, so 1 skips the match at 0 and finds the one at 4.
    // Index 7 is the end of the text, and an empty search text is never found.
    EXPECT_EQ(String::FindFrom(line, u"--", 1), 4);
    EXPECT_EQ(String::FindFrom(line, u"--", 5), -1);
    EXPECT_EQ(String::FindFrom(line, u"--", 7), -1);
    EXPECT_EQ(String::FindFrom(line, u"", 0), -1);
    EXPECT_EQ(String::FindFrom(String(), u"--", 0), -1);
}

TEST(String, Utf8RoundTrip)
{
    // The last four bytes encode U+1F600, which takes a surrogate pair, two units, in UTF-16.
    String s("Caf\xC3\xA9 \xF0\x9F\x98\x80");
    EXPECT_EQ(Utf16(s), u"Caf\u00E9 \U0001F600");
    EXPECT_EQ(s.ToUtf8(), "Caf\xC3\xA9 \xF0\x9F\x98\x80");
    // The literal is split because "b" is a hex digit and would otherwise be read as part of the
    // \xFF escape.
    EXPECT_EQ(Utf16(String::FromUtf8("a\xFF"
                                     "b")),
              u"a\uFFFDb");
    // A sequence cut short by the end of the text becomes replacement characters only.
    String cut = String::FromUtf8("\xE2\x82");
    ASSERT_GE(cut.Length(), 1u);
    // The number of replacement characters is left open; only their value is fixed.
    for (uint32_t i = 0; i < cut.Length(); ++i)
        EXPECT_EQ(cut[i], u'\uFFFD');
    EXPECT_EQ(Utf16(String::FromUtf8("ab\0cd", 5)), u"ab");  // a zero ends the text
    // Half a surrogate pair has no UTF-8 form, so it comes out as U+FFFD, the bytes EF BF BD.
    const char16_t lone[] = {u'x', 0xD800, 0};
    EXPECT_EQ(String(lone).ToUtf8(), "x\xEF\xBF\xBD");
    EXPECT_TRUE(String(static_cast<const char*>(nullptr)).IsEmpty());
}

// ---- Formatting ----

String Fmt(const char16_t* format, ...)
{
    // Passes its arguments on as a va_list, so the table below exercises VFormat itself.
    va_list args;
    va_start(args, format);
    String s;
    s.VFormat(format, args);
    va_end(args);
    return s;
}

TEST(StringFormat, TableOfFormats)
{
    struct Case {
        String got;
        const char16_t* want;
    };
    int anInt = 42;
    // Plain %s takes UTF-16 text, while %S and %hs take narrow text read as UTF-8. Size prefixes
    // cut the value: %hd of 70000 gives 70000 - 65536 = 4464, and %hhu of 257 gives 1. A negative
    // * width means left-aligned. Unknown conversions and a trailing % are copied as they stand.
    // %n prints nothing but must still use up its argument, or the %d after it would not print 3.
    // The %ld row needs a 64-bit long.
    const Case cases[] = {
        {Fmt(u"%d", 0), u"0"},
        {Fmt(u"%d", -17), u"-17"},
        {Fmt(u"%i", INT_MIN), u"-2147483648"},
        {Fmt(u"%u", 4000000000u), u"4000000000"},
        {Fmt(u"%5d|", 42), u"   42|"},
        {Fmt(u"%-5d|", 42), u"42   |"},
        {Fmt(u"%05d", -42), u"-0042"},
        {Fmt(u"%+d %+d", 5, -5), u"+5 -5"},
        {Fmt(u"% d", 5), u" 5"},
        {Fmt(u"%.3d", 7), u"007"},
        {Fmt(u"%.0d|", 0), u"|"},
        {Fmt(u"%*d", 4, 1), u"   1"},
        {Fmt(u"%*d|", -4, 1), u"1   |"},
        {Fmt(u"%x %X", 255u, 255u), u"ff FF"},
        {Fmt(u"%#x %#o", 255u, 8u), u"0xff 010"},
        {Fmt(u"%04X", 0xABu), u"00AB"},
        {Fmt(u"%hd", 70000), u"4464"},
        {Fmt(u"%hhu", 257), u"1"},
        {Fmt(u"%ld", -1234567890123L), u"-1234567890123"},
        {Fmt(u"%lld", -9223372036854775807LL - 1), u"-9223372036854775808"},
        {Fmt(u"%I64u", 18446744073709551615ULL), u"18446744073709551615"},
        {Fmt(u"%zu", static_cast<size_t>(12)), u"12"},
        {Fmt(u"%s player's turn.", u"Red"), u"Red player's turn."},
        {Fmt(u"%ls|%ws", u"a", u"b"), u"a|b"},
        {Fmt(u"%S|%hs", "narrow", "caf\xC3\xA9"), u"narrow|caf\u00E9"},
        {Fmt(u"%6s|%-6s|", u"ab", u"cd"), u"    ab|cd    |"},
        {Fmt(u"%.2s", u"abcdef"), u"ab"},
        {Fmt(u"%s", static_cast<const char16_t*>(nullptr)), u"(null)"},
        {Fmt(u"%c%c", u'h', 0x263A), u"h\u263A"},
        {Fmt(u"%3c", u'x'), u"  x"},
        {Fmt(u"%C", 'n'), u"n"},
        {Fmt(u"100%%"), u"100%"},
        {Fmt(u"%s: #FFF0%d", u"Sound Volume", 7), u"Sound Volume: #FFF07"},
        {Fmt(u"%.2f", 3.14159), u"3.14"},
        {Fmt(u"%8.3f|", -2.5), u"  -2.500|"},
        {Fmt(u"%e", 12345.678), u"1.234568e+04"},
        {Fmt(u"%g", 0.0001), u"0.0001"},
        {Fmt(u"%q"), u"%q"},
        {Fmt(u"tail %"), u"tail %"},
        {Fmt(u"%n|%d", &anInt, 3), u"|3"},
    };
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
        EXPECT_EQ(Utf16(cases[i].got), std::u16string(cases[i].want)) << "case " << i;
    EXPECT_EQ(anInt, 42);  // %n writes nothing
}

TEST(StringFormat, PointerIsHexOfFullWidth)
{
    String s = String::Format(u"%p", reinterpret_cast<void*>(0x1234));
    // Two hex digits for each byte, so 16 on a 64-bit build.
    EXPECT_EQ(s.Length(), sizeof(void*) * 2);
    EXPECT_EQ(Utf16(s).substr(s.Length() - 4), u"1234");
}

TEST(StringFormat, EmptyResultClearsAndReturnsNull)
{
    String s(u"old");
    // The null return reports an empty result, and the old text is gone by then. Otherwise the
    // return value is the string's own buffer.
    EXPECT_EQ(s.AssignFormat(u"%s", u""), nullptr);
    EXPECT_TRUE(s.UsesSharedEmpty());
    const char16_t* p = s.AssignFormat(u"%d", 5);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p, s.Chars());
}

TEST(StringFormat, FormatStopsAtAProducedZero)
{
    // %c with 0 produces a terminator, so the "cd" after it is lost.
    String s = String::Format(u"ab%ccd", 0);
    EXPECT_EQ(Utf16(s), u"ab");
}

TEST(StringFormat, AppendFormatReturnsTheNewLength)
{
    String s(u"x=");
    // Two characters already there plus four digits.
    EXPECT_EQ(s.AppendFormat(u"%d", 1234), 6u);
    EXPECT_EQ(Utf16(s), u"x=1234");
}

TEST(StringFormat, LongOutputKeepsTheFirst8911Characters)
{
    std::u16string big(20000, u'q');
    // The two marks sit on either side of the limit: index 8910 is the last character kept and
    // 8911 the first one dropped.
    big[8910] = u'L';
    big[8911] = u'X';
    String s = String::Format(u"%s", big.c_str());
    ASSERT_EQ(s.Length(), String::FormatLimit);
    EXPECT_EQ(s[8910], u'L');
    String padded = String::Format(u"%20000d", 1);
    EXPECT_EQ(padded.Length(), String::FormatLimit);
    // Width and precision are bounded by the same limit as the text, so a width of INT_MAX must
    // neither overflow nor pad without end.
    String wide = String::Format(u"%*d", INT_MAX, 1);
    EXPECT_EQ(wide.Length(), String::FormatLimit);
    String precise = String::Format(u"%.100000f", 1.0);
    EXPECT_EQ(precise.Length(), String::FormatLimit);
}

// The formatter never writes past the limit it is given, whatever the format asks for.
TEST(StringFormat, FormatTextHonoursItsLimit)
{
    struct Call {
        const char16_t* format;
    };
    for (uint32_t limit : {0u, 1u, 3u, 5u}) {
        // The limit does not count the terminator, so the formatter may write limit + 1 units. The
        // units after those keep their '#' unless it goes too far.
        std::vector<char16_t> out(limit + 8, u'#');
        bool truncated = false;
        auto call = [&](const char16_t* format, ...) {
            va_list args;
            va_start(args, format);
            uint32_t n = FormatText(out.data(), limit, format, args, &truncated);
            va_end(args);
            return n;
        };
        // The full text is "abcdef-00000012-ffff", 20 characters, so it is cut at each of these
        // limits. With a limit of 0 only the terminator fits.
        uint32_t n = call(u"%s-%08d-%x", u"abcdef", 12, 0xFFFFu);
        EXPECT_LE(n, limit);
        EXPECT_EQ(out[n], 0);
        EXPECT_TRUE(truncated);
        for (size_t i = limit + 1; i < out.size(); ++i)
            EXPECT_EQ(out[i], u'#') << "limit " << limit << " index " << i;
    }
    char16_t exact[4];
    // Starts as true, so the formatter must clear the flag itself. Three digits fill the limit
    // exactly, which does not count as truncated.
    bool truncated = true;
    auto call = [&](const char16_t* format, ...) {
        va_list args;
        va_start(args, format);
        uint32_t n = FormatText(exact, 3, format, args, &truncated);
        va_end(args);
        return n;
    };
    EXPECT_EQ(call(u"%d", 123), 3u);
    EXPECT_FALSE(truncated);
}

}  // namespace
