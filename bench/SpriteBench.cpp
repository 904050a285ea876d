// Drawing 1,000 map-sized sprites per mode, beside pixman compositing the same pixels (the same sizes,
// the same shapes as coverage masks, the same places on a 320 x 240 RGB565 surface).
#include "game/media/SpriteBankWriter.h"
#include "game/media/SpriteManager.h"
#include "vuvoz/gfx/Surface.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#ifdef ZV_HAVE_PIXMAN
#include <pixman.h>
#endif

namespace {

// The value is the benchmark's argument and the index into ModeNames, so a new mode goes before
// ModeCount, with its name at the same place in the table and a case in both switches. A mode
// without a case falls to the default, which draws nothing and times an empty loop.
enum Mode {
    RawCopy,
    RleCopy,
    RleBlend,
    RleShadow,
    ThroughMask,
    ModeCount
};
const char* const ModeNames[ModeCount] = {"raw", "rle", "blend", "shadow", "mask"};
constexpr int SpriteCount = 1000;

// Measures from pixel centres in doubled coordinates, which keeps the arithmetic whole and the
// shape symmetric. Row 0 gives 2 * 19 = 38 and leaves 2 for x, so only columns 19 and 20 are
// inside; row 9 gives 2 and leaves 38, so columns 1 to 38 are.
bool InDiamond(int x, int y)
{
    return std::abs(2 * x + 1 - 40) + 2 * std::abs(2 * y + 1 - 20) <= 40;
}

struct Fixture {
    SpriteManager sprites;
    SpriteImage tile, figure, mask;
    std::vector<Point> places;

    Fixture()
    {
        // The largest colour is 0x3000 + 37 * 39 + 101 * 19 = 15650, so the cast to 16 bits loses
        // nothing.
        tile.Resize(40, 20);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x)
                tile.At(x, y) = static_cast<uint16_t>(0x3000 + 37 * x + 101 * y);
        figure.Resize(24, 34, 0, false);
        figure.rle = true;
        // An ellipse with half axes 12 and 17 about pixel (12, 17), multiplied out to avoid
        // fractions: at x = 0, y = 17 the left side is 144 * 289 = 41616, exactly the limit, so
        // that pixel is still inside.
        for (int y = 0; y < 34; ++y)
            for (int x = 0; x < 24; ++x)
                if ((x - 12) * (x - 12) * 34 * 34 / 4 + (y - 17) * (y - 17) * 24 * 24 / 4 <= 12 * 17 * 12 * 17)
                    figure.Put(x, y, static_cast<uint16_t>(0xF800 | ((x * 53 + y) & 0x7FF)));
        mask.Resize(40, 20, 0, false);
        mask.rle = true;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x)
                if (InDiamond(x, y))
                    mask.Put(x, y, 0xFFFF);
        // The numbers given here are the ones the draw calls use: 0 the tile, 1 the figure, 2 the
        // diamond mask.
        SpriteBankWriter w;
        w.Set(0, tile);
        w.Set(1, figure);
        w.Set(2, mask);
        const std::vector<uint8_t> bank = w.Build();
        sprites.LoadBankFromMemory(0, bank.data(), bank.size());
        // The fixed seed gives the same places in every run. The places come from the higher bits,
        // as the low bits of such a generator repeat after short periods. x stays within 0 to 279
        // and y within 0 to 199, so a tile or figure drawn at its place lies wholly on the
        // surface.
        uint32_t seed = 12345;
        for (int i = 0; i < SpriteCount; ++i) {
            seed = seed * 1103515245u + 12345u;
            places.push_back(
                Point{static_cast<int32_t>((seed >> 8) % (320 - 40)), static_cast<int32_t>((seed >> 20) % (240 - 40))});
        }
    }
};

// Built at the first call, which both benchmarks make before their timed loops, so neither the
// pictures nor the bank count in the figures.
Fixture& Shared()
{
    static Fixture fixture;
    return fixture;
}

void BM_DrawSprites(benchmark::State& state)
{
    Fixture& f = Shared();
    const Mode mode = static_cast<Mode>(state.range(0));
    // The surface is not cleared between iterations, so from the second one on the blending modes
    // work over what earlier ones drew.
    Surface screen(Size{320, 240});
    for (auto _ : state) {
        for (const Point p : f.places) {
            switch (mode) {
            case RawCopy:
                f.sprites.Draw(0, screen, p.x, p.y);
                break;
            case RleCopy:
                f.sprites.Draw(1, screen, p.x, p.y);
                break;
            case RleBlend:
                f.sprites.DrawBlended(1, screen, p.x, p.y, 32);
                break;
            case RleShadow:
                f.sprites.DrawEffect(1, screen, p.x, p.y, SpriteEffect::DropShadow);
                break;
            case ThroughMask:
                f.sprites.DrawThroughMask(0, 2, screen, p.x, p.y);
                break;
            default:
                break;
            }
        }
        benchmark::DoNotOptimize(screen.Pixels());
    }
    state.SetLabel(ModeNames[mode]);
    state.SetItemsProcessed(state.iterations() * SpriteCount);
}
BENCHMARK(BM_DrawSprites)->DenseRange(0, ModeCount - 1);

