/*
 * Takes sprites built in code through SpriteBankWriter to file bytes and reads them back with
 * SpriteBank, from memory, from a file or through a mapping. Both sides have to agree on one
 * layout: a 16-byte header, the block of 16-bit pixel words, 16 more bytes, then 13 bytes per
 * record. The gamma tests check that loading recolours pixels but leaves the structure words of
 * run-length sprites alone. The damage tests load a good bank first, because a refused load has to
 * leave it in place.
 */
#include "game/media/GammaCurves.h"
#include "game/media/SpriteBank.h"
#include "game/media/SpriteBankWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

// Pixel values differ by position, so a misplaced one shows. Every third diagonal is cleared,
// which gives the rows different run patterns: at width 6, row 0 has runs at columns 1-2 and 4-5,
// row 2 at 0, 2-3 and 5.
SpriteImage Checker(uint16_t w, uint16_t h, bool rle)
{
    SpriteImage image;
    image.Resize(w, h, 0, true);
    image.rle = rle;
    image.anchorX = -3;
    image.anchorY = 7;
    image.kind = 5;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            image.At(x, y) = static_cast<uint16_t>(0x1000 + y * w + x);
            if ((x + y) % 3 == 0)
                image.Clear(x, y);
        }
    return image;
}

// Reads the pixel block straight from the file bytes, low byte first; the 16 skips the header, so
// word 3 is bytes 22 and 23.
std::vector<uint16_t> Words(const std::vector<uint8_t>& file, uint32_t from, uint32_t count)
{
    std::vector<uint16_t> out;
    for (uint32_t i = 0; i < count; ++i)
        out.push_back(static_cast<uint16_t>(file[16 + 2 * (from + i)] | file[17 + 2 * (from + i)] << 8));
    return out;
}

TEST(SpriteBankWriter, RoundTripsRawAndRunLengthSprites)
{
    SpriteBankWriter writer;
    ASSERT_TRUE(writer.Set(0, Checker(5, 4, false)));
    // Index 1 stays unset: the count becomes the highest index plus one, 3, and the gap still
    // takes a record.
    ASSERT_TRUE(writer.Set(2, Checker(7, 3, true)));
    const std::vector<uint8_t> file = writer.Build();

    SpriteBank bank;
    ASSERT_TRUE(bank.LoadFromMemory(file.data(), file.size(), 0));
    ASSERT_EQ(bank.Count(), 3u);
    const SpriteRecord* raw = bank.Record(0);
    ASSERT_NE(raw, nullptr);
    EXPECT_FALSE(raw->IsRle());
    EXPECT_EQ(raw->width, 5);
    EXPECT_EQ(raw->height, 4);
    EXPECT_EQ(raw->anchorX, -3);
    EXPECT_EQ(raw->anchorY, 7);
    EXPECT_EQ(raw->Kind(), 5);
    // Word 6 of a 5-wide sprite is (1, 1). Checker cleared (0, 0) and (3, 0) before it, so the
    // value sits here only if cleared pixels still take a word in a raw sprite.
    EXPECT_EQ(bank.Pixels()[raw->pixelOffset + 6], 0x1006) << "raw sprites keep every pixel";

    EXPECT_EQ(bank.Record(1)->width, 0) << "an index never set is an empty record";
    EXPECT_TRUE(bank.Record(2)->IsRle());
    EXPECT_EQ(bank.Record(3), nullptr);
    EXPECT_EQ(bank.Mode(), SpriteBankMode::InMemory);
}

TEST(SpriteBankWriter, EncodesRowsAsTheDecoderWalksThem)
{
    SpriteImage image;
    image.Resize(4, 2, 0, false);
    image.rle = true;
    image.Put(1, 0, 0xAAAA);  // row 0: skip 1, one pixel
    image.Put(2, 0, 0xBBBB);  // and a second pixel in the same run
    // row 1 empty
    const std::vector<uint16_t> words = EncodeRleSprite(image);
    // The first word counts the words after it, 4. A run word holds the end-of-row flag in bit 15,
    // the skip in bits 8 to 14 and the run length in the low byte, so 0x8102 means skip 1, draw 2,
    // row done. The transparent column 3 needs no word, and an empty row is the flag alone.
    const std::vector<uint16_t> expected = {4, 0x8000 | 1 << 8 | 2, 0xAAAA, 0xBBBB, 0x8000};
    EXPECT_EQ(words, expected);
}

