#include "tools/builder/SpriteBankBuilder.h"
#include "tools/builder/SpriteManifest.h"

#include "game/media/SpriteBank.h"

#include <gtest/gtest.h>

namespace {

class SampleBankTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        file = BuildSampleSpriteBank().Build();
        loaded = bank.LoadFromMemory(file.data(), file.size(), 0);
    }
    static const SpriteRecord& R(uint32_t i) { return *bank.Record(i); }
    static uint32_t OpaqueCount(uint32_t i)
    {
        const SpriteRecord& r = R(i);
        if (!r.IsRle())
            return uint32_t(r.width) * r.height;
        const uint16_t* p = bank.Pixels() + r.pixelOffset;
        const uint32_t total = *p++;
        uint32_t n = 0;
        for (uint32_t k = 0; k < total;) {
            const uint32_t count = p[k] & 0xFF;
            n += count;
            k += count + 1;
        }
        return n;
    }
    static inline std::vector<uint8_t> file;
    static inline SpriteBank bank;
    static inline bool loaded = false;
};

TEST_F(SampleBankTest, LoadsWithEveryIndexTheGameDraws)
{
    ASSERT_TRUE(loaded) << "the loader's checks accept the sample bank";
    EXPECT_EQ(bank.Count(), SpriteManifest::Count);
    for (uint32_t i = 0; i < bank.Count(); ++i)
        EXPECT_GT(uint32_t(R(i).width) * R(i).height, 0u) << i;
}

TEST_F(SampleBankTest, BothPixelFormatsAreUsed)
{
    uint32_t raw = 0, rle = 0;
    for (uint32_t i = 0; i < bank.Count(); ++i)
        (R(i).IsRle() ? rle : raw)++;
    EXPECT_GT(raw, 100u);
    EXPECT_GT(rle, 100u);
}

TEST_F(SampleBankTest, TerrainTilesAreRawCellsAndMasksMatchThem)
{
    for (uint32_t t = 200; t < 248; ++t) {
        EXPECT_FALSE(R(t).IsRle()) << t;
        EXPECT_EQ(R(t).width, 40);
        EXPECT_EQ(R(t).height, 20);
    }
    for (uint32_t m = 248; m <= 262; ++m) {
        EXPECT_TRUE(R(m).IsRle()) << m;
        EXPECT_EQ(R(m).width, 40);
        EXPECT_EQ(R(m).height, 20);
        EXPECT_EQ(R(m).anchorX, R(200).anchorX);
        EXPECT_EQ(R(m).anchorY, R(200).anchorY);
    }
    // One corner covers about a quarter of the diamond, three about three quarters, all four the whole.
    const uint32_t whole = OpaqueCount(262);
    EXPECT_GT(whole, 350u);
    EXPECT_LT(OpaqueCount(248), whole / 2);
    EXPECT_GT(OpaqueCount(247 + 7), whole / 2);
    EXPECT_EQ(OpaqueCount(247 + 5) + 0, OpaqueCount(247 + 10) + 0) << "opposite corner pairs cover alike";
    for (uint32_t w = 262; w <= 275; ++w)
        EXPECT_EQ(OpaqueCount(w), whole) << "water blends are whole diamonds (262 is also the full mask)";
}

TEST_F(SampleBankTest, SizesTheScreensExpect)
{
    EXPECT_EQ(R(1).width, 32);  // background tile
    EXPECT_EQ(R(44).width % 3, 0);  // button face nine-slice
    EXPECT_EQ(R(18).height, 10);  // frame borders are 10 deep
    EXPECT_EQ(R(25).width, 10);
    EXPECT_EQ(R(36).width, 10);
    for (uint32_t c = 31; c <= 34; ++c)
        EXPECT_EQ(R(c).width, 30);
    for (uint32_t hero = 291; hero < 723; ++hero)
        ASSERT_TRUE(R(hero).IsRle()) << hero;  // drawn with shadows
    for (uint32_t creature = 861; creature < 1311; ++creature)
        ASSERT_TRUE(R(creature).IsRle()) << creature;
    EXPECT_GT(R(861 + 4).width, R(861 + 0).width) << "two-cell creatures are wider";
    EXPECT_EQ(R(861 + 3).width, R(1086 + 3).width) << "both facings";
    for (uint32_t p = 0; p < 24; ++p) {
        EXPECT_EQ(R(SpriteManifest::HeroPortrait + p).width, 32);
        EXPECT_EQ(R(SpriteManifest::HeroPortrait + p).height, 20);
    }
}

TEST_F(SampleBankTest, SameBytesOnEveryBuild)
{
    EXPECT_EQ(BuildSampleSpriteBank().Build(), file);
}

}  // namespace

namespace {

TEST_F(SampleBankTest, StandingMapObjectsCastShadowsAndFlatOnesDoNot)
{
    EXPECT_EQ(R(SpriteManifest::MapCastle).Kind(), 1);
    EXPECT_EQ(R(SpriteManifest::Tree).Kind(), 1);
    EXPECT_EQ(R(SpriteManifest::Mine + 3).Kind(), 1);
    EXPECT_EQ(R(SpriteManifest::Lake).Kind(), 0);
    EXPECT_EQ(R(SpriteManifest::Road + 5).Kind(), 0);
    EXPECT_EQ(R(SpriteManifest::River).Kind(), 0);
}

}  // namespace
