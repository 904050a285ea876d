// game.pix from untrusted bytes, read from its file as the main menu reads it: a refused file leaves nothing
// to draw, an accepted one holds a 320 x 720 picture, and drawing frames of either stays inside the screen.
#include "game/screens/menu/TitleBackground.h"
#include "tests/fuzz/LargestInput.h"
#include "tests/fuzz/ScratchFolder.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    TakeInputsUpTo(argc, argv, static_cast<size_t>(TitleBackground::LargestFileSize));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > LargestInput())
        return 0;
    static const ScratchFolder folder;
    folder.Put("game.pix", data, size);
    TitleBackground title;
    const bool loaded = title.Load(folder.Path("game.pix"));
    if (loaded != title.IsLoaded())
        std::abort();
    if (loaded && (title.Picture().Width() != 320 || title.Picture().Height() != 720))
        std::abort();
    const TitleBackground::Overlay& overlay = title.GetOverlay();
    if (overlay.pixels.size() != size_t(overlay.width / 2) * size_t(overlay.height) * 6)
        std::abort();
    // One screen for the run: every frame draws it whole, and a new one per input cost a clear.
    static Surface screen(Size{320, 240});
    const std::vector<String> noCredits;
    for (int frame = 0; frame < 3; ++frame)
        title.DrawFrame(screen, noCredits);
    return 0;
}
