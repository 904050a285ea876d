#include "vuvoz/io/KeyValueReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

class Collector : public KeyValueListener {
public:
    void OnKeyValue(const NarrowString& key, const NarrowString& value) override
    {
        EXPECT_EQ(key.Chars()[key.Length()], 0);
        EXPECT_EQ(value.Chars()[value.Length()], 0);
        pairs.emplace_back(std::string(key.View()), std::string(value.View()));
    }
    Pairs pairs;
};

Pairs ParseText(const std::string& text)
{
    Collector c;
    KeyValueFile::ParseText(text.data(), text.size(), c);
    return c.pairs;
}

TEST(KeyValueReader, LineTable)
{
    struct Case {
        std::string text;
        Pairs want;
    };
    const Case cases[] = {
        {"  speed = 5 \n", {{"speed", "5"}}},
        {"=5\n", {}},
        {"speed=\n", {}},
        {"speed= \n", {}},
        {"// speed=5\n", {}},
        {"   // x\n", {}},
        {"a=b=c\n", {{"a", "b=c"}}},
        {"no equals sign\n", {}},
        {"\n\n\r\n  \t\n", {}},
        {"", {}},
        {"last=line", {{"last", "line"}}},  // no final newline
        {"a=1\r\nb=2\r\n", {{"a", "1"}, {"b", "2"}}},
        {"key \t= \t value with spaces\n", {{"key", "value with spaces"}}},
        {" = x\n", {}},  // the key trims to nothing
        {"k =  \t\r\n", {}},
        {"/x=1\n", {{"/x", "1"}}},  // one slash is not a comment
        {"caf\xC3\xA9=cr\xC3\xA8me\n", {{"caf\xC3\xA9", "cr\xC3\xA8me"}}},  // bytes pass through
        {"\xFF\xFE=\x80\n", {{"\xFF\xFE", "\x80"}}},
        {std::string("ab\0=1\ncd=2\n", 11), {{"cd", "2"}}},  // a zero byte ends the line's text
        {std::string("x=1\0junk\n", 9), {{"x", "1"}}},
        {"a=1\rb=2\n", {{"a", "1\rb=2"}}},  // a lone CR is not a line end
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseText(c.text), c.want) << "text: " << c.text;
}

// A long line arrives as pieces of 1,023 characters, each read as a line of its own.
TEST(KeyValueReader, LongLinesArriveInPieces)
{
    std::string longKey(1100, 'k');
    // The first piece is 1,023 'k's without '='; the rest of the line is a pair of its own.
    EXPECT_EQ(ParseText(longKey + "=1\n"), (Pairs{{std::string(77, 'k'), "1"}}));

    std::string filler(1020, 'x');
    // "a=" + 1,020 x + "yyy" is 1,025 characters: the first piece ends after one 'y'.
    Pairs got = ParseText("a=" + filler + "yyy\nb=2\n");
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].first, "a");
    EXPECT_EQ(got[0].second, filler + "y");
    EXPECT_EQ(got[1], (std::pair<std::string, std::string>{"b", "2"}));

    // A second piece may itself hold a pair.
    std::string pad(1023, ' ');
    EXPECT_EQ(ParseText(pad + "c=3\n"), (Pairs{{"c", "3"}}));

    // Very long input without any newline is read through without trouble.
    std::string huge(200000, '=');
    EXPECT_EQ(ParseText(huge), (Pairs{}));
}

class KeyValueFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = std::filesystem::temp_directory_path() /
            ("zv-kv-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override
    {
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    // The game form of a host path: backslashes.
    String GamePathOf(const std::filesystem::path& p) const
    {
        std::string s = p.string();
        for (char& ch : s) {
            if (ch == '/')
                ch = '\\';
        }
        return String(s.c_str());
    }
    String Write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream out(m_dir / name, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return GamePathOf(m_dir / name);
    }
    std::filesystem::path m_dir;
};

TEST_F(KeyValueFileTest, ParsesAFile)
{
    std::string text = "// settings\r\nspeed = 5\r\n\r\nname=Zov\r\nbad\r\n";
    text += std::string(5000, 'z') + "\n";  // longer than a read chunk and a piece
    text += "tail=end";
    Collector c;
    EXPECT_TRUE(KeyValueFile::Parse(Write("a.cfg", text), c));
    EXPECT_EQ(c.pairs, (Pairs{{"speed", "5"}, {"name", "Zov"}, {"tail", "end"}}));
}

TEST_F(KeyValueFileTest, EmptyFileIsReadWithoutPairs)
{
    Collector c;
    EXPECT_TRUE(KeyValueFile::Parse(Write("empty.cfg", ""), c));
    EXPECT_TRUE(c.pairs.empty());
}

TEST_F(KeyValueFileTest, MissingFileGivesFalseAndNoCalls)
{
    Collector c;
    EXPECT_FALSE(KeyValueFile::Parse(GamePathOf(m_dir / "missing.cfg"), c));
    EXPECT_TRUE(c.pairs.empty());
}

TEST(NarrowString, TwinOfString)
{
    NarrowString empty;
    EXPECT_TRUE(empty.UsesSharedEmpty());
    EXPECT_EQ(empty.Chars()[0], 0);
    NarrowString s("ab\0cd", 5);
    EXPECT_EQ(s, "ab");
    NarrowString r;
    r.Reserve(14);
    EXPECT_EQ(r.Capacity(), 16u);
    r.Reserve(15);
    EXPECT_EQ(r.Capacity(), 32u);
    NarrowString t(" \t x y \r\n");
    t.Trim();
    EXPECT_EQ(t, "x y");
    NarrowString spaces("   ");
    spaces.Trim();
    EXPECT_TRUE(spaces.UsesSharedEmpty());
    NarrowString abc("abc");
    EXPECT_EQ(abc.Left(2), "ab");
    EXPECT_EQ(abc.Right(2), "bc");
    EXPECT_EQ(abc.Right(10), "abc");
    EXPECT_TRUE(abc.Left(0).IsEmpty());
    NarrowString e("abcdef");
    e.Erase(1, 2);
    EXPECT_EQ(e, "adef");
    e.Truncate(2);
    EXPECT_EQ(e, "ad");
    NarrowString self("a longer text than sixteen bytes");
    self.Assign(self.Chars() + 2, 6);
    EXPECT_EQ(self, "longer");
}

}  // namespace
