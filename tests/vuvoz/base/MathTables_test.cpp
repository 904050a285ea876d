/*
 * Pins the position hash, the CRC-32 table and the sine and cosine tables to literal values, so
 * that a change to any of them shows up. The hash cases and the table entries check each other:
 * the hash of the origin comes from an entry that is also tested directly. The trigonometry test
 * fills its tables first and then reads both the fixed-point and the float versions.
 */
#include "vuvoz/base/MathTables.h"

#include <gtest/gtest.h>

namespace {

TEST(PositionHash, KnownValues)
{
    struct Case {
        Point p;
        uint32_t n;
        uint32_t want;
    };
    // The origin gives 0xB7BD5C3B, which is 3082640443, and the bound takes the remainder: modulo
    // 1000 that is 443. The largest bound lets the entry through whole.
    const Case cases[] = {
        {{0, 0}, 1000, 443},
        {{3, 7}, 4, 0},
        {{10, 20}, 3, 1},
        {{100, 100}, 5, 2},
        {{0, 0}, 0xFFFFFFFFu, 0xB7BD5C3Bu},  // table index 126
    };
    for (const Case& c : cases)
        EXPECT_EQ(PositionHash(c.p, c.n), c.want) << c.p.x << "," << c.p.y << " n " << c.n;
}

TEST(PositionHash, StableAndBelowTheBound)
{
    for (int32_t y = -40; y < 40; y += 3) {
        for (int32_t x = -40; x < 40; x += 7) {
            uint32_t h = PositionHash(Point{x, y}, 7);
            EXPECT_LT(h, 7u);
            EXPECT_EQ(h, PositionHash(Point{x, y}, 7));
        }
    }
    // Extreme coordinates wrap around instead of overflowing.
    EXPECT_LT(PositionHash(Point{INT32_MIN, INT32_MAX}, 9), 9u);
}

// A bound of 0 used to divide by zero.
TEST(PositionHash, ZeroBoundGivesZero)
{
    EXPECT_EQ(PositionHash(Point{5, 5}, 0), 0u);
    EXPECT_EQ(PositionHash(Point{0, 0}, 1), 0u);
}

TEST(Crc32Table, StandardEntries)
{
    EXPECT_EQ(Crc32Table[0], 0x00000000u);
    EXPECT_EQ(Crc32Table[1], 0x77073096u);
    EXPECT_EQ(Crc32Table[2], 0xEE0E612Cu);
    EXPECT_EQ(Crc32Table[126], 0xB7BD5C3Bu);
    EXPECT_EQ(Crc32Table[255], 0x2D02EF8Du);
}

TEST(SinCosTables, KnownEntries)
{
    // Index 64 is angle zero and 64 steps make a quarter turn, so index 0 is -90 degrees and index
    // 32 is -45.
    InitSinCosTables();
    struct Case {
        int i;
        int32_t fixedSin;
        int32_t fixedCos;
    };
    const Case cases[] = {
        {0, -65535, 0},
        {64, 0, 65536},
        {128, 65536, 0},
        {192, 0, -65535},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FixedSinTable[c.i], c.fixedSin) << c.i;
        EXPECT_NEAR(FixedCosTable[c.i], c.fixedCos, 1) << c.i;
    }
    EXPECT_EQ(FixedCosTable[64], 65536);
    EXPECT_EQ(FixedCosTable[192], -65535);
    EXPECT_FLOAT_EQ(SinTable[0], -1.0f);
    EXPECT_FLOAT_EQ(CosTable[64], 1.0f);
    EXPECT_NEAR(SinTable[32], -0.70710678f, 1e-6f);
    for (int i = 0; i < SinCosSteps; ++i)
        EXPECT_NEAR(SinTable[i] * SinTable[i] + CosTable[i] * CosTable[i], 1.0f, 1e-5f);
}

}  // namespace
