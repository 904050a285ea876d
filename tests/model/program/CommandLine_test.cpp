#include "game/model/program/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct CommandLineCase {
    const char* what;
    std::vector<const char*> arguments;
    std::u16string line;
};

// Each argument is decoded on its own: a sequence cut short at an argument's end is not completed by the
// next one, and every malformed byte stands as one U+FFFD.
const CommandLineCase Cases[] = {
    {"no arguments", {}, u""},
    {"one option", {"--no_sound"}, u"--no_sound"},
    {"joined with single blanks", {"--no_sound", "--map_sprite_file"}, u"--no_sound --map_sprite_file"},
    {"an empty argument keeps its blank", {"a", "", "b"}, u"a  b"},
    {"two, three and four bytes", {"\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"}, u"\u00E9 \u20AC \U0001F600"},
    {"a lone continuation byte", {"a\x80z"}, u"a\uFFFDz"},
    {"a sequence cut at the argument's end", {"\xE2\x82", "\xAC"}, u"\uFFFD\uFFFD \uFFFD"},
    {"an overlong slash", {"\xC0\xAF"}, u"\uFFFD\uFFFD"},
    {"an encoded surrogate", {"\xED\xA0\x80"}, u"\uFFFD\uFFFD\uFFFD"},
    {"beyond U+10FFFF", {"\xF4\x90\x80\x80"}, u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"a byte no sequence starts with", {"\xFF-"}, u"\uFFFD-"},
};

TEST(CommandLine, DecodesEachArgumentAndJoinsThemWithBlanks)
{
    for (const CommandLineCase& c : Cases) {
        const String line = CommandLineFromArguments(static_cast<int>(c.arguments.size()), c.arguments.data());
        EXPECT_EQ(std::u16string(line.View()), c.line) << c.what;
    }
}

}  // namespace
