// Small helpers shared by the drawing tests: surfaces of known content and channel checks.
#pragma once

#include "vuvoz/gfx/PixelFormat.h"
#include "vuvoz/gfx/Surface.h"

#include <cstdint>
#include <set>
#include <string>
#include <utility>

namespace drawtest {

constexpr uint16_t White = 0xFFFF;
constexpr uint16_t Black = 0x0000;

inline Surface MakeSurface(int32_t w, int32_t h, uint16_t colour)
{
    Surface s(Size{w, h});
    for (uint32_t i = 0; i < s.PixelCount(); ++i)
        s.Pixels()[i] = colour;
    return s;
}

// A surface whose every pixel is distinct enough to show where it came from.
inline Surface MakePattern(int32_t w, int32_t h, uint16_t seed = 0)
{
    Surface s(Size{w, h});
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            s.At(x, y) = uint16_t((x * 37 + y * 1021 + seed * 7919) | 1);
    return s;
}

inline std::string Channels(uint16_t p)
{
    return std::string("(") + std::to_string(Red565(p)) + ", " + std::to_string(Green565(p)) + ", " +
        std::to_string(Blue565(p)) + ")";
}

// The number of pixels that differ from colour.
inline int CountNot(const Surface& s, uint16_t colour)
{
    int n = 0;
    for (uint32_t i = 0; i < s.PixelCount(); ++i)
        n += s.Pixels()[i] != colour;
    return n;
}

// The (x, y) of every pixel that differs from the background.
inline std::set<std::pair<int, int>> PixelsNot(const Surface& s, uint16_t background)
{
    std::set<std::pair<int, int>> out;
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            if (s.At(x, y) != background)
                out.insert({x, y});
    return out;
}

inline bool SamePixels(const Surface& a, const Surface& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return false;
    for (uint32_t i = 0; i < a.PixelCount(); ++i)
        if (a.Pixels()[i] != b.Pixels()[i])
            return false;
    return true;
}

}  // namespace drawtest