TEST(SpriteBankWriter, SplitsLongSkipsAndRuns)
{
    SpriteImage image;
    image.Resize(400, 1, 7, false);
    image.rle = true;
    for (int x = 130; x < 400; ++x)
        image.Put(x, 0, 7);
    // A skip of 130 exceeds its 7 bits and a run of 270 its 8 bits. The row becomes skip 127 with
    // no pixels, skip 3 with 255 pixels, then 15 pixels with the row flag: 127 + 3 + 255 + 15 =
    // 400.
    const std::vector<uint16_t> words = EncodeRleSprite(image);
    ASSERT_GE(words.size(), 4u);
    EXPECT_EQ(words[1], 127 << 8) << "a skip over 127 goes out as an empty run first";
    EXPECT_EQ(words[2], 3 << 8 | 255);
    EXPECT_EQ(words[2 + 256], 0x8000 | 15);
    SpriteBankWriter writer;
    ASSERT_TRUE(writer.Set(0, image));
    const auto file = writer.Build();
    SpriteBank bank;
    EXPECT_TRUE(bank.LoadFromMemory(file.data(), file.size(), 0));
}

TEST(SpriteBankWriter, RefusesRunLengthSpritesOverTheWordLimit)
{
    SpriteImage image;
    // 300 x 300 opaque pixels are 90,000 words, more than the 16-bit word count in front of a
    // run-length sprite can hold. A raw sprite's size follows from its width and height, so the
    // same image is accepted once rle is off.
    image.Resize(300, 300, 0x1234, true);
    image.rle = true;
    SpriteBankWriter writer;
    EXPECT_FALSE(writer.Set(0, image));
    image.rle = false;
    EXPECT_TRUE(writer.Set(0, image));
}

TEST(SpriteBank, GammaConvertsOpaquePixelsOnceAndLeavesRunWords)
{
    SpriteBankWriter writer;
    SpriteImage image;
    image.Resize(2, 1, 0, false);
    image.rle = true;
    image.Put(1, 0, 0x0841);  // red 1, green 2, blue 1
    ASSERT_TRUE(writer.Set(0, image));
    SpriteImage raw;
    raw.Resize(1, 1, 0xFFFF);
    ASSERT_TRUE(writer.Set(1, raw));
    const auto file = writer.Build();

    SpriteBank plain, bright;
    ASSERT_TRUE(plain.LoadFromMemory(file.data(), file.size(), 0));
    ASSERT_TRUE(bright.LoadFromMemory(file.data(), file.size(), 4));
    // The sprite is three words: count 2, run word 0x8101 (skip 1, one pixel, end of row) and the
    // pixel at + 2. Recolouring either of the first two would change how the rest is decoded.
    const uint32_t at = bright.Record(0)->pixelOffset;
    EXPECT_EQ(bright.Pixels()[at], plain.Pixels()[at]) << "word count";
    EXPECT_EQ(bright.Pixels()[at + 1], plain.Pixels()[at + 1]) << "run word";
    const GammaCurve& c = GammaCurves[4];
    EXPECT_EQ(bright.Pixels()[at + 2], c.c5[1] << 11 | c.c6[2] << 5 | c.c5[1]);
    EXPECT_EQ(bright.Pixels()[bright.Record(1)->pixelOffset], 0xFFFF);

    // Level 0 leaves the pixel block byte for byte as in the file.
    const auto words = Words(file, 0, plain.PixelDataSize() / 2);
    for (uint32_t i = 0; i < words.size(); ++i)
        EXPECT_EQ(plain.Pixels()[i], words[i]);
}

