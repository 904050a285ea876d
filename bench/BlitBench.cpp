// Blits of 32 x 32 and 320 x 240 images in each mode, each beside pixman compositing the same pixels
// into the same RGB565 screen (SRC for the opaque copy, OVER through a one-bit alpha for the key colour,
// OVER through a constant mask for the alpha blend); the opaque blit also beside memcpy of its rows, and the
// keyed blit beside a plain loop of its formula and, at alpha 255, beside memcpy of its rows. Then text
// drawing.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include <pixman.h>

#include "bench/BenchGoal.h"
#include "vuvoz/gfx/Blit.h"
#include "vuvoz/gfx/Font.h"
#include "vuvoz/gfx/PixelFormat.h"

namespace {

constexpr uint16_t Key = 0xF81F;
constexpr uint32_t Alpha = 160;

// Varied colours with the key colour on half the pixels, in 8 x 8 checks, as a sprite's empty corners.
Surface Source(int32_t w, int32_t h)
{
    Surface s(Size{w, h});
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const auto colour = uint16_t(x * 37 + y * 1021);
            s.At(x, y) = (x ^ y) & 8 ? Key : colour == Key ? uint16_t(Key ^ 1) : colour;
        }
    return s;
}

void SetPixels(benchmark::State& state, int32_t w, int32_t h)
{
    state.SetItemsProcessed(state.iterations() * int64_t(w) * h);  // pixels per second
}

template <typename Draw>
void RunBlit(benchmark::State& state, Draw draw)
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

// The same source and screen as pixman images over the same pixel memory (rows of 32 and 320 pixels are
// whole 32-bit words, as pixman's row strides must be). The keyed source is the source in a1r5g5b5 with
// the key colour's pixels transparent, made once beforehand as a prepared sprite would be.
struct PixmanScene {
    enum Kind {
        Opaque,
        Keyed,
        Blended
    };

    PixmanScene(const Surface& source, Surface& screen, Kind kind) : width(source.Width()), height(source.Height())
    {
        target = pixman_image_create_bits(PIXMAN_r5g6b5, screen.Width(), screen.Height(),
                                          reinterpret_cast<uint32_t*>(screen.Pixels()), screen.Width() * 2);
        if (kind == Keyed) {
            keyed.resize(source.PixelCount());
            for (uint32_t i = 0; i < source.PixelCount(); ++i) {
                const uint16_t p = source.Pixels()[i];
                keyed[i] = p == Key ? 0 : uint16_t(0x8000 | (p >> 11) << 10 | ((p >> 6) & 0x1F) << 5 | (p & 0x1F));
            }
            picture = pixman_image_create_bits(PIXMAN_a1r5g5b5, width, height,
                                               reinterpret_cast<uint32_t*>(keyed.data()), width * 2);
        } else {
            picture = pixman_image_create_bits(PIXMAN_r5g6b5, width, height,
                                               reinterpret_cast<uint32_t*>(const_cast<uint16_t*>(source.Pixels())),
                                               width * 2);
        }
        if (kind == Blended) {
            const pixman_color_t coverage = {0, 0, 0, uint16_t(Alpha * 0x101)};
            mask = pixman_image_create_solid_fill(&coverage);
        }
        op = kind == Opaque ? PIXMAN_OP_SRC : PIXMAN_OP_OVER;
    }
    ~PixmanScene()
    {
        pixman_image_unref(picture);
        pixman_image_unref(target);
        if (mask != nullptr)
            pixman_image_unref(mask);
    }
    void Draw() { pixman_image_composite32(op, picture, mask, target, 0, 0, 0, 0, 0, 0, width, height); }

    int32_t width, height;
    std::vector<uint16_t> keyed;
    pixman_image_t* target = nullptr;
    pixman_image_t* picture = nullptr;
    pixman_image_t* mask = nullptr;
    pixman_op_t op = PIXMAN_OP_SRC;
};

void RunPixman(benchmark::State& state, PixmanScene::Kind kind)
{
    const auto w = int32_t(state.range(0)), h = int32_t(state.range(1));
    const Surface source = Source(w, h);
    Surface screen(Size{320, 240});
    PixmanScene scene(source, screen, kind);
    for (auto _ : state) {
        scene.Draw();
        benchmark::DoNotOptimize(screen.Pixels());
    }
    SetPixels(state, w, h);
}

