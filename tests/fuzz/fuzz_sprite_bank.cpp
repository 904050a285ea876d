// Sprite banks on untrusted bytes: the loader either refuses the file or accepts a bank whose every sprite
// can then be drawn in every mode, at points in and around a small surface, without a read or write
// outside the pixel block or the surface. The first byte picks the gamma level.
#include "game/media/SpriteManager.h"
#include "vuvoz/Surface.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 20))
        return 0;
    SpriteManager sprites;
    sprites.SetGammaLevel(data[0] % 6);
    if (!sprites.LoadBankFromMemory(0, data + 1, size - 1))
        return 0;
    const SpriteBank* bank = sprites.Bank(0);
    if (!bank || !bank->HasPixels())
        std::abort();  // an accepted bank has its pixels
    Surface surface(Size{40, 30});
    const Point places[] = {{0, 0}, {13, 7}, {-20, -9}, {35, 26}, {-300, 10}};
    const uint32_t count = bank->Count() < 64 ? bank->Count() : 64;
    for (uint32_t i = 0; i < count; ++i) {
        for (const Point p : places) {
            sprites.Draw(i, surface, p.x, p.y);
            sprites.DrawPart(i, surface, Rect{1, 2, 7, 5}, p.x, p.y);
            sprites.DrawBlended(i, surface, p.x, p.y, 20);
            for (int32_t effect = 1; effect <= 4; ++effect)
                sprites.DrawEffect(i, surface, p.x, p.y, effect);
            sprites.DrawThroughMask(i, (i + 1) % count, surface, p.x, p.y);
        }
        sprites.TileRect(i, surface, Rect{-3, -3, 50, 40});
    }
    return 0;
}