TEST(SpriteBank, GammaMapIsBuiltRedOutermost)
{
    std::vector<uint16_t> map(65536);
    BuildGammaColourMap(2, map.data());
    const GammaCurve& c = GammaCurves[2];
    // The values 0x0001, 0x0020 and 0x0800 set the lowest bit of blue, green and red alone, so
    // each channel's place in the index is tested by itself.
    for (uint32_t v : {0u, 0x0001u, 0x0020u, 0x0800u, 0xF81Fu, 0xFFFFu, 0x1234u})
        EXPECT_EQ(map[v], c.c5[v >> 11] << 11 | c.c6[(v >> 5) & 63] << 5 | c.c5[v & 31]) << v;
    BuildGammaColourMap(99, map.data());  // clamped to level 4
    EXPECT_EQ(map[1], GammaCurves[4].c5[1]);
}

struct BadBank {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
};

// Stores v low byte first, as the header and record fields are. All four bytes must already exist,
// since the vector does not grow.
void PutField(std::vector<uint8_t>& f, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        f[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

TEST(SpriteBank, RejectsDamagedFilesAndKeepsThePreviousBank)
{
    SpriteBankWriter writer;
    ASSERT_TRUE(writer.Set(0, Checker(6, 5, true)));
    ASSERT_TRUE(writer.Set(1, Checker(3, 3, false)));
    const std::vector<uint8_t> good = writer.Build();
    // What remains after the 16-byte header, the 16 bytes behind the pixels and two 13-byte
    // records is the pixel block, so the records start at 32 + pixelBytes.
    const uint32_t pixelBytes = static_cast<uint32_t>(good.size()) - 32 - 2 * 13;
    const size_t records = 32 + pixelBytes;

    // In a record, the pixel offset starts at byte 1, the width at 5 and the height at 7; record 0
    // is the run-length sprite, record 1 the raw one. 0xFFFFFFF0 is even, so the odd-size rule
    // cannot be what refuses it, and adding 32 to it in 32 bits would wrap to 16. Width 5 fails
    // because row 0 has a run over columns 4 and 5. Height 4 leaves words unread, and height 6
    // runs out of them.
    const BadBank cases[] = {
        {"shorter than the header", [](std::vector<uint8_t>& f) { f.resize(10); }},
        {"records cut off", [](std::vector<uint8_t>& f) { f.pop_back(); }},
        {"count too large", [](std::vector<uint8_t>& f) { PutField(f, 4, 0x40000000); }},
        {"odd pixel block", [](std::vector<uint8_t>& f) { PutField(f, 8, f[8] + 1); }},
        {"pixel block past the file", [](std::vector<uint8_t>& f) { PutField(f, 8, 0xFFFFFFF0); }},
        {"raw offset past the block", [records](std::vector<uint8_t>& f) { PutField(f, records + 13 + 1, 1000); }},
        {"raw size past the block", [records](std::vector<uint8_t>& f) { f[records + 13 + 5] = 200; }},
        {"run-length height too small", [records](std::vector<uint8_t>& f) { f[records + 7] = 4; }},
        {"run-length height too large", [records](std::vector<uint8_t>& f) { f[records + 7] = 6; }},
        {"run-length width too small", [records](std::vector<uint8_t>& f) { f[records + 5] = 5; }},
        {"word count past the block",
         [](std::vector<uint8_t>& f) {
             f[16] = 0xFF;
             f[17] = 0xFF;
         }},
        {"word count short of the rows", [](std::vector<uint8_t>& f) { f[16] = static_cast<uint8_t>(f[16] - 1); }},
    };

    for (const BadBank& c : cases) {
        SpriteBank bank;
        ASSERT_TRUE(bank.LoadFromMemory(good.data(), good.size(), 0));
        std::vector<uint8_t> bad = good;
        c.damage(bad);
        EXPECT_FALSE(bank.LoadFromMemory(bad.data(), bad.size(), 0)) << c.what;
        EXPECT_EQ(bank.Count(), 2u) << c.what << ": the previous bank stays";
        EXPECT_TRUE(bank.HasPixels()) << c.what;
    }
}

TEST(SpriteBank, LoadAndMapReadTheSameFile)
{
    SpriteBankWriter writer;
    ASSERT_TRUE(writer.Set(0, Checker(9, 4, true)));
    const auto file = writer.Build();
    const char* dir = std::getenv("TMPDIR");
    std::string path = std::string(dir ? dir : "/tmp") + "/zv_sprite_bank_test.gfx";
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);

    const String gamePath(path.c_str());
    SpriteBank whole, mapped;
    ASSERT_TRUE(whole.Load(gamePath, 0));
    ASSERT_TRUE(mapped.Map(gamePath));
    EXPECT_EQ(mapped.Mode(), SpriteBankMode::Mapped);
    ASSERT_EQ(whole.PixelDataSize(), mapped.PixelDataSize());
    for (uint32_t i = 0; i < whole.PixelDataSize() / 2; ++i)
        ASSERT_EQ(whole.Pixels()[i], mapped.Pixels()[i]);
    EXPECT_FALSE(whole.Load(String("/nonexistent/zv.gfx"), 0));
    EXPECT_EQ(whole.Count(), 1u);
    std::remove(path.c_str());
}

// The file read into the block its pixels stay in converts and checks as the same file in memory does: at
// every gamma level the same pixels, and a damaged or cut file refused with the previous bank kept.
TEST(SpriteBank, LoadFromTheFileEqualsLoadFromMemoryAndRefusesDamage)
{
    SpriteBankWriter writer;
    ASSERT_TRUE(writer.Set(0, Checker(7, 5, true)));
    ASSERT_TRUE(writer.Set(1, Checker(4, 3, false)));
    const std::vector<uint8_t> good = writer.Build();
    const char* dir = std::getenv("TMPDIR");
    const std::string path = std::string(dir ? dir : "/tmp") + "/zv_sprite_bank_load_test.gfx";
    // An ASSERT returns only from the lambda, which must therefore return void. Opening with "wb"
    // empties the file, so a shorter version leaves no tail of a longer one.
    const auto put = [&path](const std::vector<uint8_t>& bytes) {
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    };
    put(good);
    for (int32_t gamma = 0; gamma <= 4; ++gamma) {
        SpriteBank fromFile, fromMemory;
        ASSERT_TRUE(fromFile.Load(String(path.c_str()), gamma)) << gamma;
        ASSERT_TRUE(fromMemory.LoadFromMemory(good.data(), good.size(), gamma)) << gamma;
        ASSERT_EQ(fromFile.Count(), 2u);
        ASSERT_EQ(fromFile.PixelDataSize(), fromMemory.PixelDataSize());
        for (uint32_t i = 0; i < fromFile.PixelDataSize() / 2; ++i)
            ASSERT_EQ(fromFile.Pixels()[i], fromMemory.Pixels()[i]) << "gamma " << gamma << " word " << i;
        EXPECT_EQ(fromFile.Path(), String(path.c_str()));
    }
    const std::vector<uint8_t> cut(good.begin(), good.end() - 3);
    std::vector<uint8_t> odd = good;
    // Only the low byte of the size is read back, which is the whole value while the block stays
    // under 256 bytes, as it does for these two sprites.
    PutField(odd, 8, odd[8] + 1);
    const std::vector<uint8_t> empty;
    const std::vector<uint8_t>* const damaged[] = {&cut, &odd, &empty};
    for (const std::vector<uint8_t>* bad : damaged) {
        SpriteBank bank;
        put(good);
        ASSERT_TRUE(bank.Load(String(path.c_str()), 0));
        put(*bad);
        EXPECT_FALSE(bank.Load(String(path.c_str()), 2)) << bad->size();
        EXPECT_EQ(bank.Count(), 2u) << "the previous bank stays";
        EXPECT_TRUE(bank.HasPixels());
    }
    std::remove(path.c_str());
}

// A bank of nearly 2 MB, as the game's is, is read onto a whole huge page (faulted in at once rather than
// page by page) and holds the same pixels as the file.
TEST(SpriteBank, ABankOfNearlyAHugePageIsReadOntoOne)
{
    SpriteBankWriter writer;
    SpriteImage large;
    // 1000 x 950 words are 1,900,000 bytes, and header, gap and one record add 45. The two size
    // asserts below keep the test honest if HugePageBytes changes.
    large.Resize(1000, 950, 0, true);
    for (int32_t y = 0; y < 950; ++y)
        for (int32_t x = 0; x < 1000; ++x)
            large.At(x, y) = static_cast<uint16_t>(x * 31 + y * 7);
    ASSERT_TRUE(writer.Set(0, large));
    const std::vector<uint8_t> file = writer.Build();
    ASSERT_GT(file.size(), HugePageBytes / 4 * 3);
    ASSERT_LT(file.size(), HugePageBytes);
    SpriteBank bank;
    ASSERT_TRUE(bank.LoadFromMemory(file.data(), file.size(), 0));
#if defined(__linux__)
    EXPECT_EQ(reinterpret_cast<uintptr_t>(bank.Pixels()) % HugePageBytes, 0u);
#endif
    ASSERT_EQ(bank.PixelDataSize(), 1000u * 950u * 2u);
    EXPECT_EQ(bank.Pixels()[0], 0);
    EXPECT_EQ(bank.Pixels()[949 * 1000 + 999], static_cast<uint16_t>(999 * 31 + 949 * 7));
}

}  // namespace