#ifdef ZV_HAVE_PIXMAN
// The same pictures as pixman images: colour planes in RGB565 and the shapes as 8-bit coverage.
struct PixmanFixture {
    // Pixman draws from these buffers in place, so they must live as long as the images and be
    // filled completely before data() is taken; a later push_back could move them.
    std::vector<uint16_t> tilePixels, figurePixels;
    std::vector<uint8_t> figureCoverage, maskCoverage;
    pixman_image_t* tile = nullptr;
    pixman_image_t* figure = nullptr;
    pixman_image_t* figureMask = nullptr;
    pixman_image_t* diamond = nullptr;
    pixman_image_t* half = nullptr;  // a solid 50 % coverage
    pixman_image_t* black = nullptr;  // a solid black source

    PixmanFixture()
    {
        Fixture& f = Shared();
        tilePixels = f.tile.pixels;
        figurePixels = f.figure.pixels;
        for (int i = 0; i < 24 * 34; ++i)
            figureCoverage.push_back(f.figure.opaque[i] ? 0xFF : 0);
        for (int i = 0; i < 40 * 20; ++i)
            maskCoverage.push_back(f.mask.opaque[i] ? 0xFF : 0);
        // The last argument is the row length in bytes, which pixman needs as a multiple of 4: 40
        // pixels of 2 bytes make 80, while a coverage row takes one byte a pixel.
        tile = pixman_image_create_bits(PIXMAN_r5g6b5, 40, 20, reinterpret_cast<uint32_t*>(tilePixels.data()), 80);
        figure = pixman_image_create_bits(PIXMAN_r5g6b5, 24, 34, reinterpret_cast<uint32_t*>(figurePixels.data()), 48);
        figureMask =
            pixman_image_create_bits(PIXMAN_a8, 24, 34, reinterpret_cast<uint32_t*>(figureCoverage.data()), 24);
        diamond = pixman_image_create_bits(PIXMAN_a8, 40, 20, reinterpret_cast<uint32_t*>(maskCoverage.data()), 40);
        const pixman_color_t halfColour{0, 0, 0, 0x8000};
        const pixman_color_t blackColour{0, 0, 0, 0xFFFF};
        half = pixman_image_create_solid_fill(&halfColour);
        black = pixman_image_create_solid_fill(&blackColour);
    }
};

void BM_DrawSpritesBaseline(benchmark::State& state)
{
    static PixmanFixture px;
    Fixture& f = Shared();
    const Mode mode = static_cast<Mode>(state.range(0));
    Surface screen(Size{320, 240});
    pixman_image_t* dst =
        pixman_image_create_bits(PIXMAN_r5g6b5, 320, 240, reinterpret_cast<uint32_t*>(screen.Pixels()), 640);
    // The figure blended at one half: its coverage scaled by the solid half.
    std::vector<uint8_t> halfCoverage(px.figureCoverage);
    // Full coverage 255 becomes 127, just under one half, and 0 stays 0, so the outline is
    // unchanged.
    for (uint8_t& c : halfCoverage)
        c = static_cast<uint8_t>(c / 2);
    pixman_image_t* figureHalf =
        pixman_image_create_bits(PIXMAN_a8, 24, 34, reinterpret_cast<uint32_t*>(halfCoverage.data()), 24);
    for (auto _ : state) {
        for (const Point p : f.places) {
            switch (mode) {
            case RawCopy:
                pixman_image_composite32(PIXMAN_OP_SRC, px.tile, nullptr, dst, 0, 0, 0, 0, p.x, p.y, 40, 20);
                break;
            case RleCopy:
                // RGB565 has no alpha and counts as opaque, so the coverage alone decides which
                // pixels of the figure reach the surface.
                pixman_image_composite32(PIXMAN_OP_OVER, px.figure, px.figureMask, dst, 0, 0, 0, 0, p.x, p.y, 24, 34);
                break;
            case RleBlend:
                pixman_image_composite32(PIXMAN_OP_OVER, px.figure, figureHalf, dst, 0, 0, 0, 0, p.x, p.y, 24, 34);
                break;
            case RleShadow:
                // Black through half coverage leaves about half of each colour below it. The shift
                // by (-1, 2) puts a figure placed at x = 0 one column off the surface, which
                // pixman clips.
                pixman_image_composite32(PIXMAN_OP_OVER, px.black, figureHalf, dst, 0, 0, 0, 0, p.x - 1, p.y + 2, 24,
                                         34);
                break;
            case ThroughMask:
                pixman_image_composite32(PIXMAN_OP_OVER, px.tile, px.diamond, dst, 0, 0, 0, 0, p.x, p.y, 40, 20);
                break;
            default:
                break;
            }
        }
        benchmark::DoNotOptimize(screen.Pixels());
    }
    // The images go before halfCoverage and screen, whose memory they use, are destroyed at the
    // end of the function.
    pixman_image_unref(figureHalf);
    pixman_image_unref(dst);
    state.SetLabel(ModeNames[mode]);
    state.SetItemsProcessed(state.iterations() * SpriteCount);
}
BENCHMARK(BM_DrawSpritesBaseline)->DenseRange(0, ModeCount - 1);
#endif

}  // namespace
