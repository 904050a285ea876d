// Small pictures that stand for things: the seven resources and a set of figures (flame, drop, skull,
// book...) that skill, spell and artifact icons are made of. Each paints into a box of any size.
#include "tools/builder/IconGlyphs.h"
#include "tools/builder/SpriteArt.h"

#include <algorithm>

namespace {

// A point of the box in percent of its size.
struct Box {
    int32_t x, y, w, h;
    int32_t X(int32_t percent) const { return x + percent * (w - 1) / 100; }
    int32_t Y(int32_t percent) const { return y + percent * (h - 1) / 100; }
    int32_t W(int32_t percent) const { return std::max(1, percent * w / 100); }
    int32_t H(int32_t percent) const { return std::max(1, percent * h / 100); }
};

void Coins(SpriteImage& s, const Box& b)
{
    const uint16_t gold = Rgb(250, 195, 30), rim = Rgb(150, 95, 0);
    const int32_t rx = b.W(26), ry = std::max(1, b.H(12));
    for (int32_t k = 0; k < 3; ++k) {  // a stack on the left, two lying on the right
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
        const int32_t cy = k < 2 ? b.Y(72) : b.Y(40), left = k == 1 ? b.X(50) : (k == 2 ? b.X(28) : b.X(6));
        const int32_t len = b.W(46), r = std::max(2, b.H(18));
        FillRect(s, left, cy - r, len, 2 * r + 1, bark);
        Line(s, left, cy - r / 2, left + len - 1, cy - r / 2, Shade(bark, 70));
        FillEllipse(s, left + len, cy, std::max(1, r * 2 / 3), r, end);
        s.Put(left + len, cy, Shade(end, 60));
    }
}

void Flask(SpriteImage& s, const Box& b, uint16_t liquid)
{
    const uint16_t glass = Rgb(200, 230, 250);
    FillCircle(s, b.X(50), b.Y(66), std::min(b.W(34), b.H(34)), glass);
    FillRect(s, b.X(40), b.Y(10), b.W(22), b.H(36), glass);
    FillRect(s, b.X(36), b.Y(6), b.W(30), std::max(1, b.H(8)), Rgb(140, 100, 60));  // cork
    FillEllipse(s, b.X(50), b.Y(74), std::min(b.W(28), b.H(28)), std::min(b.W(20), b.H(20)), liquid);
    s.Put(b.X(38), b.Y(58), 0xFFFF);
}

void Gem(SpriteImage& s, const Box& b, uint16_t colour)
{
    const int32_t top = b.Y(20), mid = b.Y(42), bottom = b.Y(92);
    FillRect(s, b.X(28), top, b.X(72) - b.X(28) + 1, mid - top + 1, Shade(colour, 125));
    FillTriangle(s, b.X(28), top, b.X(28), mid, b.X(8), mid, Shade(colour, 110));
    FillTriangle(s, b.X(72), top, b.X(72), mid, b.X(92), mid, Shade(colour, 80));
    FillTriangle(s, b.X(8), mid, b.X(92), mid, b.X(50), bottom, colour);
    Line(s, b.X(50), mid, b.X(50), bottom, Shade(colour, 70));
    Line(s, b.X(28), mid, b.X(50), bottom, Shade(colour, 85));
    s.Put(b.X(36), b.Y(28), 0xFFFF);
}

void Crystals(SpriteImage& s, const Box& b, uint16_t colour)
{
    const int32_t base = b.Y(94);
    auto prism = [&](int32_t cx, int32_t half, int32_t top, uint16_t c) {
        FillRect(s, cx - half, top + half, 2 * half + 1, base - top - half, c);
        FillTriangle(s, cx - half, top + half, cx + half, top + half, cx, top, Shade(c, 120));
        Line(s, cx, top + 1, cx, base - 1, Shade(c, 130));
    };
    prism(b.X(28), std::max(1, b.W(10)), b.Y(34), Shade(colour, 85));
    prism(b.X(72), std::max(1, b.W(10)), b.Y(40), Shade(colour, 80));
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

uint16_t ResourceColour(int32_t resource)
{
    static constexpr uint16_t colours[7] = {Rgb(250, 195, 30), Rgb(130, 130, 140), Rgb(140, 90, 40), Rgb(200, 205, 215),
                                            Rgb(220, 50, 140), Rgb(170, 230, 250), Rgb(230, 235, 70)};
    return colours[std::clamp(resource, 0, 6)];
}

void PaintResource(SpriteImage& s, int32_t resource, int32_t x, int32_t y, int32_t w, int32_t h)
{
    const Box b{x, y, w, h};
    switch (resource) {
    case 0: Coins(s, b); break;
    case 1: Lumps(s, b, ResourceColour(1), true); break;
    case 2: Logs(s, b); break;
    case 3: Flask(s, b, ResourceColour(3)); break;
    case 4: Gem(s, b, ResourceColour(4)); break;
    case 5: Crystals(s, b, ResourceColour(5)); break;
    default: Sulfur(s, b); break;
    }
}

void PaintFigureGlyph(SpriteImage& s, Glyph glyph, int32_t x, int32_t y, int32_t w, int32_t h, uint16_t c)
{
    const Box b{x, y, w, h};
    const uint16_t dark = Shade(c, 50), light = Shade(c, 150);
    switch (glyph) {
    case Glyph::Flame:
        FillTriangle(s, b.X(15), b.Y(95), b.X(85), b.Y(95), b.X(50), b.Y(5), Rgb(240, 80, 20));
        FillTriangle(s, b.X(10), b.Y(95), b.X(45), b.Y(95), b.X(22), b.Y(40), Rgb(230, 60, 10));
        FillTriangle(s, b.X(32), b.Y(95), b.X(68), b.Y(95), b.X(52), b.Y(40), Rgb(255, 200, 40));
        break;
    case Glyph::Drop:
        FillCircle(s, b.X(50), b.Y(66), std::min(b.W(32), b.H(32)), c);
        FillTriangle(s, b.X(50), b.Y(4), b.X(20), b.Y(60), b.X(80), b.Y(60), c);
        s.Put(b.X(40), b.Y(62), light);
        break;
    case Glyph::Swirl:
        for (int32_t k = 0; k < 3; ++k)
            Line(s, b.X(10 + 10 * k), b.Y(25 + 25 * k), b.X(90 - 10 * k), b.Y(20 + 25 * k), k == 1 ? light : c,
                 std::max(1, h / 10));
        break;
    case Glyph::Rock:
        FillTriangle(s, b.X(5), b.Y(95), b.X(95), b.Y(95), b.X(55), b.Y(10), c);
        FillTriangle(s, b.X(55), b.Y(10), b.X(95), b.Y(95), b.X(70), b.Y(95), dark);
        break;
    case Glyph::Skull:
        FillCircle(s, b.X(50), b.Y(40), std::min(b.W(36), b.H(36)), Rgb(235, 230, 215));
        FillRect(s, b.X(32), b.Y(62), b.W(38), b.H(28), Rgb(235, 230, 215));
        FillCircle(s, b.X(36), b.Y(42), std::max(1, b.W(9)), 0);
        FillCircle(s, b.X(64), b.Y(42), std::max(1, b.W(9)), 0);
        Line(s, b.X(40), b.Y(88), b.X(60), b.Y(88), 0);
        break;
    case Glyph::Book:
        FillRect(s, b.X(8), b.Y(15), b.W(42), b.H(72), Rgb(245, 240, 220));
        FillRect(s, b.X(52), b.Y(15), b.W(42), b.H(72), Rgb(235, 230, 205));
        FrameRect(s, b.X(6), b.Y(12), b.W(90), b.H(80), c);
        for (int32_t k = 0; k < 3; ++k) {
            Line(s, b.X(14), b.Y(32 + 18 * k), b.X(42), b.Y(32 + 18 * k), dark);
            Line(s, b.X(58), b.Y(32 + 18 * k), b.X(86), b.Y(32 + 18 * k), dark);
        }
        break;
    case Glyph::Clover:
        for (auto [px, py] : {std::pair{50, 25}, {27, 48}, {73, 48}, {50, 70}})
            FillCircle(s, b.X(px), b.Y(py), std::min(b.W(20), b.H(20)), c);
        Line(s, b.X(50), b.Y(70), b.X(62), b.Y(96), dark);
        break;
    case Glyph::Shield:
        FillRect(s, b.X(15), b.Y(8), b.W(70), b.H(48), c);
        FillTriangle(s, b.X(15), b.Y(55), b.X(85), b.Y(55), b.X(50), b.Y(95), c);
        Line(s, b.X(50), b.Y(12), b.X(50), b.Y(88), light, std::max(1, w / 12));
        Line(s, b.X(20), b.Y(35), b.X(80), b.Y(35), light, std::max(1, w / 12));
        break;
    case Glyph::Sword:
        Line(s, b.X(20), b.Y(80), b.X(88), b.Y(10), Rgb(220, 225, 235), std::max(1, w / 8));
        Line(s, b.X(10), b.Y(62), b.X(38), b.Y(90), Rgb(200, 160, 40), std::max(1, w / 10));
        Line(s, b.X(8), b.Y(94), b.X(22), b.Y(80), Rgb(120, 80, 40), std::max(1, w / 10));
        break;
    case Glyph::Boot:
        FillRect(s, b.X(30), b.Y(8), b.W(34), b.H(64), c);
        FillRect(s, b.X(30), b.Y(62), b.W(62), b.H(28), c);
        FillRect(s, b.X(26), b.Y(6), b.W(42), b.H(10), dark);
        break;
    case Glyph::Eye:
        FillEllipse(s, b.X(50), b.Y(50), b.W(44), b.H(26), 0xFFFF);
        FillCircle(s, b.X(50), b.Y(50), std::min(b.W(20), b.H(20)), c);
        FillCircle(s, b.X(50), b.Y(50), std::max(1, std::min(b.W(8), b.H(8))), 0);
        break;
    case Glyph::Star: {
        const int32_t cx = b.X(50);
        FillTriangle(s, cx, b.Y(2), b.X(96), b.Y(96), b.X(4), b.Y(36), c);
        FillTriangle(s, cx, b.Y(2), b.X(4), b.Y(96), b.X(96), b.Y(36), c);
        break;
    }
    case Glyph::Heart:
        FillCircle(s, b.X(32), b.Y(34), std::min(b.W(22), b.H(22)), c);
        FillCircle(s, b.X(68), b.Y(34), std::min(b.W(22), b.H(22)), c);
        FillTriangle(s, b.X(10), b.Y(44), b.X(90), b.Y(44), b.X(50), b.Y(94), c);
        break;
    case Glyph::Bow:
        for (int32_t yy = 0; yy <= 100; yy += 2) {
            const int32_t d = (2500 - (yy - 50) * (yy - 50)) * 40 / 2500;
            s.Put(b.X(20 + d), b.Y(yy), Rgb(140, 90, 40));
            s.Put(b.X(20 + d) + 1, b.Y(yy), Rgb(140, 90, 40));
        }
        Line(s, b.X(20), b.Y(0), b.X(20), b.Y(100), 0xFFFF);
        Line(s, b.X(10), b.Y(50), b.X(95), b.Y(50), c);
        FillTriangle(s, b.X(95), b.Y(50), b.X(80), b.Y(38), b.X(80), b.Y(62), c);
        break;
    case Glyph::Banner:
        Line(s, b.X(20), b.Y(4), b.X(20), b.Y(96), Rgb(120, 80, 40), std::max(1, w / 12));
        FillRect(s, b.X(22), b.Y(8), b.W(64), b.H(44), c);
        FillTriangle(s, b.X(22), b.Y(52), b.X(86), b.Y(52), b.X(54), b.Y(70), c);
        break;
    case Glyph::Orb:
        FillCircle(s, b.X(50), b.Y(50), std::min(b.W(40), b.H(40)), c);
        FillCircle(s, b.X(38), b.Y(38), std::max(1, std::min(b.W(12), b.H(12))), light);
        break;
    case Glyph::Arrow:
        Line(s, b.X(10), b.Y(90), b.X(85), b.Y(15), c, std::max(1, w / 10));
        FillTriangle(s, b.X(95), b.Y(5), b.X(60), b.Y(15), b.X(85), b.Y(40), c);
        break;
    case Glyph::Bolt:
        FillTriangle(s, b.X(60), b.Y(2), b.X(20), b.Y(55), b.X(55), b.Y(50), c);
        FillTriangle(s, b.X(45), b.Y(45), b.X(80), b.Y(45), b.X(35), b.Y(98), c);
        break;
    case Glyph::Snowflake:
        for (int32_t k = 0; k < 3; ++k) {
            static constexpr int32_t ends[3][4] = {{50, 4, 50, 96}, {10, 27, 90, 73}, {10, 73, 90, 27}};
            Line(s, b.X(ends[k][0]), b.Y(ends[k][1]), b.X(ends[k][2]), b.Y(ends[k][3]), c, std::max(1, w / 12));
        }
        break;
    case Glyph::Cross:
        FillRect(s, b.X(40), b.Y(5), b.W(20), b.H(90), c);
        FillRect(s, b.X(15), b.Y(28), b.W(70), b.H(20), c);
        break;
    case Glyph::Ring:
        FillCircle(s, b.X(50), b.Y(60), std::min(b.W(34), b.H(34)), c);
        FillCircle(s, b.X(50), b.Y(60), std::min(b.W(20), b.H(20)), 0);
        FillCircle(s, b.X(50), b.Y(24), std::max(1, std::min(b.W(12), b.H(12))), Rgb(220, 50, 60));
        break;
    case Glyph::Burst:
        for (int32_t k = 0; k < 8; ++k) {
            static constexpr int32_t dx[8] = {50, 85, 95, 85, 50, 15, 5, 15}, dy[8] = {5, 15, 50, 85, 95, 85, 50, 15};
            Line(s, b.X(50), b.Y(50), b.X(dx[k]), b.Y(dy[k]), c, std::max(1, w / 10));
        }
        FillCircle(s, b.X(50), b.Y(50), std::min(b.W(16), b.H(16)), light);
        break;
    case Glyph::Hourglass:
        FillTriangle(s, b.X(15), b.Y(8), b.X(85), b.Y(8), b.X(50), b.Y(50), c);
        FillTriangle(s, b.X(15), b.Y(92), b.X(85), b.Y(92), b.X(50), b.Y(50), c);
        Line(s, b.X(10), b.Y(6), b.X(90), b.Y(6), dark);
        Line(s, b.X(10), b.Y(94), b.X(90), b.Y(94), dark);
        break;
    case Glyph::Hand:
        FillRect(s, b.X(25), b.Y(45), b.W(52), b.H(48), c);
        for (int32_t k = 0; k < 4; ++k)
            FillRect(s, b.X(25 + 14 * k), b.Y(12 + (k == 0 || k == 3 ? 10 : 0)), std::max(1, b.W(10)), b.H(40), c);
        FillRect(s, b.X(78), b.Y(48), b.W(14), b.H(12), c);
        break;
    case Glyph::Key:
        FillCircle(s, b.X(28), b.Y(30), std::min(b.W(22), b.H(22)), c);
        FillCircle(s, b.X(28), b.Y(30), std::max(1, std::min(b.W(9), b.H(9))), 0);
        Line(s, b.X(40), b.Y(42), b.X(88), b.Y(90), c, std::max(1, w / 10));
        Line(s, b.X(72), b.Y(74), b.X(84), b.Y(62), c, std::max(1, w / 10));
        break;
    case Glyph::Crown:
        FillRect(s, b.X(10), b.Y(55), b.W(80), b.H(35), c);
        for (int32_t k = 0; k < 3; ++k)
            FillTriangle(s, b.X(10 + 30 * k), b.Y(58), b.X(30 + 30 * k), b.Y(58), b.X(20 + 30 * k) + (k == 2 ? 2 : 0),
                         b.Y(15), c);
        s.Put(b.X(50), b.Y(72), Rgb(220, 40, 60));
        break;
    case Glyph::Shovel:
        Line(s, b.X(80), b.Y(6), b.X(42), b.Y(58), Rgb(140, 95, 45), std::max(1, w / 10));
        FillTriangle(s, b.X(30), b.Y(46), b.X(56), b.Y(70), b.X(10), b.Y(94), Rgb(190, 195, 205));
        Line(s, b.X(70), b.Y(8), b.X(90), b.Y(14), Rgb(140, 95, 45), std::max(1, w / 10));
        break;
    case Glyph::Gear:
        for (int32_t k = 0; k < 8; ++k) {
            static constexpr int32_t tx[8] = {50, 80, 92, 80, 50, 20, 8, 20}, ty[8] = {8, 20, 50, 80, 92, 80, 50, 20};
            FillCircle(s, b.X(tx[k]), b.Y(ty[k]), std::max(1, std::min(b.W(10), b.H(10))), c);
        }
        FillCircle(s, b.X(50), b.Y(50), std::min(b.W(34), b.H(34)), c);
        FillCircle(s, b.X(50), b.Y(50), std::max(1, std::min(b.W(12), b.H(12))), dark);
        break;
    case Glyph::Puzzle:
        FillRect(s, b.X(12), b.Y(26), b.W(62), b.H(62), c);
        FillCircle(s, b.X(43), b.Y(18), std::max(1, std::min(b.W(14), b.H(14))), c);
        FillCircle(s, b.X(82), b.Y(57), std::max(1, std::min(b.W(14), b.H(14))), c);
        FillCircle(s, b.X(43), b.Y(88), std::max(1, std::min(b.W(12), b.H(12))), dark);
        break;
    case Glyph::Tower:
        FillRect(s, b.X(25), b.Y(30), b.W(50), b.H(68), c);
        for (int32_t k = 0; k < 3; ++k)
            FillRect(s, b.X(22 + 22 * k), b.Y(18), b.W(14), b.H(14), c);
        FillRect(s, b.X(42), b.Y(62), b.W(16), b.H(36), dark);
        break;
    case Glyph::Helmet:
        FillEllipse(s, b.X(50), b.Y(55), b.W(38), b.H(38), c);
        FillRect(s, b.X(12), b.Y(55), b.W(76), b.H(40), c);
        FillRect(s, b.X(22), b.Y(52), b.W(56), b.H(10), dark);
        FillRect(s, b.X(46), b.Y(52), b.W(8), b.H(40), dark);
        Line(s, b.X(50), b.Y(16), b.X(40), b.Y(2), Rgb(220, 40, 40), std::max(1, w / 8));
        break;
    case Glyph::Amulet:
        Line(s, b.X(15), b.Y(5), b.X(50), b.Y(55), c);
        Line(s, b.X(85), b.Y(5), b.X(50), b.Y(55), c);
        FillCircle(s, b.X(50), b.Y(68), std::min(b.W(24), b.H(24)), c);
        FillCircle(s, b.X(50), b.Y(68), std::max(1, std::min(b.W(12), b.H(12))), Rgb(60, 200, 220));
        break;
    case Glyph::Armour:
        FillRect(s, b.X(22), b.Y(15), b.W(56), b.H(78), c);
        FillRect(s, b.X(5), b.Y(15), b.W(22), b.H(30), c);
        FillRect(s, b.X(73), b.Y(15), b.W(22), b.H(30), c);
        FillTriangle(s, b.X(36), b.Y(12), b.X(64), b.Y(12), b.X(50), b.Y(32), 0);
        Line(s, b.X(50), b.Y(35), b.X(50), b.Y(88), dark);
        break;
    case Glyph::Cloak:
        FillTriangle(s, b.X(30), b.Y(8), b.X(70), b.Y(8), b.X(95), b.Y(95), c);
        FillTriangle(s, b.X(30), b.Y(8), b.X(5), b.Y(95), b.X(95), b.Y(95), c);
        FillRect(s, b.X(28), b.Y(5), b.W(44), b.H(10), light);
        Line(s, b.X(50), b.Y(16), b.X(50), b.Y(92), dark);
        break;
    case Glyph::Belt:
        FillRect(s, b.X(2), b.Y(36), b.W(96), b.H(30), c);
        FillRect(s, b.X(36), b.Y(28), b.W(28), b.H(46), Rgb(230, 200, 70));
        FillRect(s, b.X(44), b.Y(38), b.W(12), b.H(26), dark);
        break;
    case Glyph::Staff:
        Line(s, b.X(20), b.Y(95), b.X(70), b.Y(25), Rgb(130, 90, 45), std::max(1, w / 10));
        FillCircle(s, b.X(76), b.Y(18), std::min(b.W(18), b.H(18)), c);
        FillCircle(s, b.X(72), b.Y(14), 1, light);
        break;
    case Glyph::Coins: Coins(s, b); break;
    case Glyph::Gem: Gem(s, b, c); break;
    }
}

void PaintIconGlyph(SpriteImage& s, const IconGlyph& icon, int32_t x, int32_t y, int32_t w, int32_t h,
                    uint16_t colour)
{
    // Painted apart and outlined, so that a figure reads over any background.
    SpriteImage figure = NewSprite(w + 2, h + 2, true);
    PaintFigureGlyph(figure, icon.main, 1, 1, w, h, colour);
    Outline(figure, Rgb(15, 10, 10));
    Stamp(s, figure, x - 1, y - 1);
    if (icon.corner) {
        const int32_t cw = std::max(5, w / 2), ch = std::max(5, h / 2);
        SpriteImage corner = NewSprite(cw + 2, ch + 2, true);
        PaintFigureGlyph(corner, *icon.corner, 1, 1, cw, ch, Shade(colour, 90));
        Outline(corner, Rgb(15, 10, 10));
        Stamp(s, corner, x + w - cw, y + h - ch);
    }
}
