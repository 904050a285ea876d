#include "tools/builder/TitleImageBuilder.h"

#include "device/FileSystem.h"
#include "vuvoz/base/String.h"
#include "vuvoz/gfx/PixEncoder.h"
#include "vuvoz/io/FileStream.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr double Pi = 3.14159265358979323846;

struct Colour {
    double r, g, b;
};

Colour Mix(Colour a, Colour b, double t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

double Clamp01(double v)
{
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

double SmoothStep(double edge0, double edge1, double x)
{
    const double t = Clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

uint8_t Byte(double v)
{
    return uint8_t(std::lround(std::clamp(v, 0.0, 255.0)));
}

// A value from 0 to 1 for a lattice point, the same on every build.
double Hash(int32_t x, int32_t y, uint32_t seed)
{
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return double(h & 0xFFFFFF) / double(0xFFFFFF);
}

// Smooth value noise whose lattice repeats every periodX cells across, so that it wraps round the picture.
double Noise(double x, double y, int32_t periodX, uint32_t seed)
{
    const double fx = std::floor(x), fy = std::floor(y);
    const auto ix = int32_t(fx), iy = int32_t(fy);
    const double tx = x - fx, ty = y - fy;
    const double sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    auto at = [&](int32_t cx, int32_t cy) { return Hash(((cx % periodX) + periodX) % periodX, cy, seed); };
    const double top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * sx;
    const double bottom = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * sx;
    return top + (bottom - top) * sy;
}

// A few octaves of noise; x is in pixels of the 320-pixel width, so every octave wraps across it.
double Clouds(double x, double y, uint32_t seed)
{
    double sum = 0, weight = 0, amplitude = 1;
    int32_t period = 5;
    for (int octave = 0; octave < 4; ++octave) {
        const double cell = double(TitleLandscapeWidth) / period;
        sum += amplitude * Noise(x / cell, y / (cell * 0.4), period, seed + uint32_t(octave));
        weight += amplitude;
        amplitude *= 0.5;
        period *= 2;
    }
    return sum / weight;
}

// The colour both ends of the landscape fade into: the picture's last row is exactly its first.
constexpr Colour Mist{196, 212, 228};
constexpr int32_t Horizon = 300;
constexpr double SunX = 236, SunY = 196;

Colour Sky(int32_t x, int32_t y)
{
    const Colour zenith{78, 128, 200}, low{158, 196, 232};
    Colour c = y < 70 ? Mix(Mist, zenith, SmoothStep(0, 70, y)) : Mix(zenith, low, SmoothStep(70, Horizon, y));
    // The sun and its glow.
    const double d = std::hypot(x - SunX, (y - SunY) * 1.1);
    c = Mix(c, Colour{255, 236, 190}, 0.55 * std::exp(-d / 38.0));
    c = Mix(c, Colour{255, 246, 214}, SmoothStep(15, 12, d));
    // Clouds in a band that thins out toward the mist and the horizon.
    const double band = SmoothStep(36, 90, y) * SmoothStep(Horizon - 10, 200, y);
    const double n = Clouds(x, y, 11);
    const double density = SmoothStep(0.52, 0.72, n) * band;
    const Colour lit{250, 248, 246}, shade{196, 198, 214};
    const Colour cloud = Mix(lit, shade, Clamp01((Clouds(x, y + 6, 11) - n) * 6 + 0.4));
    return Mix(c, cloud, density * 0.92);
}

// Islands on the horizon: the height of their silhouette above it.
double IslandHeight(int32_t x)
{
    auto hump = [x](double centre, double half, double height) {
        const double t = (x - centre) / half;
        return t * t < 1 ? height * (1 - t * t) * (0.85 + 0.15 * std::sin(x * 0.31)) : 0.0;
    };
    return std::max({hump(58, 52, 22), hump(120, 30, 12), hump(300, 40, 16)});
}

Colour Sea(int32_t x, int32_t y)
{
    const double depth = double(y - Horizon) / 220.0;  // 0 at the horizon, 1 at the beach
    Colour c = Mix(Colour{104, 150, 190}, Colour{26, 82, 138}, SmoothStep(0, 1, depth));
    // Swell: crests get longer and brighter toward the viewer.
    const double frequency = 0.09 / (0.25 + depth);
    const double wave = std::sin(x * frequency * 0.6 + y * 0.9 + std::sin(x * 0.05 + y * 0.13) * 2.0);
    c = Mix(c, Colour{170, 206, 230}, Clamp01(wave - 0.55) * (0.25 + 0.5 * depth));
    // The sun's path on the water.
    const double spread = 6 + (y - Horizon) * 0.25;
    const double path = std::exp(-std::pow((x - SunX) / spread, 2)) * Clamp01(wave * 0.5 + 0.6);
    return Mix(c, Colour{255, 240, 200}, path * (0.75 - 0.4 * depth));
}

double ShoreLine(int32_t x)
{
    return 522 + 5 * std::sin(x / 31.0) + 3 * std::sin(x / 11.0 + 1.3);
}
double BackHill(int32_t x)
{
    return 560 + 18 * std::sin(2 * Pi * x / 320 + 1.0) + 8 * std::sin(2 * Pi * x / 80 + 0.4);
}
double FrontHill(int32_t x)
{
    return 606 + 22 * std::sin(2 * Pi * x / 160 + 2.2) + 6 * std::sin(2 * Pi * x / 64);
}

Colour Land(int32_t x, int32_t y)
{
    const double shore = ShoreLine(x);
    Colour c;
    if (y < shore) {
        c = Sea(x, y);
    } else {
        // Sand, wet and darker just above the foam line.
        c = Mix(Colour{226, 206, 156}, Colour{196, 172, 124}, Noise(x / 6.0, y / 3.0, 320 / 6 + 1, 21) * 0.5);
        c = Mix(c, Colour{160, 140, 104}, SmoothStep(shore + 5, shore, y) * 0.6);
        c = Mix(c, Colour{244, 248, 250}, SmoothStep(shore + 2.5, shore, y) * 0.9);
    }
    const double back = BackHill(x), front = FrontHill(x);
    if (y >= back) {
        const double rim = SmoothStep(back, back + 1.5, y);
        const Colour grass = Mix(Colour{112, 164, 82}, Colour{82, 134, 64}, Noise(x / 9.0, y / 5.0, 320 / 9 + 1, 31));
        c = Mix(c, Mix(grass, Colour{70, 110, 60}, SmoothStep(back, back + 60, y) * 0.5), rim);
    }
    if (y >= front) {
        const double rim = SmoothStep(front, front + 1.5, y);
        const Colour grass = Mix(Colour{84, 140, 58}, Colour{54, 104, 44}, Noise(x / 7.0, y / 4.0, 320 / 7 + 1, 41));
        c = Mix(c, grass, rim);
    }
    // Trees on the hill tops: a short trunk under a round crown with a lit side. A tree of the back hill
    // stands only where that hill rises clear of the front one.
    for (int i = 0; i < 14; ++i) {
        const double tx = 12 + i * 23 + Hash(i, 0, 51) * 14;
        const bool onBack = i % 2 == 0;
        const double ground = (onBack ? BackHill(int32_t(tx)) : FrontHill(int32_t(tx))) + 1;
        if (onBack && ground + 2 > FrontHill(int32_t(tx)))
            continue;
        const double r = 4.5 + Hash(i, 1, 51) * 3;
        if (std::abs(x - tx) < 1.2 && y <= ground + 1 && y > ground - r)
            c = Colour{92, 64, 40};
        const double d = std::hypot(x - tx, (y - (ground - r * 1.6)) * 1.15);
        if (d < r + 1) {
            const Colour crown = Mix(Colour{36, 86, 40}, Colour{78, 130, 60}, Clamp01((tx - x) / r * 0.5 + 0.5));
            c = Mix(c, crown, Clamp01(r + 1 - d));
        }
    }
    return c;
}

Colour Landscape(int32_t x, int32_t y)
{
    Colour c = y < Horizon ? Sky(x, y) : Land(x, y);
    if (y < Horizon && y >= Horizon - IslandHeight(x)) {
        const double up = (Horizon - y) / 24.0;
        c = Mix(Colour{96, 128, 132}, Colour{126, 150, 168}, Clamp01(up));
    }
    // The foreground thins into the same mist the sky starts from.
    return Mix(c, Mist, SmoothStep(652, TitleLandscapeHeight - 1, y));
}

}  // namespace

std::vector<uint8_t> PaintTitleLandscape()
{
    std::vector<uint8_t> pixels(size_t(TitleLandscapeWidth) * TitleLandscapeHeight * 3);
    for (int32_t y = 0; y < TitleLandscapeHeight; ++y) {
        for (int32_t x = 0; x < TitleLandscapeWidth; ++x) {
            const Colour c = Landscape(x, y);
            uint8_t* p = &pixels[(size_t(y) * TitleLandscapeWidth + x) * 3];
            p[0] = Byte(c.r);
            p[1] = Byte(c.g);
            p[2] = Byte(c.b);
        }
    }
    return pixels;
}

namespace {

constexpr int32_t OverlayW = TitleOverlayWidth, OverlayH = TitleOverlayHeight;
constexpr int32_t Super = 4;  // the title is rasterised four times larger and averaged down

// The title's glyphs at the size chosen, with their run's width and its extent above and below the baseline.
struct TitleGlyphs {
    std::vector<RasterGlyph> glyphs;
    int32_t width = 0, top = 0, bottom = 0;
};

// The title at the largest size (44 pixels at most) whose letters keep clear of the plate's rim.
bool RenderTitleGlyphs(const std::string& fontFolder, TitleGlyphs& title)
{
    constexpr int32_t Margin = 14;
    GlyphRasteriser rasteriser;
    for (int32_t size = 44; size >= 20; size -= 2) {
        if (!rasteriser.Open(fontFolder + TitleFace, uint32_t(size * Super))) {
            std::fprintf(stderr, "game.pix: cannot read %s%s\n", fontFolder.c_str(), TitleFace);
            return false;
        }
        title.glyphs.clear();
        title.width = title.top = title.bottom = 0;
        for (const char16_t* ch = TitleText; *ch != 0; ++ch) {
            RasterGlyph g;
            if (!rasteriser.Render(*ch, g))
                return false;
            title.width += g.advance;
            title.top = std::max(title.top, g.top);
            title.bottom = std::max(title.bottom, g.rows - g.top);
            title.glyphs.push_back(std::move(g));
        }
        if (title.width <= (TitlePlateWidth - 2 * Margin) * Super)
            break;
    }
    return true;
}

// How much of each overlay pixel the title's letters cover, 0 to 1.
std::vector<double> TitleCover(const TitleGlyphs& title)
{
    constexpr int32_t W = OverlayW, H = OverlayH;
    const int32_t bigW = W * Super, bigH = H * Super;
    std::vector<uint8_t> ink(size_t(bigW) * bigH, 0);
    int32_t pen = (TitlePlateWidth * Super - title.width) / 2;
    const int32_t baseline = (bigH - (title.top + title.bottom)) / 2 + title.top - 2 * Super;
    for (const RasterGlyph& g : title.glyphs) {
        for (int32_t y = 0; y < g.rows; ++y) {
            for (int32_t x = 0; x < g.width; ++x) {
                const int32_t bx = pen + g.left + x, by = baseline - g.top + y;
                if (g.ink[size_t(y) * g.width + x] != 0 && bx >= 0 && by >= 0 && bx < bigW && by < bigH)
                    ink[size_t(by) * bigW + bx] = 1;
            }
        }
        pen += g.advance;
    }
    std::vector<double> cover(size_t(W) * H, 0);
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x) {
            int sum = 0;
            for (int32_t j = 0; j < Super; ++j)
                for (int32_t i = 0; i < Super; ++i)
                    sum += ink[size_t(y * Super + j) * bigW + x * Super + i];
            cover[size_t(y) * W + x] = double(sum) / (Super * Super);
        }
    return cover;
}

// A dark outline two pixels wide around the letters: the most cover within that reach.
std::vector<double> TitleOutline(const std::vector<double>& cover)
{
    constexpr int32_t W = OverlayW, H = OverlayH;
    std::vector<double> outline(cover.size(), 0);
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x) {
            double best = 0;
            for (int32_t j = -2; j <= 2; ++j)
                for (int32_t i = -2; i <= 2; ++i) {
                    const int32_t sx = x + i, sy = y + j;
                    if (sx < 0 || sy < 0 || sx >= W || sy >= H || i * i + j * j > 5)
                        continue;
                    best = std::max(best, cover[size_t(sy) * W + sx]);
                }
            outline[size_t(y) * W + x] = best;
        }
    return outline;
}

// One pixel of the overlay: the plate, its rim and the title over them, o and t the outline's and the
// letters' cover there.
void PaintOverlayPixel(int32_t x, int32_t y, double o, double t, uint8_t* p)
{
    constexpr int32_t H = OverlayH;
    // Distance to the edge of a plate with rounded corners; negative inside.
    const double inset = 2, radius = 16;
    constexpr double P = TitlePlateWidth;
    const double qx = std::max(std::abs(x + 0.5 - P / 2.0) - (P / 2.0 - inset - radius), 0.0);
    const double qy = std::max(std::abs(y + 0.5 - H / 2.0) - (H / 2.0 - inset - radius), 0.0);
    const double inside = radius - std::hypot(qx, qy);  // > 0 inside the plate
    const double edge = Clamp01(inside / 3.0);

    // The plate: a deep blue, a little lighter at the top, seen through a little.
    const double v = double(y) / H;
    Colour c = Mix(Colour{40, 52, 112}, Colour{22, 26, 64}, v);
    double a = edge * 0.86;
    // A gold rim just inside the soft edge.
    const double rim = SmoothStep(2, 3.5, inside) * SmoothStep(8, 6.5, inside);
    const Colour gold = Mix(Colour{255, 226, 140}, Colour{176, 122, 40}, v);
    c = Mix(c, gold, rim);
    a = a + (1 - a) * rim * edge;
    // The title: outline first, then the letters in a warm gold gradient.
    c = Mix(c, Colour{26, 14, 4}, o);
    a = a + (1 - a) * o;
    const Colour letters = Mix(Colour{255, 240, 170}, Colour{232, 150, 48}, SmoothStep(20, 70, y));
    c = Mix(c, letters, t);
    a = a + (1 - a) * t;

    p[0] = Byte(c.b);
    p[1] = Byte(c.g);
    p[2] = Byte(c.r);
    p[3] = Byte(a * 255);
}

}  // namespace

