#pragma once
// The box a pictogram is painted into, with its points and sizes in percent, and the pictograms that both
// the resources and the icon figures draw.

#include "tools/builder/SpriteArt.h"

#include <algorithm>
#include <cstdint>

// A point of the box in percent of its size.
struct Box {
    int32_t x, y, w, h;
    int32_t X(int32_t percent) const { return x + percent * (w - 1) / 100; }
    int32_t Y(int32_t percent) const { return y + percent * (h - 1) / 100; }
    int32_t W(int32_t percent) const { return std::max(1, percent * w / 100); }
    int32_t H(int32_t percent) const { return std::max(1, percent * h / 100); }
};

// A heap of gold coins.
void PaintCoins(SpriteImage& s, const Box& b);
// A cut gem in a colour.
void PaintGem(SpriteImage& s, const Box& b, uint16_t colour);
