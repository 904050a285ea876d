#pragma once
// The glyphs of the normal and the title face that are drawn rather than rasterised, where the outline
// gives two letters that a reader tells apart one picture: the capital I takes its bars and the small l
// its foot (the outline draws both, and the i below its dot, as one stroke), the figure 1 a longer flag
// (the normal face's figures stay as wide as the others), and the normal face's r a shorter arm, so
// that "rn" is not "m". Each is its whole cell, the blank column on its left as the rasterised glyphs
// have it.

#include "tools/builder/PixelGlyph.h"

inline constexpr PixelGlyph NormalFaceGlyphs[] = {
    {u'I', 3, ".###|..#.|..#.|..#.|..#.|..#.|.###"},
    {u'l', 2, ".#.|.#.|.#.|.#.|.#.|.#.|.#.|..#"},
    {u'1', 3, "...#.|..##.|.#.#.|...#.|...#.|...#.|..###"},
    {u'r', 5, ".##|.#.|.#.|.#.|.#."},
};

inline constexpr PixelGlyph TitleFaceGlyphs[] = {
    {u'I', 3, ".####|..##.|..##.|..##.|..##.|..##.|..##.|..##.|.####"},
    {u'l', 2, ".##.|.##.|.##.|.##.|.##.|.##.|.##.|.##.|.##.|..##"},
};
