#pragma once
// Pixel helpers for media tests: fill a surface and count the pixels of one colour.

#include "vuvoz/gfx/Surface.h"

inline void FillSurface(Surface& surface, uint16_t colour)
{
    for (uint32_t i = 0; i < surface.PixelCount(); ++i)
        surface.Pixels()[i] = colour;
}

inline int CountColour(const Surface& surface, uint16_t colour)
{
    int n = 0;
    for (uint32_t i = 0; i < surface.PixelCount(); ++i)
        n += surface.Pixels()[i] == colour;
    return n;
}