namespace {

// Two records over the same words: a raw 3 x 1 sprite and a run-length 1 x 1 sprite whose word count and
// run word the raw one also covers. Gamma must recolour neither structure word, whatever the order.
TEST(SpriteBank, GammaNeverRecoloursWordsAnotherRecordReadsAsRuns)
{
    const uint16_t block[3] = {2, 0x8001, 0x0841};
    std::vector<uint8_t> file(16, 0);
    auto u32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            file[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    u32(4, 2);
    u32(8, 6);
    for (uint16_t w : block) {
        file.push_back(static_cast<uint8_t>(w));
        file.push_back(static_cast<uint8_t>(w >> 8));
    }
    file.resize(file.size() + 16, 0);
    // Byte 0 is 0 for raw and 1 for run-length; both offsets are 0. The raw record comes first, so
    // a conversion going record by record would meet words 0 and 1 as pixels before reaching the
    // record that reads them as count and run word.
    const uint8_t records[2][13] = {{0, 0, 0, 0, 0, 3, 0, 1, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0}};
    for (const auto& r : records)
        file.insert(file.end(), r, r + 13);

    SpriteBank bank;
    ASSERT_TRUE(bank.LoadFromMemory(file.data(), file.size(), 4));
    EXPECT_EQ(bank.Pixels()[0], 2);
    EXPECT_EQ(bank.Pixels()[1], 0x8001);
    EXPECT_NE(bank.Pixels()[2], 0x0841) << "the pixel itself is converted";
    EXPECT_TRUE(CheckSpriteData(*bank.Record(1), bank.Pixels(), 3));
}

}  // namespace

namespace {

TEST(SpriteBank, EveryGammaLevelFollowsItsCurve)
{
    SpriteBankWriter writer;
    SpriteImage raw;
    raw.Resize(3, 1);
    raw.At(0, 0) = 0x0841;  // red 1, green 2, blue 1
    raw.At(1, 0) = 0xFFFF;
    raw.At(2, 0) = 0x7BEF;  // red 15, green 31, blue 15
    ASSERT_TRUE(writer.Set(0, raw));
    const auto file = writer.Build();
    for (int32_t level = 0; level <= 4; ++level) {
        SpriteBank bank;
        ASSERT_TRUE(bank.LoadFromMemory(file.data(), file.size(), level));
        // Level 0 is included, so GammaCurves[0] has to map these values to themselves, as a load
        // at level 0 leaves the pixels unchanged.
        const GammaCurve& c = GammaCurves[level];
        const uint16_t* p = bank.Pixels() + bank.Record(0)->pixelOffset;
        EXPECT_EQ(p[0], c.c5[1] << 11 | c.c6[2] << 5 | c.c5[1]) << level;
        EXPECT_EQ(p[1], 0xFFFF) << "every curve ends at full";
        EXPECT_EQ(p[2], c.c5[15] << 11 | c.c6[31] << 5 | c.c5[15]) << level;
    }
    SpriteBank dark;
    ASSERT_TRUE(dark.LoadFromMemory(file.data(), file.size(), -3));
    EXPECT_EQ(dark.Pixels()[dark.Record(0)->pixelOffset], 0x0841) << "levels below 0 are level 0";
}

}  // namespace
