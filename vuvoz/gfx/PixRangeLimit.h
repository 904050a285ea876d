// The .pix decoder's clamp of a colour or alpha sum to 0-255, as a table over every sum the decoder can
// form: a clamp is one load, with no comparison to trace or branch to mispredict.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The transform leaves each component in 16 bits. The widest sums are the red and blue ones, a luma of
// -32,768 to 32,767 plus or minus two chroma terms of -32,896 to 32,639 (the value less 128): -98,303 to
// 98,559. Alpha is a bare component.
inline constexpr int32_t PixRangeLimitLow = -98560;
inline constexpr int32_t PixRangeLimitHigh = 98560;

constexpr std::array<uint8_t, size_t(PixRangeLimitHigh - PixRangeLimitLow)> MakePixRangeLimit()
{
    std::array<uint8_t, size_t(PixRangeLimitHigh - PixRangeLimitLow)> table{};
    for (int32_t v = 0; v < PixRangeLimitHigh; ++v)
        table[size_t(v - PixRangeLimitLow)] = uint8_t(v < 255 ? v : 255);
    return table;
}

// Entry v - PixRangeLimitLow is v clamped to 0-255.
inline constexpr std::array<uint8_t, size_t(PixRangeLimitHigh - PixRangeLimitLow)> PixRangeLimit = MakePixRangeLimit();
