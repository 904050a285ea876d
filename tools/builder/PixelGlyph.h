#pragma once
// A glyph drawn pixel by pixel, as the builder's faces give the ones they draw rather than rasterise:
// its rows run from `top` down, '#' is ink, '|' ends a row, and every row is as wide as its first.

#include <cstdint>

struct PixelGlyph {
    char16_t character;
    int8_t top;
    const char* rows;
};
