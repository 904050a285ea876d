/*
 * Draws pictures in code on SpriteImage, with 16-bit colours of five red, six green and five blue
 * bits. NewSprite makes a canvas, the shape functions paint on it, and others rework what is
 * already there by asking which pixels are opaque. Operations that look at neighbouring or moved
 * pixels read from a copy or build a new sprite, so their own output never feeds back into them.
 * Order matters when combining them: Speckle and Tint change only pixels already opaque, and
 * Outline follows the figure as it stands at the call. InDiamond and CornerWeight draw nothing and
 * only answer questions about a 40 by 20 map tile.
 */
#include "tools/builder/SpriteArt.h"

#include "tools/builder/FontBuilder.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>

namespace {

// Widens five bits to 0 to 255 with truncation: 31 gives 255 and 16 gives 131.
int R8(uint16_t c)
{
    return (c >> 11) * 255 / 31;
}
int G8(uint16_t c)
{
    return ((c >> 5) & 63) * 255 / 63;
}
int B8(uint16_t c)
{
    return (c & 31) * 255 / 31;
}

}  // namespace

// Up to 100 the channels are scaled towards black; above it the excess is a mix towards white, so
// 160 is 60 percent of the way and 200 or more is white. Black therefore brightens to grey, which
// scaling could not do.
uint16_t Shade(uint16_t c, int percent)
{
    if (percent <= 100)
        return Rgb(R8(c) * percent / 100, G8(c) * percent / 100, B8(c) * percent / 100);
    const int up = std::min(percent - 100, 100);
    return Mix(c, 0xFFFF, up);
}

// Meant for p from 0 (all a) to 100 (all b). The channel difference is signed: red 255 to 0 at 25
// percent is 255 - 63 = 192.
uint16_t Mix(uint16_t a, uint16_t b, int p)
{
    return Rgb(R8(a) + (R8(b) - R8(a)) * p / 100, G8(a) + (G8(b) - G8(a)) * p / 100, B8(a) + (B8(b) - B8(a)) * p / 100);
}

// Any number outside 0 to 5, negatives included, gives light grey.
uint16_t PlayerTint(int32_t player)
{
    static constexpr uint16_t tints[6] = {0xF800, 0x0600, 0x001F, 0x061F, 0xE81F, 0xEF00};
    return player >= 0 && player < 6 ? tints[player] : 0xC618;
}

// Sizes are narrowed to unsigned 16 bits and anchors to signed 16 bits, so callers must keep them
// within those ranges.
SpriteImage NewSprite(int32_t w, int32_t h, bool rle, int32_t anchorX, int32_t anchorY, uint16_t fill)
{
    SpriteImage s;
    s.Resize(static_cast<uint16_t>(w), static_cast<uint16_t>(h), fill, !rle);
    s.rle = rle;
    s.anchorX = static_cast<int16_t>(anchorX);
    s.anchorY = static_cast<int16_t>(anchorY);
    return s;
}

void FillRect(SpriteImage& s, int32_t x, int32_t y, int32_t w, int32_t h, uint16_t c)
{
    for (int32_t j = y; j < y + h; ++j)
        for (int32_t i = x; i < x + w; ++i)
            s.Put(i, j, c);
}

void FrameRect(SpriteImage& s, int32_t x, int32_t y, int32_t w, int32_t h, uint16_t c)
{
    Bevel(s, x, y, w, h, c, c);
}

void Bevel(SpriteImage& s, int32_t x, int32_t y, int32_t w, int32_t h, uint16_t light, uint16_t dark)
{
    for (int32_t i = x; i < x + w; ++i) {
        s.Put(i, y, light);
        s.Put(i, y + h - 1, dark);
    }
    // The columns are drawn after the rows and so decide the shared corners: top right ends dark
    // and bottom left ends light.
    for (int32_t j = y; j < y + h; ++j) {
        s.Put(x, j, light);
        s.Put(x + w - 1, j, dark);
    }
}

