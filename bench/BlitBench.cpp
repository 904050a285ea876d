// Blits of 32 x 32 and 320 x 240 images in each mode and text drawing, each beside a plain copy of the same
// pixels (memcpy rows, or a per-pixel copy loop for the modes that look at every pixel).

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "vuvoz/Blit.h"
#include "vuvoz/Font.h"

namespace {

Surface Source(int32_t w, int32_t h)
{
    Surface s(Size{w, h});
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            s.At(x, y) = uint16_t((x * 37 + y * 1021) | ((x ^ y) & 8 ? 0 : 0xF81F));
    return s;
}

void SetPixels(benchmark::State& state, int32_t w, int32_t h)
{
    state.SetItemsProcessed(state.iterations() * int64_t(w) * h); // pixels per second
}

template <typename Draw> void RunBlit(benchmark::State& state, Draw draw)
{
    const auto w = int32_t(state.range(0)), h = int32_t(state.range(1));
    const Surface source = Source(w, h);
    Surface screen(Size{320, 240});
    for (auto _ : state) {
        draw(source, screen);
        benchmark::DoNotOptimize(screen.Pixels());
    }
    SetPixels(state, w, h);
}

// The plain copies the blits are measured against.
void CopyRows(const Surface& source, Surface& screen)
{
    for (int32_t y = 0; y < source.Height(); ++y)
        std::memcpy(screen.Row(y), source.Row(y), size_t(source.Width()) * 2);
}

void CopyPixels(const Surface& source, Surface& screen)
{
    for (int32_t y = 0; y < source.Height(); ++y) {
        const uint16_t* from = source.Row(y);
        uint16_t* to = screen.Row(y);
        for (int32_t x = 0; x < source.Width(); ++x)
            to[x] = from[x];
        benchmark::ClobberMemory();
    }
}

void BM_Blit(benchmark::State& state)
{
    RunBlit(state, [](const Surface& s, Surface& d) { Blit(s, d, Point{0, 0}); });
}
void BM_BlitBaseline(benchmark::State& state) { RunBlit(state, CopyRows); }

void BM_BlitKeyed(benchmark::State& state)
{
    RunBlit(state, [](const Surface& s, Surface& d) { BlitKeyed(s, d, Point{0, 0}, 0xF81F, 255); });
}
void BM_BlitKeyedBaseline(benchmark::State& state) { RunBlit(state, CopyPixels); }

void BM_BlitAlpha(benchmark::State& state)
{
    RunBlit(state, [](const Surface& s, Surface& d) { BlitAlpha(s, d, Point{0, 0}, 160); });
}
void BM_BlitAlphaBaseline(benchmark::State& state) { RunBlit(state, CopyPixels); }

BENCHMARK(BM_Blit)->Args({32, 32})->Args({320, 240});
BENCHMARK(BM_BlitBaseline)->Args({32, 32})->Args({320, 240});
BENCHMARK(BM_BlitKeyed)->Args({32, 32})->Args({320, 240});
BENCHMARK(BM_BlitKeyedBaseline)->Args({32, 32})->Args({320, 240});
BENCHMARK(BM_BlitAlpha)->Args({32, 32})->Args({320, 240});
BENCHMARK(BM_BlitAlphaBaseline)->Args({32, 32})->Args({320, 240});

// A 13-row font of 381 glyphs, each 6 columns wide with a few ink pixels per row.
Font TextFont()
{
    constexpr int32_t Height = 13;
    std::vector<Font::GlyphRecord> glyphs;
    for (uint16_t g = 0; g < 381; ++g)
        glyphs.push_back({uint16_t(g * 6), 5, 0});
    const uint32_t rowBytes = (381 * 6 + 7) / 8;
    std::vector<uint8_t> bits(size_t(rowBytes) * Height);
    for (size_t i = 0; i < bits.size(); ++i)
        bits[i] = uint8_t(0x5A ^ (i * 29));
    Font font;
    font.Assign(Height, glyphs, bits);
    return font;
}

constexpr char16_t Line[] = u"The hero gains 500 experience";

void BM_FontGlyphs(benchmark::State& state)
{
    const Font font = TextFont();
    const String text(Line);
    Surface screen(Size{320, 240});
    DrawStyle style;
    style.colour = 0xFFE0;
    for (auto _ : state) {
        font.DrawText(screen, Point{4, 100}, style, text, Point{0, 0});
        benchmark::DoNotOptimize(screen.Pixels());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(text.Length())); // glyphs per second
}
BENCHMARK(BM_FontGlyphs);

// The same cells filled pixel by pixel, with no font behind them.
void BM_FontGlyphsBaseline(benchmark::State& state)
{
    const String text(Line);
    Surface screen(Size{320, 240});
    for (auto _ : state) {
        for (uint32_t i = 0; i < text.Length(); ++i)
            for (int32_t r = 0; r < 13; ++r)
                for (int32_t c = 0; c < 6; ++c)
                    screen.At(4 + int32_t(i) * 6 + c, 100 + r) = 0xFFE0;
        benchmark::DoNotOptimize(screen.Pixels());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(text.Length()));
}
BENCHMARK(BM_FontGlyphsBaseline);

} // namespace