void BM_BlitOpaque(benchmark::State& state)
{
    RunBlit(state, [](const Surface& s, Surface& d) { Blit(s, d, Point{0, 0}); });
}
void BM_BlitOpaqueBaseline(benchmark::State& state)
{
    RunPixman(state, PixmanScene::Opaque);
}

// The opaque blit beside the plainest copy there is: memcpy of each row.
void BM_BlitOpaqueCopy(benchmark::State& state)
{
    RunBlit(state, [](const Surface& s, Surface& d) { Blit(s, d, Point{0, 0}); });
}
void BM_BlitOpaqueCopyBaseline(benchmark::State& state)
{
    RunBlit(state, [](const Surface& source, Surface& screen) {
        for (int32_t y = 0; y < source.Height(); ++y)
            std::memcpy(screen.Row(y), source.Row(y), size_t(source.Width()) * 2);
    });
}

void BM_BlitKeyed(benchmark::State& state)
{
    RunBlit(state, [](const Surface& s, Surface& d) { BlitKeyed(s, d, Point{0, 0}, Key, 255); });
}
void BM_BlitKeyedBaseline(benchmark::State& state)
{
    RunPixman(state, PixmanScene::Keyed);
}

// The keyed blit beside a plain loop of its own formula (every pixel other than the key colour by the
// weighted blend at the same alpha): pixman's keyed path above is one of its slow paths, so this is the
// figure the keyed blit must stay at or under.
void BM_BlitKeyedPlain(benchmark::State& state)
{
    RunBlit(state, [](const Surface& s, Surface& d) { BlitKeyed(s, d, Point{0, 0}, Key, 255); });
}
void BM_BlitKeyedPlainBaseline(benchmark::State& state)
{
    RunBlit(state, [](const Surface& source, Surface& screen) {
        for (int32_t y = 0; y < source.Height(); ++y) {
            const uint16_t* from = source.Row(y);
            uint16_t* to = screen.Row(y);
            for (int32_t x = 0; x < source.Width(); ++x)
                if (from[x] != Key)
                    to[x] = Blend565(to[x], from[x], 255);
        }
    });
}

// The keyed blit at alpha 255, whose runs between key pixels are stored straight from the source, beside a
// plain memcpy of the same rows: the least any blit of these pixels costs.
const BenchGoal KeyedOpaqueGoal("BM_BlitKeyedOpaque", 4, 0, "runs of opaque pixels drawn near the speed of a copy");

void BM_BlitKeyedOpaque(benchmark::State& state)
{
    KeyedOpaqueGoal.Report(state);
    RunBlit(state, [](const Surface& s, Surface& d) { BlitKeyed(s, d, Point{0, 0}, Key, 255); });
}
void BM_BlitKeyedOpaqueBaseline(benchmark::State& state)
{
    state.SetLabel("memcpy of the same rows");
    RunBlit(state, [](const Surface& source, Surface& screen) {
        for (int32_t y = 0; y < source.Height(); ++y)
            std::memcpy(screen.Row(y), source.Row(y), size_t(source.Width()) * 2);
    });
}

void BM_BlitAlpha(benchmark::State& state)
{
    RunBlit(state, [](const Surface& s, Surface& d) { BlitAlpha(s, d, Point{0, 0}, Alpha); });
}
void BM_BlitAlphaBaseline(benchmark::State& state)
{
    RunPixman(state, PixmanScene::Blended);
}

BENCHMARK(BM_BlitOpaque)->Args({32, 32})->Args({320, 240});
BENCHMARK(BM_BlitOpaqueBaseline)->Args({32, 32})->Args({320, 240});
BENCHMARK(BM_BlitOpaqueCopy)->Args({32, 32})->Args({320, 240});
BENCHMARK(BM_BlitOpaqueCopyBaseline)->Args({32, 32})->Args({320, 240});
BENCHMARK(BM_BlitKeyed)->Args({32, 32})->Args({320, 240});
BENCHMARK(BM_BlitKeyedBaseline)->Args({32, 32})->Args({320, 240});
BENCHMARK(BM_BlitKeyedPlain)->Args({32, 32})->Args({320, 240});
BENCHMARK(BM_BlitKeyedPlainBaseline)->Args({32, 32})->Args({320, 240});
BENCHMARK(BM_BlitKeyedOpaque)->Args({32, 32})->Args({320, 240});
BENCHMARK(BM_BlitKeyedOpaqueBaseline)->Args({32, 32})->Args({320, 240});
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
    state.SetItemsProcessed(state.iterations() * int64_t(text.Length()));  // glyphs per second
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

}  // namespace
