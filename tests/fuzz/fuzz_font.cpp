// Font records on untrusted bytes (the glyph records of fonts.dat): up to three fonts read in a row, every
// accepted font drawn in each mode at points in and around a small surface, and written back the same.
#include "game/media/LzBlock.h"
#include "tests/fuzz/LargestInput.h"
#include "vuvoz/gfx/Font.h"
#include "vuvoz/io/MemoryStream.h"

#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    TakeInputsUpTo(argc, argv, LzBlockMaxUnpackedSize);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > LargestInput())
        return 0;
    std::vector<uint8_t> bytes(data, data + size);
    MemoryStream stream;
    stream.Attach(bytes.data(), uint32_t(bytes.size()));
    for (int f = 0; f < 3; ++f) {
        const uint32_t start = stream.Position();
        Font font;
        if (!font.Load(stream, 0)) {
            if (stream.Position() != start)
                std::abort();  // a refused record moved the stream
            break;
        }
        MemoryStream written;
        if (!font.Write(written) || written.Size() != stream.Position() - start)
            std::abort();
        for (uint32_t i = 0; i < written.Size(); ++i)
            if (written.Data()[i] != bytes[start + i])
                std::abort();  // the writer does not give back what the reader read
        Surface surface(Size{24, 16});
        const uint16_t ramp[] = {0x1234, 0x4321, 0xFFFF};
        DrawStyle style;
        style.gradient = f == 1 ? 1 : 0;
        style.ramp = ColourRamp{ramp, 3};
        style.alpha = uint8_t(f == 2 ? 128 : 255);
        const char16_t characters[] = {u' ',      u'A',      u'~',      u'\u00C0', u'\u017E',
                                       u'\u0401', u'\u045F', u'\u0500', u'\uFFFF'};
        const Point points[] = {{0, 0}, {-3, -5}, {20, 12}, {INT32_MAX - 2, 0}, {INT32_MIN, INT32_MIN}};
        for (char16_t ch : characters)
            for (Point p : points)
                for (GlyphDrawMode mode : {GlyphDrawMode::Plain, GlyphDrawMode::DropShadow, GlyphDrawMode::Outline})
                    if (font.DrawGlyph(ch, surface, p, style, mode) != font.GlyphAdvance(ch))
                        std::abort();
    }
    return 0;
}
