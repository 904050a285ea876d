// game.pix from untrusted bytes: a refused file leaves nothing to draw, an accepted one holds a 320 x 720
// picture, and drawing frames of either stays inside the screen.
#include "game/screens/menu/TitleBackground.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    TitleBackground title;
    const bool loaded = title.LoadFromMemory(data, static_cast<uint32_t>(size));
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
