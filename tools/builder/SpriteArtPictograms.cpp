// The pictograms of the seven resources (coins, ore, logs, a flask, a gem, crystals, sulfur), each painted
// into a box of any size.
#include "tools/builder/PictogramBox.h"
#include "tools/builder/SpriteArt.h"

#include <algorithm>

// Each coin is a rim ellipse with the gold face painted over it one or two pixels higher, which
// leaves a dark edge below. The paint order gives the overlap, so the highlight comes last.
void PaintCoins(SpriteImage& s, const Box& b)
{
    const uint16_t gold = Rgb(250, 195, 30), rim = Rgb(150, 95, 0);
    const int32_t rx = b.W(26), ry = std::max(1, b.H(12));
    for (int32_t k = 0; k < 3; ++k) {  // a stack on the left, two lying on the right
        // The step between coins is at least 2 pixels, so the rims stay apart in a small box: if
        // b.H(18) gives 1, the coins still lie 0, 2 and 4 pixels up.
        const int32_t cx = b.X(32), cy = b.Y(82) - k * std::max(2, b.H(18));
        FillEllipse(s, cx, cy + 1, rx, ry, rim);
        FillEllipse(s, cx, cy, rx, ry, gold);
    }
    FillEllipse(s, b.X(72), b.Y(84), rx, ry, rim);
    FillEllipse(s, b.X(72), b.Y(82), rx, ry, Shade(gold, 110));
    FillEllipse(s, b.X(62), b.Y(62), rx - 1, ry + 1, rim);
    FillEllipse(s, b.X(62), b.Y(60), rx - 1, ry + 1, gold);
    s.Put(b.X(26), b.Y(44), 0xFFFF);
}

namespace {

// The upper lump is painted last and is the lightest, so it seems to rest on the two below; the
// creases and glints must follow the ellipses or be covered.
void Lumps(SpriteImage& s, const Box& b, uint16_t colour, bool shiny)
{
    FillEllipse(s, b.X(32), b.Y(68), b.W(28), b.H(28), Shade(colour, 85));
    FillEllipse(s, b.X(68), b.Y(72), b.W(26), b.H(24), colour);
    FillEllipse(s, b.X(50), b.Y(42), b.W(24), b.H(24), Shade(colour, 115));
    Line(s, b.X(40), b.Y(46), b.X(52), b.Y(60), Shade(colour, 60));
    Line(s, b.X(60), b.Y(70), b.X(74), b.Y(64), Shade(colour, 60));
    if (shiny) {
        s.Put(b.X(46), b.Y(34), 0xFFFF);
        s.Put(b.X(70), b.Y(64), Rgb(230, 230, 240));
    }
}

void Logs(SpriteImage& s, const Box& b)
{
    const uint16_t bark = Rgb(125, 80, 35), end = Rgb(220, 180, 120);
    for (int32_t k = 0; k < 3; ++k) {
        // Logs 0 and 1 lie on the ground and log 2 on top, its left argument 28 being midway
        // between 6 and 50.
        const int32_t cy = k < 2 ? b.Y(72) : b.Y(40), left = k == 1 ? b.X(50) : (k == 2 ? b.X(28) : b.X(6));
        const int32_t len = b.W(46), r = std::max(2, b.H(18));
        FillRect(s, left, cy - r, len, 2 * r + 1, bark);
        Line(s, left, cy - r / 2, left + len - 1, cy - r / 2, Shade(bark, 70));
        // The cut end is centred just past the last bark column and hides the square edge. With r
        // at least 2, its horizontal radius is at least 2 * 2 / 3 = 1.
        FillEllipse(s, left + len, cy, std::max(1, r * 2 / 3), r, end);
        s.Put(left + len, cy, Shade(end, 60));
    }
}

void Flask(SpriteImage& s, const Box& b, uint16_t liquid)
{
    const uint16_t glass = Rgb(200, 230, 250);
    // Taking the smaller of the two measures keeps the bulb round when the box is not square.
    FillCircle(s, b.X(50), b.Y(66), std::min(b.W(34), b.H(34)), glass);
    FillRect(s, b.X(40), b.Y(10), b.W(22), b.H(36), glass);
    FillRect(s, b.X(36), b.Y(6), b.W(30), std::max(1, b.H(8)), Rgb(140, 100, 60));  // cork
    FillEllipse(s, b.X(50), b.Y(74), std::min(b.W(28), b.H(28)), std::min(b.W(20), b.H(20)), liquid);
    s.Put(b.X(38), b.Y(58), 0xFFFF);
}

}  // namespace

