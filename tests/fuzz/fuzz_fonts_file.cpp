// fonts.dat on untrusted bytes: the reader either refuses the file (and leaves the composer's fonts as they
// were) or gives three usable fonts. The same bytes are then taken as marked-up text and measured, drawn,
// wrapped and truncated, so that the mark-up and the wrapping see arbitrary codes and line ends.
#include "game/media/FontFile.h"
#include "game/media/TextComposer.h"
#include "tests/fuzz/LargestInput.h"
#include "vuvoz/gfx/Surface.h"

#include <cstdlib>
#include <vector>

namespace {

// A small usable font: every glyph two ink columns and a blank one, five rows.
Font SmallFont()
{
    std::vector<Font::GlyphRecord> glyphs(FontGlyphCount);
    for (uint32_t g = 0; g < FontGlyphCount; ++g)
        glyphs[g] = Font::GlyphRecord{static_cast<uint16_t>(3 * g), 2, 0};
    const uint32_t rowBytes = (3 * FontGlyphCount + 7) / 8;
    std::vector<uint8_t> bits(size_t(rowBytes) * 5, 0x5B);
    Font font;
    font.Assign(5, std::move(glyphs), std::move(bits));
    return font;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    TakeInputsUpTo(argc, argv, FontsFileLargestSize);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > LargestInput())
        return 0;
    TextComposer composer;
    composer.SetSpriteManager(nullptr);
    const std::array<Font, FontCount> fallback = {SmallFont(), SmallFont(), SmallFont()};
    composer.SetFonts(fallback);
    if (composer.LoadFontsFromMemory(data, static_cast<uint32_t>(size))) {
        for (uint32_t i = 0; i < FontCount; ++i)
            if (!IsComposerFont(composer.GetFont(static_cast<int32_t>(i))))
                std::abort();
    } else if (composer.GetFont(0).Height() != 5) {
        std::abort();  // a refused file replaced a font
    }

    const size_t units = size / 2 < 512 ? size / 2 : 512;
    std::vector<char16_t> chars(units + 1, 0);
    for (size_t i = 0; i < units; ++i)
        chars[i] = static_cast<char16_t>(data[2 * i] | data[2 * i + 1] << 8);
    const String text(chars.data(), static_cast<uint32_t>(units));
    Surface surface(Size{64, 48});
    const TextStyle style(1, 0xFFFF, 0, TextDecoration::Outline);
    composer.Measure(text, style);
    composer.Draw(style, surface, Point{-5, 3}, text, Rect{0, 0, 64, 11}, 0, Point{});
    const int32_t height = composer.DrawWrapped(style, surface, text, Rect{2, 2, 30, 40});
    if (height % WrappedLineHeight != 0 || composer.MeasureWrapped(text, 30, style).h != height)
        std::abort();
    const String cut = composer.TruncateToWidth(text, 40, style);
    if (cut.Length() > text.Length() + 3)
        std::abort();
    return 0;
}
