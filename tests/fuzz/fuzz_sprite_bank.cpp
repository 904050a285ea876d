// Sprite banks on untrusted bytes, read whole from their file as the game reads game.gfx: the loader either
// refuses the file or accepts a bank whose every sprite can then be drawn in every mode, at points in and
// around a small surface, without a read or write outside the pixel block or the surface. The first byte
// picks the gamma level; the rest is the file.
#include "game/media/SpriteManager.h"
#include "tests/fuzz/LargestInput.h"
#include "tests/fuzz/ScratchFolder.h"
#include "tests/fuzz/SpriteDraws.h"
#include "vuvoz/gfx/Surface.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    TakeInputsUpTo(argc, argv, ShippedFileSize("Data/game.gfx", 1u << 20) + 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > LargestInput())
        return 0;
    static const ScratchFolder folder;
    folder.Put("game.gfx", data + 1, size - 1);
    SpriteManager sprites;
    sprites.SetGammaLevel(data[0] % 6);
    if (!sprites.LoadBank(0, folder.Path("game.gfx"), SpriteBankMode::InMemory))
        return 0;
    const SpriteBank* bank = sprites.Bank(0);
    if (!bank || !bank->HasPixels())
        std::abort();  // an accepted bank has its pixels
    Surface surface(FuzzSurfaceSize);
    const uint32_t count = DrawnSpriteCount(*bank);
    for (uint32_t i = 0; i < count; ++i)
        DrawSpriteEveryWay(sprites, i, count, surface);
    return 0;
}
