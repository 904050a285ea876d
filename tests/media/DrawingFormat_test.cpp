/*
 * Pins down the text that the formatting helpers produce, the integer square root, the button text
 * styles and the interface text table. Many checks are tables of input and expected UTF-8 text
 * with rows on either side of a threshold, so a moved limit shows up as the failing row. The tests
 * keep no state between them and can run in any order.
 */
#include "game/media/DrawingRoutines.h"
#include "game/media/TextStylePreset.h"
#include "game/media/UiText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Utf8(const String& s)
{
    return s.ToUtf8();
}

TEST(FormatNumber, Table)
{
    struct Case {
        int32_t value;
        bool plus;
        const char* text;
    };
    // Numbers are shortened from 100000 up, by cutting and not rounding: 99999999 gives 99999K.
    // The negative values here keep all their digits, and the plus sign is left off zero.
    const Case cases[] = {
        {0, false, "0"},
        {0, true, "0"},
        {5, true, "+5"},
        {-5, true, "-5"},
        {99999, false, "99999"},
        {100000, false, "100K"},
        {100000, true, "+100K"},
        {123456789, false, "123M"},
        {99999999, false, "99999K"},
        {-150000, false, "-150000"},
        {2147483647, false, "2147M"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8(FormatNumber(c.value, c.plus)), c.text) << c.value;
}

TEST(FormatMemorySize, Table)
{
    // Units are steps of 1000, not 1024, and the rest is cut off: 999999 stays 999K.
    EXPECT_EQ(Utf8(FormatMemorySize(999)), "999");
    EXPECT_EQ(Utf8(FormatMemorySize(1000)), "1K");
    EXPECT_EQ(Utf8(FormatMemorySize(999999)), "999K");
    EXPECT_EQ(Utf8(FormatMemorySize(1000000)), "1M");
    EXPECT_EQ(Utf8(FormatMemorySize(25300000)), "25M");
}

TEST(FormatCreatureCount, WordsNumbersAndUnknownModes)
{
    struct Case {
        int32_t count;
        const char* word;
    };
    // Each word holds from its own lower bound up to the next one, so 249 is still Throng and 250
    // is Swarm; below 5, zero included, it is Few.
    const Case words[] = {{0, "Few"},     {4, "Few"},     {5, "Several"},  {9, "Several"},    {10, "Pack"},
                          {20, "Lots"},   {50, "Horde"},  {99, "Horde"},   {100, "Throng"},   {249, "Throng"},
                          {250, "Swarm"}, {499, "Swarm"}, {500, "Legion"}, {100000, "Legion"}};
    for (const Case& c : words)
        EXPECT_EQ(Utf8(FormatCreatureCount(c.count, 1)), c.word) << c.count;
    EXPECT_EQ(Utf8(FormatCreatureCount(123456, 2)), "123K");
    // Mode 1 gives words and mode 2 shortened numbers; the modes on either side give a question
    // mark.
    EXPECT_EQ(Utf8(FormatCreatureCount(7, 0)), "?");
    EXPECT_EQ(Utf8(FormatCreatureCount(7, 3)), "?");
    EXPECT_EQ(Utf8(FormatCreatureGroup(0, 3, 1)), "Few Peasants");
    EXPECT_EQ(Utf8(FormatCreatureGroup(44, 12, 2)), "12 Water Elementals");
    EXPECT_EQ(Utf8(FormatCreatureGroup(-5000, 1, 2)), "1 ") << "an id outside the table names nothing";
}

TEST(FormatResources, InlineIcons)
{
    // The icon number is 553 plus the resource's index, written with four digits, and the amount
    // follows directly: #I0553 and 50.
    EXPECT_EQ(Utf8(FormatResourceAmount(0, 50)), "#I055350");
    EXPECT_EQ(Utf8(FormatResourceAmount(6, -3)), "#I0559-3");
    const int32_t none[7] = {};
    EXPECT_EQ(Utf8(FormatResourceList(none)), "-");
    // Resources with no amount are skipped, and each one shown is followed by two spaces, the last
    // included.
    const int32_t some[7] = {5, 0, 0, 0, 0, 0, 2};
    EXPECT_EQ(Utf8(FormatResourceList(some)), "#I05535  #I05592  ");
}

TEST(ISqrt, Floors)
{
    const std::pair<uint32_t, uint32_t> cases[] = {{0, 0},
                                                   {1, 1},
                                                   {3, 1},
                                                   {4, 2},
                                                   {15, 3},
                                                   {16, 4},
                                                   {65535, 255},
                                                   {65536, 256},
                                                   {1u << 30, 32768},
                                                   {0xFFFFFFFFu, 65535},
                                                   {4294836225u, 65535}};
    for (auto [v, r] : cases)
        EXPECT_EQ(ISqrt(v), r) << v;
    for (uint32_t v = 0; v < 70000; ++v) {
        // The squares stay far below 32 bits in this range. For the largest inputs (r + 1) squared
        // would be 65536 * 65536, which wraps to 0, so those are checked by the table above.
        const uint32_t r = ISqrt(v);
        ASSERT_TRUE(r * r <= v && (r + 1) * (r + 1) > v) << v;
    }
}

TEST(TextStylePreset, ButtonStylesByState)
{
    // Addresses are compared, so the function must return the preset itself and not a copy.
    // Disabled wins when pressed is set too.
    EXPECT_EQ(&ButtonTextStyle(0), &TextStylePreset::Button);
    EXPECT_EQ(&ButtonTextStyle(ButtonPressedFlag), &TextStylePreset::ButtonPressed);
    EXPECT_EQ(&ButtonTextStyle(ButtonDisabledFlag | ButtonPressedFlag), &TextStylePreset::ButtonDisabled);
    EXPECT_EQ(&ButtonTextStyle(ButtonHighlightedFlag), &TextStylePreset::Button);

    EXPECT_EQ(TextStylePreset::Title.font, 2);
    EXPECT_EQ(TextStylePreset::Title.draw.colour, 0xFDA8);
    EXPECT_EQ(TextStylePreset::Body.draw.colour, 0xD69B);
    EXPECT_EQ(TextStylePreset::SmallCaption.font, 0);
    EXPECT_EQ(TextStylePreset::Button.draw.gradient, 1);
    EXPECT_EQ(TextStylePreset::Button.draw.ramp.colours, ButtonGradient);
    EXPECT_EQ(TextStylePreset::Button.draw.ramp.count, 13);
    EXPECT_EQ(TextStylePreset::Button.Decoration(), TextDecoration::Outline);
    EXPECT_EQ(TextStylePreset::ButtonDisabled.draw.gradient, 0);
    EXPECT_EQ(TextStylePreset::ButtonDisabled.draw.colour, 0xA304);
    for (const TextStyle* s :
         {&TextStylePreset::Caption, &TextStylePreset::Title, &TextStylePreset::Body, &TextStylePreset::Button})
        EXPECT_EQ(s->draw.alpha, 255);
}

TEST(UiText, TheIdsTheScreensQuote)
{
    const std::pair<int32_t, const char*> cases[] = {
        {39, "Auto Combat"}, {53, "Mana"},     {54, "Level"},         {314, "Water"},   {326, "Coast"},
        {330, "Red"},        {335, "Yellow"},  {366, "Attack Skill"}, {377, "Estates"}, {398, "Armorer"},
        {465, "Basic"},      {468, "Gold"},    {675, "Knight"},       {730, "Citadel"}, {735, "Necropolis"},
        {1040, "Few"},       {1047, "Legion"}, {1313, "Magic Arrow"},
    };
    for (auto [id, text] : cases)
        EXPECT_EQ(Utf8(UiTextString(id)), text) << id;
    EXPECT_EQ(Utf8(UiTextString(-1)), "");
    EXPECT_EQ(Utf8(UiTextString(UiTextCount)), "");
    // Creature texts are three ids apart, so the 45 group names run from 1058 to 1190.
    for (int32_t c = 0; c < 45; ++c)
        EXPECT_FALSE(UiTextString(1058 + 3 * c).IsEmpty()) << "group name of creature " << c;
    for (int32_t b = 0; b < 74; ++b)
        EXPECT_FALSE(UiTextString(739 + b).IsEmpty()) << "building " << b;
}

}  // namespace