// Bresenham's line for any direction, both ends included. From (0, 0) to (2, 1) it visits (0, 0),
// (1, 1) and (2, 1).
void Line(SpriteImage& s, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t c, int32_t thickness)
{
    const int32_t dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int32_t sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int32_t err = dx + dy;
    for (;;) {
        // A square brush around the point: thickness 3 covers offsets -1 to 1, and thickness 2
        // covers -1 to 0.
        for (int32_t t = 0; t < thickness; ++t)
            for (int32_t u = 0; u < thickness; ++u)
                s.Put(x0 + t - thickness / 2, y0 + u - thickness / 2, c);
        if (x0 == x1 && y0 == y1)
            break;
        // Taken before either step, so both tests judge the same error; when both pass, the line
        // moves diagonally.
        const int32_t e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

// The ellipse equation multiplied out to avoid division, in 64 bits because the products grow with
// the fourth power of the radii. The shape is 2 * rx + 1 pixels wide, and a zero radius draws
// nothing.
void FillEllipse(SpriteImage& s, int32_t cx, int32_t cy, int32_t rx, int32_t ry, uint16_t c)
{
    if (rx <= 0 || ry <= 0)
        return;
    for (int32_t y = -ry; y <= ry; ++y)
        for (int32_t x = -rx; x <= rx; ++x)
            if (int64_t{x} * x * ry * ry + int64_t{y} * y * rx * rx <= int64_t{rx} * rx * ry * ry)
                s.Put(cx + x, cy + y, c);
}

void FillCircle(SpriteImage& s, int32_t cx, int32_t cy, int32_t r, uint16_t c)
{
    FillEllipse(s, cx, cy, r, r, c);
}

void FillTriangle(SpriteImage& s, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t c)
{
    const int32_t minX = std::min({x0, x1, x2}), maxX = std::max({x0, x1, x2});
    const int32_t minY = std::min({y0, y1, y2}), maxY = std::max({y0, y1, y2});
    // Positive on one side of the line from a to b, negative on the other and 0 on it.
    auto edge = [](int32_t ax, int32_t ay, int32_t bx, int32_t by, int32_t px, int32_t py) {
        return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
    };
    // The sign gives the winding, so corners may come in either order. Pixels exactly on an edge
    // count as inside, so triangles that share an edge leave no gap.
    const int32_t area = edge(x0, y0, x1, y1, x2, y2);
    for (int32_t y = minY; y <= maxY; ++y)
        for (int32_t x = minX; x <= maxX; ++x) {
            const int32_t a = edge(x0, y0, x1, y1, x, y), b = edge(x1, y1, x2, y2, x, y),
                          d = edge(x2, y2, x0, y0, x, y);
            if (area >= 0 ? (a >= 0 && b >= 0 && d >= 0) : (a <= 0 && b <= 0 && d <= 0))
                s.Put(x, y, c);
        }
}

// Draws a random number only for opaque pixels, row by row, so changing the figure's shape also
// shifts the numbers that later pixels receive.
void Speckle(SpriteImage& s, ArtRandom& random, int32_t amount)
{
    for (int32_t y = 0; y < s.height; ++y)
        for (int32_t x = 0; x < s.width; ++x)
            if (s.IsOpaque(x, y))
                s.At(x, y) = Shade(s.At(x, y), 100 - amount + random.Range(2 * amount + 1));
}

// Paints the transparent pixels that touch the figure, diagonals included. The line lies outside
// the figure, so the canvas needs a spare pixel all round or the outline is cut. Without the copy,
// fresh outline pixels would count as figure and spread.
void Outline(SpriteImage& s, uint16_t c)
{
    const SpriteImage copy = s;
    for (int32_t y = 0; y < s.height; ++y)
        for (int32_t x = 0; x < s.width; ++x) {
            if (copy.IsOpaque(x, y))
                continue;
            bool near = false;
            for (int32_t j = -1; j <= 1 && !near; ++j)
                for (int32_t i = -1; i <= 1 && !near; ++i) {
                    const int32_t nx = x + i, ny = y + j;
                    near = nx >= 0 && ny >= 0 && nx < s.width && ny < s.height && copy.IsOpaque(nx, ny);
                }
            if (near)
                s.Put(x, y, c);
        }
}

// The opposite of Outline: the line is the figure's own border and the inside is cleared. Only the
// four direct neighbours count, and the picture's edge counts as transparent.
void KeepOutline(SpriteImage& s, uint16_t c)
{
    const SpriteImage copy = s;
    for (int32_t y = 0; y < s.height; ++y)
        for (int32_t x = 0; x < s.width; ++x) {
            if (!copy.IsOpaque(x, y))
                continue;
            bool edge = false;
            for (auto [i, j] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
                const int32_t nx = x + i, ny = y + j;
                edge = edge || nx < 0 || ny < 0 || nx >= s.width || ny >= s.height || !copy.IsOpaque(nx, ny);
            }
            if (edge)
                s.At(x, y) = c;
            else
                s.Clear(x, y);
        }
}

// Flips pixels and opacity but leaves the anchor alone, so an off-centre anchor is the caller's to
// adjust. The mask may be empty, in which case only colours move.
void Mirror(SpriteImage& s)
{
    const SpriteImage copy = s;
    for (int32_t y = 0; y < s.height; ++y)
        for (int32_t x = 0; x < s.width; ++x) {
            const int32_t from = s.width - 1 - x;
            s.At(x, y) = copy.pixels[size_t(y) * s.width + from];
            if (!s.opaque.empty())
                s.opaque[size_t(y) * s.width + x] = copy.IsOpaque(from, y) ? 1 : 0;
        }
}

void Stamp(SpriteImage& onto, const SpriteImage& picture, int32_t x, int32_t y)
{
    for (int32_t j = 0; j < picture.height; ++j)
        for (int32_t i = 0; i < picture.width; ++i)
            if (picture.IsOpaque(i, j))
                onto.Put(x + i, y + j, picture.pixels[size_t(j) * picture.width + i]);
}

void Tint(SpriteImage& s, uint16_t colour, int32_t percent)
{
    for (int32_t y = 0; y < s.height; ++y)
        for (int32_t x = 0; x < s.width; ++x)
            if (s.IsOpaque(x, y))
                s.At(x, y) = Mix(s.At(x, y), colour, percent);
}

// Keeps the canvas size, with the middle column and bottom row fixed, and cuts what grows past the
// edges. The percentage must be above 0, as it divides.
SpriteImage ScaledAboutBase(const SpriteImage& s, int32_t percent)
{
    SpriteImage out = NewSprite(s.width, s.height, s.rle, s.anchorX, s.anchorY);
    out.kind = s.kind;
    const int32_t cx = s.width / 2, base = s.height - 1;
    for (int32_t y = 0; y < s.height; ++y)
        for (int32_t x = 0; x < s.width; ++x) {
            // Walks the target and looks back into the source, so enlarging leaves no holes. At 50
            // percent and cx 20, column 25 reads column 30.
            const int32_t fx = cx + (x - cx) * 100 / percent, fy = base - (base - y) * 100 / percent;
            if (fx >= 0 && fy >= 0 && fx < s.width && fy < s.height && s.IsOpaque(fx, fy))
                out.Put(x, y, s.pixels[size_t(fy) * s.width + fx]);
        }
    return out;
}

PixelBox OpaqueBox(const SpriteImage& s)
{
    // Starts inside out, so the first opaque pixel sets all four sides and a sprite without one
    // keeps right and bottom at -1. All sides are inclusive.
    PixelBox box{s.width, s.height, -1, -1};
    for (int32_t y = 0; y < s.height; ++y)
        for (int32_t x = 0; x < s.width; ++x)
            if (s.IsOpaque(x, y)) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

SpriteImage TrimmedToFigure(const SpriteImage& s, int32_t roomAbove)
{
    const PixelBox box = OpaqueBox(s);
    if (box.Empty())
        return s;
    const int32_t top = box.top - std::max(0, roomAbove);
    // The anchor moves by as much as the pixels do, so the figure keeps its place. With the
    // figure's top at row 5 and 8 rows of room, top is -3: row 5 lands on row 8 while anchorY
    // drops by 3.
    SpriteImage out = NewSprite(box.Width(), box.bottom - top + 1, true, s.anchorX + box.left, s.anchorY + top);
    out.kind = s.kind;
    for (int32_t y = box.top; y <= box.bottom; ++y)
        for (int32_t x = box.left; x <= box.right; ++x)
            if (s.IsOpaque(x, y))
                out.Put(x - box.left, y - top, s.pixels[size_t(y) * s.width + x]);
    return out;
}

SpriteImage FittedInto(const SpriteImage& s, int32_t w, int32_t h, bool rle)
{
    const PixelBox box = OpaqueBox(s);
    SpriteImage out = NewSprite(w, h, rle);
    if (box.Empty())
        return out;
    const int32_t left = box.left, top = box.top, bw = box.Width(), bh = box.Height();
    // One scale for both axes (in 1/256), never enlarging.
    const int32_t scale = std::min({256, w * 256 / bw, h * 256 / bh});
    // A 40 by 30 figure in a 20 by 20 box gets scale 128 and becomes 20 by 15, two rows down. If
    // the scale comes out 0, both sizes are 0 and the loop that divides by it never runs.
    const int32_t ow = bw * scale / 256, oh = bh * scale / 256;
    const int32_t ox = (w - ow) / 2, oy = (h - oh) / 2;
    for (int32_t y = 0; y < oh; ++y)
        for (int32_t x = 0; x < ow; ++x) {
            const int32_t fx = left + x * 256 / scale, fy = top + y * 256 / scale;
            if (s.IsOpaque(fx, fy))
                out.Put(ox + x, oy + y, s.pixels[size_t(fy) * s.width + fx]);
        }
    return out;
}

void Label(SpriteImage& s, const std::string& text, int32_t cx, int32_t cy, uint16_t c, uint32_t pixelSize, bool bold)
{
    // One rasteriser per face and size for the whole build.
    static std::map<std::pair<uint32_t, bool>, std::unique_ptr<GlyphRasteriser>> faces;
    auto& face = faces[{pixelSize, bold}];
    if (!face) {
        face = std::make_unique<GlyphRasteriser>();
        if (!face->Open(std::string(DefaultFontFolder) + (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf"), pixelSize))
            return;
    }
    std::vector<RasterGlyph> glyphs;
    int32_t width = 0, top = 0, bottom = 0;
    // Each byte is taken as one character; those that cannot be rendered are skipped and take no
    // width.
    for (unsigned char ch : text) {
        RasterGlyph g;
        if (!face->Render(ch, g))
            continue;
        width += g.advance;
        top = std::max(top, g.top);
        bottom = std::min(bottom, g.top - g.rows);
        glyphs.push_back(std::move(g));
    }
    int32_t penX = cx - width / 2;
    // Rows count downwards while top and bottom count up from the baseline. With top 9 and bottom
    // -3 the baseline is cy + 3, so the ink runs from cy - 6 to cy + 6.
    const int32_t baseline = cy + (top + bottom) / 2;
    for (const RasterGlyph& g : glyphs) {
        for (int32_t y = 0; y < g.rows; ++y)
            for (int32_t x = 0; x < g.width; ++x)
                if (g.ink[size_t(y) * g.width + x])
                    s.Put(penX + g.left + x, baseline - g.top + y, c);
        penX += g.advance;
    }
}

SpriteImage IconBadge(int32_t w, int32_t h, uint16_t colour, const std::string& text, uint32_t pixelSize)
{
    SpriteImage s = NewSprite(w, h, true);
    // Two overlapping rectangles leave the four corner pixels unpainted, which rounds the badge.
    FillRect(s, 1, 0, w - 2, h, colour);
    FillRect(s, 0, 1, w, h - 2, colour);
    Bevel(s, 1, 1, w - 2, h - 2, Shade(colour, 160), Shade(colour, 55));
    // The dark copy goes first, one pixel right and down, so that the white text lies over its own
    // shadow.
    Label(s, text, w / 2 + 1, h / 2 + 1, 0x0000, pixelSize);
    Label(s, text, w / 2, h / 2, 0xFFFF, pixelSize);
    return s;
}

bool InDiamond(int32_t x, int32_t y)
{
    // Centre (19.5, 9.5); |dx| / 20 + |dy| / 10 <= 1 on pixel centres.
    const int32_t dx = std::abs(2 * x + 1 - 40), dy = std::abs(2 * y + 1 - 20);
    // Works in doubled coordinates to stay in whole numbers. Row 0 holds only columns 19 and 20,
    // while row 9 holds columns 1 to 38.
    return dx + 2 * dy <= 40;
}

// Tells how strongly the corners set in mask weigh at a pixel, from 0 to 256. Bits 1, 2, 4 and 8
// are the top, right, bottom and left corners.
int32_t CornerWeight(int32_t mask, int32_t x, int32_t y)
{
    // Screen to cell coordinates: u along +x (towards the right corner), v along +y (towards the left).
    // The top corner is (0, 0), right (1, 0), bottom (1, 1), left (0, 1).
    const int32_t px = 2 * x + 1 - 40, py = 2 * y + 1;  // relative to the top corner, doubled
    int32_t u = (px + 2 * py) * 256 / 80;
    int32_t v = (2 * py - px) * 256 / 80;
    // Pixels outside the diamond take the weights of its border.
    u = std::clamp(u, 0, 256);
    v = std::clamp(v, 0, 256);
    // Bilinear shares that always add up to 65,536, so mask 15 gives exactly 256 everywhere. In
    // the middle, where u and v are 128, a single corner gives 64.
    const int32_t w1 = (256 - u) * (256 - v), w2 = u * (256 - v), w4 = u * v, w8 = (256 - u) * v;
    int32_t sum = 0;
    if (mask & 1)
        sum += w1;
    if (mask & 2)
        sum += w2;
    if (mask & 4)
        sum += w4;
    if (mask & 8)
        sum += w8;
    return sum / 256;
}
