/*
 * Compares a sprite with a picture, at one given place or at every position in a rectangle. InkOf
 * draws the sprite on two scratch surfaces and lists the pixels that do not depend on the
 * background. Both public functions test only that list, so see-through and blended pixels never
 * count as mismatches.
 */
#include "tests/programharness/SpriteSearch.h"

#include <vector>

#include "game/media/SpriteManager.h"
#include "vuvoz/gfx/Fill.h"
#include "vuvoz/gfx/Surface.h"
#include "vuvoz/ui/View.h"

namespace {

struct Ink {
    int32_t x, y;
    uint16_t colour;
};

// The sprite's opaque pixels, relative to its box.
std::vector<Ink> InkOf(uint32_t sprite, Size& size)
{
    size = TheSpriteManager.GetSize(sprite);
    const Point anchor = TheSpriteManager.GetAnchor(sprite);
    std::vector<Ink> ink;
    if (size.w <= 0 || size.h <= 0)
        return ink;
    Surface dark(size), light(size);
    Fill(dark, 0x0000, 255);
    Fill(light, 0xFFFF, 255);
    TheSpriteManager.Draw(sprite, dark, -anchor.x, -anchor.y);
    TheSpriteManager.Draw(sprite, light, -anchor.x, -anchor.y);
    for (int32_t y = 0; y < size.h; ++y)
        for (int32_t x = 0; x < size.w; ++x)
            if (dark.At(x, y) == light.At(x, y))
                ink.push_back(Ink{x, y, dark.At(x, y)});
    return ink;
}

}  // namespace

int SpriteMismatches(Surface& picture, uint32_t sprite, Point topLeft, const Rect& clip)
{
    Size size;
    int inside = 0, mismatches = 0;
    for (const Ink& pixel : InkOf(sprite, size)) {
        const Point at{topLeft.x + pixel.x, topLeft.y + pixel.y};
        // The clip may reach past the picture, so both bounds are checked before the pixel is
        // read.
        if (!RectContainsPoint(clip, at) || at.x < 0 || at.y < 0 || at.x >= picture.Width() || at.y >= picture.Height())
            continue;
        ++inside;
        mismatches += picture.At(at.x, at.y) != pixel.colour ? 1 : 0;
    }
    // -1 keeps "nothing compared" apart from 0, a perfect match.
    return inside == 0 ? -1 : mismatches;
}

int CountWholeSprite(Surface& picture, const Rect& rect, uint32_t sprite)
{
    Size size;
    const std::vector<Ink> ink = InkOf(sprite, size);
    // An empty list would otherwise match at every position.
    if (ink.empty())
        return 0;
    int count = 0;
    // Overlapping positions count too: a 4-wide sprite in a 10-wide rectangle is tried at offsets
    // 0 to 6.
    for (int32_t y = rect.y; y + size.h <= rect.y + rect.h; ++y) {
        for (int32_t x = rect.x; x + size.w <= rect.x + rect.w; ++x) {
            // Starting false outside the picture skips the pixel loop.
            bool whole = x >= 0 && y >= 0 && x + size.w <= picture.Width() && y + size.h <= picture.Height();
            for (size_t i = 0; whole && i < ink.size(); ++i)
                whole = picture.At(x + ink[i].x, y + ink[i].y) == ink[i].colour;
            count += whole ? 1 : 0;
        }
    }
    return count;
}