bool PaintTitleOverlay(const std::string& fontFolder, std::vector<uint8_t>& pixels)
{
    constexpr int32_t W = OverlayW, H = OverlayH;
    TitleGlyphs title;
    if (!RenderTitleGlyphs(fontFolder, title))
        return false;
    const std::vector<double> cover = TitleCover(title);
    const std::vector<double> outline = TitleOutline(cover);
    pixels.assign(size_t(W) * H * 4, 0);
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x) {
            const size_t at = size_t(y) * W + x;
            PaintOverlayPixel(x, y, outline[at], cover[at], &pixels[at * 4]);
        }
    return true;
}

bool BuildTitleImage(std::vector<uint8_t>& file, const std::string& fontFolder)
{
    const std::vector<uint8_t> landscape = PaintTitleLandscape();
    std::vector<uint8_t> overlay;
    if (!PaintTitleOverlay(fontFolder, overlay))
        return false;
    ImageEncoder encoder;
    std::vector<uint8_t> first, second;
    if (!encoder.SetParams(TitleLandscapeWidth, TitleLandscapeHeight, PixFormat::Rgb24, TitleLandscapeQuality) ||
        !encoder.Encode(landscape.data(), landscape.size(), first))
        return false;
    if (!encoder.SetParams(TitleOverlayWidth, TitleOverlayHeight, PixFormat::Bgra32, TitleOverlayQuality) ||
        !encoder.Encode(overlay.data(), overlay.size(), second))
        return false;
    encoder.Finish();
    file.clear();
    AppendFramedPix(file, first);
    AppendFramedPix(file, second);
    return true;
}

bool BuildTitleImageFile(const std::string& dataFolder, const std::string& fontFolder)
{
    std::vector<uint8_t> file;
    if (!BuildTitleImage(file, fontFolder)) {
        std::fprintf(stderr, "game.pix: cannot paint or encode the title pictures\n");
        return false;
    }
    const std::u16string path = device::GamePath(dataFolder + "game.pix");
    if (!ReplaceWholeFile(String(path.c_str(), uint32_t(path.size())), file.data(), uint32_t(file.size()))) {
        std::fprintf(stderr, "game.pix: cannot write %sgame.pix\n", dataFolder.c_str());
        return false;
    }
    return true;
}
