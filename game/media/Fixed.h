#pragma once
// Time and fractions in 16.16 fixed point (65536 = 1.0): the map's animations, texts and scrolling and
// the battle view count in it. Products are taken in 64 bits; pixel offsets derived from them take the
// ceiling, so any non-zero fraction adds one, for negative values too.

#include <cstdint>

inline constexpr int32_t FixedOne = 1 << 16;

// a >= b, signed.
constexpr bool FixedIsAtLeast(int32_t a, int32_t b)
{
    return a >= b;
}

// The product of two 16.16 values, 16.16, wide.
constexpr int64_t FixedMul(int64_t a, int64_t b)
{
    return (a * b) >> 16;
}

// a / b in 16.16, wide; 0 for a zero divisor.
constexpr int64_t FixedDiv(int64_t a, int64_t b)
{
    return b == 0 ? 0 : (a << 16) / b;
}

// The smallest whole number not below the 16.16 value.
constexpr int32_t FixedCeil(int64_t value)
{
    return static_cast<int32_t>((value >> 16) + ((value & 0xFFFF) != 0 ? 1 : 0));
}
