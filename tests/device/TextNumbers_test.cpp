/*
 * Checks the device layer's number reading at its edges: ParseDecimal accepts plain digits up to a
 * limit given by the caller, and HexDigit turns one character into its value or -1.
 */
#include "device/TextNumbers.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

struct DecimalCase {
    std::string_view text;
    uint64_t limit;
    bool reads;
    uint64_t value;
};

TEST(TextNumbers, DecimalsReadOnlyDigitsUpToTheLimit)
{
    // The limit itself is still accepted: 10 reads with limit 10 and 11 does not.
    // 18446744073709551617 is 2^64 + 1 and would wrap around to 1 in 64 bits, so the limit has to
    // be checked while digits are added.
    const DecimalCase cases[] = {
        {"0", 10, true, 0},
        {"10", 10, true, 10},
        {"11", 10, false, 0},
        {"0000000000000000007", 10, true, 7},
        {"4294967295", 0xFFFFFFFFull, true, 0xFFFFFFFFull},
        {"4294967296", 0xFFFFFFFFull, false, 0},
        // Past the limit early: no run of digits wraps around to a small value.
        {"18446744073709551617", UINT64_MAX / 10, false, 0},
        {"18446744073709551615", UINT64_MAX, true, UINT64_MAX},
        {"18446744073709551616", UINT64_MAX, false, 0},
        {"000000000000000000001", 10, false, 0},  // 21 digits
        {"", 10, false, 0},
        {"-1", 10, false, 0},
        {"+1", 10, false, 0},
        {"1 ", 10, false, 0},
        {"1x", 10, false, 0},
    };
    for (const DecimalCase& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        uint64_t value = 0;
        EXPECT_EQ(device::ParseDecimal(c.text, c.limit, value), c.reads);
        // After a refusal the content of value is left unchecked.
        if (c.reads) {
            EXPECT_EQ(value, c.value);
        }
    }
}

TEST(TextNumbers, HexDigitsOfEitherCase)
{
    EXPECT_EQ(device::HexDigit('0'), 0);
    EXPECT_EQ(device::HexDigit('9'), 9);
    EXPECT_EQ(device::HexDigit('a'), 10);
    EXPECT_EQ(device::HexDigit('F'), 15);
    // These characters sit just outside the accepted ASCII ranges, where a comparison off by one
    // would let them in.
    EXPECT_EQ(device::HexDigit('g'), -1);
    EXPECT_EQ(device::HexDigit('/'), -1);
    EXPECT_EQ(device::HexDigit(':'), -1);
    EXPECT_EQ(device::HexDigit('@'), -1);
}

}  // namespace