void PaintGem(SpriteImage& s, const Box& b, uint16_t colour)
{
    const int32_t top = b.Y(20), mid = b.Y(42), bottom = b.Y(92);
    // The width comes from the same two corners the side triangles use, both columns included, so
    // rounding cannot open a gap between the facets.
    FillRect(s, b.X(28), top, b.X(72) - b.X(28) + 1, mid - top + 1, Shade(colour, 125));
    FillTriangle(s, b.X(28), top, b.X(28), mid, b.X(8), mid, Shade(colour, 110));
    FillTriangle(s, b.X(72), top, b.X(72), mid, b.X(92), mid, Shade(colour, 80));
    FillTriangle(s, b.X(8), mid, b.X(92), mid, b.X(50), bottom, colour);
    Line(s, b.X(50), mid, b.X(50), bottom, Shade(colour, 70));
    Line(s, b.X(28), mid, b.X(50), bottom, Shade(colour, 85));
    s.Put(b.X(36), b.Y(28), 0xFFFF);
}

namespace {

void Crystals(SpriteImage& s, const Box& b, uint16_t colour)
{
    const int32_t base = b.Y(94);
    // Draws one crystal standing on the shared base, with a tip as tall as half its body's width.
    // For half 3, top 10 and base 40 the body is 7 wide and fills rows 13 to 39.
    auto prism = [&](int32_t cx, int32_t half, int32_t top, uint16_t c) {
        FillRect(s, cx - half, top + half, 2 * half + 1, base - top - half, c);
        FillTriangle(s, cx - half, top + half, cx + half, top + half, cx, top, Shade(c, 120));
        Line(s, cx, top + 1, cx, base - 1, Shade(c, 130));
    };
    prism(b.X(28), std::max(1, b.W(10)), b.Y(34), Shade(colour, 85));
    prism(b.X(72), std::max(1, b.W(10)), b.Y(40), Shade(colour, 80));
    // The tallest crystal goes last so that it stands in front of the other two.
    prism(b.X(50), std::max(1, b.W(14)), b.Y(4), colour);
}

void Sulfur(SpriteImage& s, const Box& b)
{
    const uint16_t yellow = Rgb(230, 235, 70);
    FillTriangle(s, b.X(4), b.Y(94), b.X(96), b.Y(94), b.X(50), b.Y(40), Shade(yellow, 85));
    FillEllipse(s, b.X(36), b.Y(78), b.W(18), b.H(16), yellow);
    FillEllipse(s, b.X(64), b.Y(80), b.W(16), b.H(14), Shade(yellow, 110));
    FillEllipse(s, b.X(50), b.Y(56), b.W(14), b.H(14), Shade(yellow, 120));
    // A wisp of fumes.
    FillCircle(s, b.X(60), b.Y(24), std::max(1, b.W(8)), Rgb(200, 200, 170));
    FillCircle(s, b.X(44), b.Y(12), std::max(1, b.W(6)), Rgb(220, 220, 200));
}

}  // namespace

// Out-of-range indexes are clamped: -1 gives entry 0 and 9 gives entry 6. PaintCoins and Sulfur
// hold their own copies of entries 0 and 6, so a change of colour must be made in both places.
uint16_t ResourceColour(int32_t resource)
{
    static constexpr uint16_t colours[7] = {Rgb(250, 195, 30), Rgb(130, 130, 140), Rgb(140, 90, 40), Rgb(200, 205, 215),
                                            Rgb(220, 50, 140), Rgb(170, 230, 250), Rgb(230, 235, 70)};
    return colours[std::clamp(resource, 0, 6)];
}

// Paints over whatever s already holds, without clearing the box. The case numbers must keep the
// order of the table in ResourceColour.
void PaintResource(SpriteImage& s, int32_t resource, int32_t x, int32_t y, int32_t w, int32_t h)
{
    const Box b{x, y, w, h};
    switch (resource) {
    case 0:
        PaintCoins(s, b);
        break;
    case 1:
        Lumps(s, b, ResourceColour(1), true);
        break;
    case 2:
        Logs(s, b);
        break;
    case 3:
        Flask(s, b, ResourceColour(3));
        break;
    case 4:
        PaintGem(s, b, ResourceColour(4));
        break;
    case 5:
        Crystals(s, b, ResourceColour(5));
        break;
    // Takes 6 and every value outside 0 to 5, negative ones included.
    default:
        Sulfur(s, b);
        break;
    }
}
