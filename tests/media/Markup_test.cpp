/*
 * Checks ParseMarkup one call at a time, on short UTF-16 strings holding a markup code, plain text
 * or a code cut short. Parse runs the call and returns the flag, the distance the cursor moved,
 * the icon and the style together, so each test can check what changed and what stayed put. The
 * last test covers the difference between copying and assigning a TextStyle, on which Parse itself
 * relies.
 */
#include "game/media/Markup.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Parsed {
    bool printable;
    size_t consumed;
    int32_t icon;
    TextStyle style;
};

Parsed Parse(std::u16string text, const TextStyle& start = TextStyle())
{
    // Brace initialisation copy-constructs the style, so the font of start carries over; assigning
    // it afterwards would leave the font behind.
    Parsed out{false, 0, NoMarkupIcon, start};
    const char16_t* p = text.data();
    out.printable = ParseMarkup(p, text.data() + text.size(), out.icon, out.style);
    out.consumed = static_cast<size_t>(p - text.data());
    return out;
}

TEST(Markup, Codes)
{
    // Three digits follow the letter, so the cursor stops on 'w' after five characters; red F
    // lands in bits 12-15.
    EXPECT_EQ(Parse(u"#FF00word").style.draw.colour, 0xF000);
    EXPECT_EQ(Parse(u"#FF00word").consumed, 5u);
    EXPECT_EQ(Parse(u"#F0F0").style.draw.colour, 0x0780) << "green 4 bits at bits 7-10";
    EXPECT_EQ(Parse(u"#F00F").style.draw.colour, 0x001E);
    EXPECT_EQ(Parse(u"#B123").style.draw.secondColour, MarkupColour(1, 2, 3));
    EXPECT_EQ(Parse(u"#A80").style.draw.alpha, 0x80);
    EXPECT_EQ(Parse(u"#S0").style.font, 0);
    EXPECT_EQ(Parse(u"#S2").style.font, 2);
    EXPECT_EQ(Parse(u"#I05A3").icon, 0x05A3);
    EXPECT_EQ(Parse(u"#I05A3").consumed, 6u);
    EXPECT_FALSE(Parse(u"#I05A3").printable);
    EXPECT_EQ(Parse(u"#Ff00").style.draw.colour, 0) << "lower-case letters count as the digit 0";
    EXPECT_EQ(Parse(u"#FZ9Z").style.draw.colour, MarkupColour(0, 9, 0));
}

TEST(Markup, FontAboveTwoIsIgnored)
{
    TextStyle style;
    style.font = 1;
    // The digit is consumed although it is refused. Starting from font 1 shows that 7 is neither
    // clamped to 2 nor reset to 0.
    const Parsed p = Parse(u"#S7x", style);
    EXPECT_EQ(p.style.font, 1);
    EXPECT_EQ(p.consumed, 3u);
}

TEST(Markup, PrintableCharactersAndCarriageReturns)
{
    const Parsed a = Parse(u"ab");
    EXPECT_TRUE(a.printable);
    EXPECT_EQ(a.consumed, 0u) << "the caller steps past a printable character";
    const Parsed cr = Parse(u"\rb");
    EXPECT_FALSE(cr.printable);
    EXPECT_EQ(cr.consumed, 1u);
}

TEST(Markup, UnknownLetterDropsTheHash)
{
    const Parsed q = Parse(u"#Qz");
    EXPECT_FALSE(q.printable);
    EXPECT_EQ(q.consumed, 1u) << "the cursor stays on the letter, which is then read as text";
    EXPECT_TRUE(Parse(u"Qz").printable);
}

TEST(Markup, HashBeforeANonLetterIsText)
{
    // The key names "Button #1" and "Soft #2" show their '#'.
    for (std::u16string text : {u"#1", u"# ", u"##F00", u"#:"}) {
        const Parsed p = Parse(text);
        EXPECT_TRUE(p.printable) << std::string(text.begin(), text.end());
        EXPECT_EQ(p.consumed, 0u) << "the caller steps past the '#' as past any character";
        EXPECT_EQ(p.style.draw.colour, TextStyle().draw.colour);
    }
}

TEST(Markup, NothingIsReadPastTheEnd)
{
    for (std::u16string cut : {u"#", u"#F", u"#FF0", u"#I05A", u"#S", u"#A8"}) {
        const Parsed p = Parse(cut);
        EXPECT_FALSE(p.printable);
        // The cursor ends at the end of the text, so the digits of a cut code never show up as
        // characters.
        EXPECT_EQ(p.consumed, cut.size()) << std::string(cut.begin(), cut.end());
        EXPECT_EQ(p.style.draw.colour, TextStyle().draw.colour) << "a cut code changes nothing";
        EXPECT_EQ(p.icon, NoMarkupIcon);
    }
    const Parsed none = Parse(u"");
    // Not printable and nothing consumed: a reading loop has to test for the end itself, or it
    // would not advance.
    EXPECT_FALSE(none.printable);
    EXPECT_EQ(none.consumed, 0u);
}

TEST(Markup, StyleAssignmentSkipsTheFontIndex)
{
    TextStyle a(2, 0x1234, 0x5678, TextDecoration::Outline, 77);
    TextStyle b;
    // Differs from a's font 2, so a font copied by the assignment would show.
    b.font = 0;
    b = a;
    EXPECT_EQ(b.font, 0);
    EXPECT_EQ(b.draw.colour, 0x1234);
    EXPECT_EQ(b.draw.secondColour, 0x5678);
    EXPECT_EQ(b.Decoration(), TextDecoration::Outline);
    EXPECT_EQ(b.draw.alpha, 77);
    const TextStyle c(a);
    EXPECT_EQ(c.font, 2) << "a copy keeps everything";
}

}  // namespace
