/*
 * Counts the places in a rectangle of a picture where a sprite stands complete: the sprite is
 * drawn over black and over white to find its opaque pixels, and those are compared at each
 * position.
 */
#include "tests/harness/SpriteSearch.h"

#include <vector>

#include "game/media/SpriteManager.h"
#include "vuvoz/Fill.h"
#include "vuvoz/Surface.h"

int CountWholeSprite(Surface& picture, const Rect& rect, uint32_t sprite)
{
    const Size size = TheSpriteManager.GetSize(sprite);
    const Point anchor = TheSpriteManager.GetAnchor(sprite);
    if (size.w <= 0 || size.h <= 0)
        return 0;
    Surface dark(size), light(size);
    Fill(dark, 0x0000, 255);
    Fill(light, 0xFFFF, 255);
    TheSpriteManager.Draw(sprite, dark, -anchor.x, -anchor.y);
    TheSpriteManager.Draw(sprite, light, -anchor.x, -anchor.y);
    struct Ink {
        int32_t x, y;
        uint16_t colour;
    };
    // A pixel that lets the ground through comes out different on the two surfaces and is left
    // out.
    std::vector<Ink> ink;
    for (int32_t y = 0; y < size.h; ++y)
        for (int32_t x = 0; x < size.w; ++x)
            if (dark.At(x, y) == light.At(x, y))
                ink.push_back(Ink{x, y, dark.At(x, y)});
    // Without ink each position inside the picture would match with nothing compared.
    if (ink.empty())
        return 0;
    int count = 0;
    for (int32_t y = rect.y; y + size.h <= rect.y + rect.h; ++y) {
        for (int32_t x = rect.x; x + size.w <= rect.x + rect.w; ++x) {
            bool whole = x >= 0 && y >= 0 && x + size.w <= picture.Width() && y + size.h <= picture.Height();
            for (size_t i = 0; whole && i < ink.size(); ++i)
                whole = picture.At(x + ink[i].x, y + ink[i].y) == ink[i].colour;
            count += whole ? 1 : 0;
        }
    }
    return count;
}
