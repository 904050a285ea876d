// The figures that icons are made of (flame, drop, skull, book...), one painter each, looked up by glyph
// in a table in the order of the Glyph enumeration. Each paints into a box of any size.
#include "tools/builder/IconGlyphs.h"
#include "tools/builder/PictogramBox.h"
#include "tools/builder/SpriteArt.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// The colours a figure is painted in: its own and a darker and a lighter shade of it.
struct GlyphInk {
    // PaintFigureGlyph derives dark and light from colour with Shade at 50 and 150. Painters that
    // leave their ink parameter unnamed ignore all three.
    uint16_t colour, dark, light;
};

using GlyphPainter = void (*)(SpriteImage& s, const Box& b, const GlyphInk& ink);

// Painted back to front: the yellow core spans 32 to 68 inside the body's 15 to 85, so it must
// come last or the body would cover it.
void FlameFigure(SpriteImage& s, const Box& b, const GlyphInk& /*ink*/)
{
    FillTriangle(s, b.X(15), b.Y(95), b.X(85), b.Y(95), b.X(50), b.Y(5), Rgb(240, 80, 20));
    FillTriangle(s, b.X(10), b.Y(95), b.X(45), b.Y(95), b.X(22), b.Y(40), Rgb(230, 60, 10));
    FillTriangle(s, b.X(32), b.Y(95), b.X(68), b.Y(95), b.X(52), b.Y(40), Rgb(255, 200, 40));
}

void DropFigure(SpriteImage& s, const Box& b, const GlyphInk& ink)
{
    // The smaller of the scaled width and height keeps this a circle in an oblong box, while the
    // triangle stretches with the box.
    FillCircle(s, b.X(50), b.Y(66), std::min(b.W(32), b.H(32)), ink.colour);
    // In a square box the base corners, 30 to either side of the middle, stay inside the circle,
    // which reaches about 31 at that height.
    FillTriangle(s, b.X(50), b.Y(4), b.X(20), b.Y(60), b.X(80), b.Y(60), ink.colour);
    s.Put(b.X(40), b.Y(62), ink.light);
}

void SwirlFigure(SpriteImage& s, const Box& b, const GlyphInk& ink)
{
    // The bars run from 10 to 90, 20 to 80 and 30 to 70, each rising by 5. The thickness is at
    // least 1 because a height under 10 would divide to 0.
    for (int32_t k = 0; k < 3; ++k)
        Line(s, b.X(10 + 10 * k), b.Y(25 + 25 * k), b.X(90 - 10 * k), b.Y(20 + 25 * k), k == 1 ? ink.light : ink.colour,
             std::max(1, b.h / 10));
}

void RockFigure(SpriteImage& s, const Box& b, const GlyphInk& ink)
{
    FillTriangle(s, b.X(5), b.Y(95), b.X(95), b.Y(95), b.X(55), b.Y(10), ink.colour);
    // Shares the peak and the right foot with the first triangle and ends on its base, so it
    // shades one side without changing the outline.
    FillTriangle(s, b.X(55), b.Y(10), b.X(95), b.Y(95), b.X(70), b.Y(95), ink.dark);
}

void SkullFigure(SpriteImage& s, const Box& b, const GlyphInk& /*ink*/)
{
    FillCircle(s, b.X(50), b.Y(40), std::min(b.W(36), b.H(36)), Rgb(235, 230, 215));
    // The jaw starts at 62, above the lower edge of the round skull at 76, so the two merge.
    FillRect(s, b.X(32), b.Y(62), b.W(38), b.H(28), Rgb(235, 230, 215));
    FillCircle(s, b.X(36), b.Y(42), std::max(1, b.W(9)), 0);
    FillCircle(s, b.X(64), b.Y(42), std::max(1, b.W(9)), 0);
    Line(s, b.X(40), b.Y(88), b.X(60), b.Y(88), 0);
}

void BookFigure(SpriteImage& s, const Box& b, const GlyphInk& ink)
{
    // The pages end at 50 and start again at 52, which leaves the fold between them; the frame is
    // painted afterwards and encloses both.
    FillRect(s, b.X(8), b.Y(15), b.W(42), b.H(72), Rgb(245, 240, 220));
    FillRect(s, b.X(52), b.Y(15), b.W(42), b.H(72), Rgb(235, 230, 205));
    FrameRect(s, b.X(6), b.Y(12), b.W(90), b.H(80), ink.colour);
    for (int32_t k = 0; k < 3; ++k) {
        Line(s, b.X(14), b.Y(32 + 18 * k), b.X(42), b.Y(32 + 18 * k), ink.dark);
        Line(s, b.X(58), b.Y(32 + 18 * k), b.X(86), b.Y(32 + 18 * k), ink.dark);
    }
}

void CloverFigure(SpriteImage& s, const Box& b, const GlyphInk& ink)
{
    // The first pair names its type and so fixes the element type for the bare braces after it.
    // Neighbouring leaves overlap: their centres are about 32 apart with radii of 20.
    for (auto [px, py] : {std::pair{50, 25}, {27, 48}, {73, 48}, {50, 70}})
        FillCircle(s, b.X(px), b.Y(py), std::min(b.W(20), b.H(20)), ink.colour);
    Line(s, b.X(50), b.Y(70), b.X(62), b.Y(96), ink.dark);
}

void ShieldFigure(SpriteImage& s, const Box& b, const GlyphInk& ink)
{
    FillRect(s, b.X(15), b.Y(8), b.W(70), b.H(48), ink.colour);
    // The point begins at 55, one above the lower edge of the rectangle at 56, so that no gap
    // opens between them.
    FillTriangle(s, b.X(15), b.Y(55), b.X(85), b.Y(55), b.X(50), b.Y(95), ink.colour);
    Line(s, b.X(50), b.Y(12), b.X(50), b.Y(88), ink.light, std::max(1, b.w / 12));
    Line(s, b.X(20), b.Y(35), b.X(80), b.Y(35), ink.light, std::max(1, b.w / 12));
}

void SwordFigure(SpriteImage& s, const Box& b, const GlyphInk& /*ink*/)
{
    Line(s, b.X(20), b.Y(80), b.X(88), b.Y(10), Rgb(220, 225, 235), std::max(1, b.w / 8));
    // The guard's middle, (24, 76), falls on the line of the blade, so the two cross evenly there.
    Line(s, b.X(10), b.Y(62), b.X(38), b.Y(90), Rgb(200, 160, 40), std::max(1, b.w / 10));
    Line(s, b.X(8), b.Y(94), b.X(22), b.Y(80), Rgb(120, 80, 40), std::max(1, b.w / 10));
}

void BootFigure(SpriteImage& s, const Box& b, const GlyphInk& ink)
{
    FillRect(s, b.X(30), b.Y(8), b.W(34), b.H(64), ink.colour);
    // The foot starts at 62 and the leg ends at 72, so they overlap. The cuff follows last and
    // covers the top of the leg.
    FillRect(s, b.X(30), b.Y(62), b.W(62), b.H(28), ink.colour);
    FillRect(s, b.X(26), b.Y(6), b.W(42), b.H(10), ink.dark);
}

void EyeFigure(SpriteImage& s, const Box& b, const GlyphInk& ink)
{
    FillEllipse(s, b.X(50), b.Y(50), b.W(44), b.H(26), 0xFFFF);
    // White, iris and pupil go from the outside in. The iris stays round in a wide box, where the
    // white stretches.
    FillCircle(s, b.X(50), b.Y(50), std::min(b.W(20), b.H(20)), ink.colour);
    FillCircle(s, b.X(50), b.Y(50), std::max(1, std::min(b.W(8), b.H(8))), 0);
}

void StarFigure(SpriteImage& s, const Box& b, const GlyphInk& ink)
{
    const int32_t cx = b.X(50);
    // Two mirrored triangles share the top point. Each adds a foot on one side and an arm on the
    // other, so six corners give five points.
    FillTriangle(s, cx, b.Y(2), b.X(96), b.Y(96), b.X(4), b.Y(36), ink.colour);
    FillTriangle(s, cx, b.Y(2), b.X(4), b.Y(96), b.X(96), b.Y(36), ink.colour);
}

void HeartFigure(SpriteImage& s, const Box& b, const GlyphInk& ink)
{
    FillCircle(s, b.X(32), b.Y(34), std::min(b.W(22), b.H(22)), ink.colour);
    FillCircle(s, b.X(68), b.Y(34), std::min(b.W(22), b.H(22)), ink.colour);
    // The triangle is as wide as both circles together, 10 to 90, and starts at 44, below their
    // centres but above their lower edges at 56.
    FillTriangle(s, b.X(10), b.Y(44), b.X(90), b.Y(44), b.X(50), b.Y(94), ink.colour);
}

void BowFigure(SpriteImage& s, const Box& b, const GlyphInk& ink)
{
    for (int32_t yy = 0; yy <= 100; yy += 2) {
        // A parabola that is 0 at both ends and 40 in the middle. For yy = 20 it gives (2500 -
        // 900) * 40 / 2500 = 25, so the wood stands at 45 while the string stays at 20.
        const int32_t d = (2500 - (yy - 50) * (yy - 50)) * 40 / 2500;
        s.Put(b.X(20 + d), b.Y(yy), Rgb(140, 90, 40));
        // One real pixel to the right, not one scaled unit, so the wood is two pixels thick in a
        // box of any size.
        s.Put(b.X(20 + d) + 1, b.Y(yy), Rgb(140, 90, 40));
    }
    Line(s, b.X(20), b.Y(0), b.X(20), b.Y(100), 0xFFFF);
    Line(s, b.X(10), b.Y(50), b.X(95), b.Y(50), ink.colour);
    FillTriangle(s, b.X(95), b.Y(50), b.X(80), b.Y(38), b.X(80), b.Y(62), ink.colour);
}

void BannerFigure(SpriteImage& s, const Box& b, const GlyphInk& ink)
{
    Line(s, b.X(20), b.Y(4), b.X(20), b.Y(96), Rgb(120, 80, 40), std::max(1, b.w / 12));
    FillRect(s, b.X(22), b.Y(8), b.W(64), b.H(44), ink.colour);
    // The tail hangs from the cloth's lower edge at 52, with its tip at 54, midway between the
    // cloth's sides at 22 and 86.
    FillTriangle(s, b.X(22), b.Y(52), b.X(86), b.Y(52), b.X(54), b.Y(70), ink.colour);
}

void OrbFigure(SpriteImage& s, const Box& b, const GlyphInk& ink)
{
    FillCircle(s, b.X(50), b.Y(50), std::min(b.W(40), b.H(40)), ink.colour);
    // The highlight lies up and to the left. Its far edge is about 29 from the orb's centre,
    // within the radius of 40.
    FillCircle(s, b.X(38), b.Y(38), std::max(1, std::min(b.W(12), b.H(12))), ink.light);
}

void ArrowFigure(SpriteImage& s, const Box& b, const GlyphInk& ink)
{
    Line(s, b.X(10), b.Y(90), b.X(85), b.Y(15), ink.colour, std::max(1, b.w / 10));
    // The two barbs mirror each other across the line of the shaft, and the shaft's end at (85,
    // 15) is hidden under the head.
    FillTriangle(s, b.X(95), b.Y(5), b.X(60), b.Y(15), b.X(85), b.Y(40), ink.colour);
}

void BoltFigure(SpriteImage& s, const Box& b, const GlyphInk& ink)
{
    FillTriangle(s, b.X(60), b.Y(2), b.X(20), b.Y(55), b.X(55), b.Y(50), ink.colour);
    // The halves overlap between 45 and 55, which joins them into one zigzag.
    FillTriangle(s, b.X(45), b.Y(45), b.X(80), b.Y(45), b.X(35), b.Y(98), ink.colour);
}

void SnowflakeFigure(SpriteImage& s, const Box& b, const GlyphInk& ink)
{
    for (int32_t k = 0; k < 3; ++k) {
        // Each row holds the two ends of one line as x, y, x, y. The ends add up to 100 in both
        // directions, so all three lines cross at (50, 50).
        static constexpr int32_t ends[3][4] = {{50, 4, 50, 96}, {10, 27, 90, 73}, {10, 73, 90, 27}};
        Line(s, b.X(ends[k][0]), b.Y(ends[k][1]), b.X(ends[k][2]), b.Y(ends[k][3]), ink.colour, std::max(1, b.w / 12));
    }
}

void CrossFigure(SpriteImage& s, const Box& b, const GlyphInk& ink)
{
    FillRect(s, b.X(40), b.Y(5), b.W(20), b.H(90), ink.colour);
    FillRect(s, b.X(15), b.Y(28), b.W(70), b.H(20), ink.colour);
}

void RingFigure(SpriteImage& s, const Box& b, const GlyphInk& ink)
{
    FillCircle(s, b.X(50), b.Y(60), std::min(b.W(34), b.H(34)), ink.colour);
    // The hole is painted over the disc and leaves a band 14 wide. The stone comes after both and
    // sits on the band's upper edge at 26.
    FillCircle(s, b.X(50), b.Y(60), std::min(b.W(20), b.H(20)), 0);
    FillCircle(s, b.X(50), b.Y(24), std::max(1, std::min(b.W(12), b.H(12))), Rgb(220, 50, 60));
}

void BurstFigure(SpriteImage& s, const Box& b, const GlyphInk& ink)
{
    for (int32_t k = 0; k < 8; ++k) {
        // Ends of the rays, clockwise from the top. The diagonal ones stop at 15 and 85 so that
        // they come out about as long as the straight ones.
        static constexpr int32_t dx[8] = {50, 85, 95, 85, 50, 15, 5, 15}, dy[8] = {5, 15, 50, 85, 95, 85, 50, 15};
        Line(s, b.X(50), b.Y(50), b.X(dx[k]), b.Y(dy[k]), ink.colour, std::max(1, b.w / 10));
    }
    // Painted last to cover the place where the rays meet.
    FillCircle(s, b.X(50), b.Y(50), std::min(b.W(16), b.H(16)), ink.light);
}

void HourglassFigure(SpriteImage& s, const Box& b, const GlyphInk& ink)
{
    // Both triangles end in the same point at the centre, which makes the waist.
    FillTriangle(s, b.X(15), b.Y(8), b.X(85), b.Y(8), b.X(50), b.Y(50), ink.colour);
    FillTriangle(s, b.X(15), b.Y(92), b.X(85), b.Y(92), b.X(50), b.Y(50), ink.colour);
    Line(s, b.X(10), b.Y(6), b.X(90), b.Y(6), ink.dark);
    Line(s, b.X(10), b.Y(94), b.X(90), b.Y(94), ink.dark);
}

void HandFigure(SpriteImage& s, const Box& b, const GlyphInk& ink)
{
    FillRect(s, b.X(25), b.Y(45), b.W(52), b.H(48), ink.colour);
    // The fingers start at 25, 39, 53 and 67, and the last ends at 77 with the palm. The outer two
    // begin 10 lower, at 22, and all reach below the palm's top edge at 45.
    for (int32_t k = 0; k < 4; ++k)
        FillRect(s, b.X(25 + 14 * k), b.Y(12 + (k == 0 || k == 3 ? 10 : 0)), std::max(1, b.W(10)), b.H(40), ink.colour);
    FillRect(s, b.X(78), b.Y(48), b.W(14), b.H(12), ink.colour);
}

void KeyFigure(SpriteImage& s, const Box& b, const GlyphInk& ink)
{
    FillCircle(s, b.X(28), b.Y(30), std::min(b.W(22), b.H(22)), ink.colour);
    FillCircle(s, b.X(28), b.Y(30), std::max(1, std::min(b.W(9), b.H(9))), 0);
    // The shaft starts about 17 from the centre of the bow, between the hole's radius of 9 and the
    // outer 22, so it joins the metal and leaves the hole open.
    Line(s, b.X(40), b.Y(42), b.X(88), b.Y(90), ink.colour, std::max(1, b.w / 10));
    Line(s, b.X(72), b.Y(74), b.X(84), b.Y(62), ink.colour, std::max(1, b.w / 10));
}

void CrownFigure(SpriteImage& s, const Box& b, const GlyphInk& ink)
{
    FillRect(s, b.X(10), b.Y(55), b.W(80), b.H(35), ink.colour);
    // The spikes stand on 58, just below the band's top edge at 55, so they grow out of the band
    // without a gap.
    for (int32_t k = 0; k < 3; ++k)
        FillTriangle(s, b.X(10 + 30 * k), b.Y(58), b.X(30 + 30 * k), b.Y(58), b.X(20 + 30 * k) + (k == 2 ? 2 : 0),
                     b.Y(15), ink.colour);
    s.Put(b.X(50), b.Y(72), Rgb(220, 40, 60));
}

void ShovelFigure(SpriteImage& s, const Box& b, const GlyphInk& /*ink*/)
{
    Line(s, b.X(80), b.Y(6), b.X(42), b.Y(58), Rgb(140, 95, 45), std::max(1, b.w / 10));
    // The handle ends at (42, 58), next to the middle of the blade's upper edge.
    FillTriangle(s, b.X(30), b.Y(46), b.X(56), b.Y(70), b.X(10), b.Y(94), Rgb(190, 195, 205));
    Line(s, b.X(70), b.Y(8), b.X(90), b.Y(14), Rgb(140, 95, 45), std::max(1, b.w / 10));
}

void GearFigure(SpriteImage& s, const Box& b, const GlyphInk& ink)
{
    for (int32_t k = 0; k < 8; ++k) {
        static constexpr int32_t tx[8] = {50, 80, 92, 80, 50, 20, 8, 20}, ty[8] = {8, 20, 50, 80, 92, 80, 50, 20};
        // The teeth lie on a circle of about 42 and reach inward to 32, inside the body's radius
        // of 34, so none of them floats free.
        FillCircle(s, b.X(tx[k]), b.Y(ty[k]), std::max(1, std::min(b.W(10), b.H(10))), ink.colour);
    }
    FillCircle(s, b.X(50), b.Y(50), std::min(b.W(34), b.H(34)), ink.colour);
    FillCircle(s, b.X(50), b.Y(50), std::max(1, std::min(b.W(12), b.H(12))), ink.dark);
}

void PuzzleFigure(SpriteImage& s, const Box& b, const GlyphInk& ink)
{
    FillRect(s, b.X(12), b.Y(26), b.W(62), b.H(62), ink.colour);
    // The knobs are centred on the body's top and right sides and overlap it. The dark disc on the
    // lower edge stands for the socket.
    FillCircle(s, b.X(43), b.Y(18), std::max(1, std::min(b.W(14), b.H(14))), ink.colour);
    FillCircle(s, b.X(82), b.Y(57), std::max(1, std::min(b.W(14), b.H(14))), ink.colour);
    FillCircle(s, b.X(43), b.Y(88), std::max(1, std::min(b.W(12), b.H(12))), ink.dark);
}

void TowerFigure(SpriteImage& s, const Box& b, const GlyphInk& ink)
{
    FillRect(s, b.X(25), b.Y(30), b.W(50), b.H(68), ink.colour);
    // The battlements start at 22, 44 and 66 with gaps of 8, and reach down to 32, past the wall's
    // top at 30.
    for (int32_t k = 0; k < 3; ++k)
        FillRect(s, b.X(22 + 22 * k), b.Y(18), b.W(14), b.H(14), ink.colour);
    FillRect(s, b.X(42), b.Y(62), b.W(16), b.H(36), ink.dark);
}

void HelmetFigure(SpriteImage& s, const Box& b, const GlyphInk& ink)
{
    FillEllipse(s, b.X(50), b.Y(55), b.W(38), b.H(38), ink.colour);
    // Continues the dome downwards from 55, where the ellipse is at its widest, with the same
    // sides at 12 and 88.
    FillRect(s, b.X(12), b.Y(55), b.W(76), b.H(40), ink.colour);
    FillRect(s, b.X(22), b.Y(52), b.W(56), b.H(10), ink.dark);
    FillRect(s, b.X(46), b.Y(52), b.W(8), b.H(40), ink.dark);
    Line(s, b.X(50), b.Y(16), b.X(40), b.Y(2), Rgb(220, 40, 40), std::max(1, b.w / 8));
}

void AmuletFigure(SpriteImage& s, const Box& b, const GlyphInk& ink)
{
    Line(s, b.X(15), b.Y(5), b.X(50), b.Y(55), ink.colour);
    Line(s, b.X(85), b.Y(5), b.X(50), b.Y(55), ink.colour);
    // Painted after the chain, so it covers the ends that meet at (50, 55).
    FillCircle(s, b.X(50), b.Y(68), std::min(b.W(24), b.H(24)), ink.colour);
    FillCircle(s, b.X(50), b.Y(68), std::max(1, std::min(b.W(12), b.H(12))), Rgb(60, 200, 220));
}

void ArmourFigure(SpriteImage& s, const Box& b, const GlyphInk& ink)
{
    FillRect(s, b.X(22), b.Y(15), b.W(56), b.H(78), ink.colour);
    FillRect(s, b.X(5), b.Y(15), b.W(22), b.H(30), ink.colour);
    FillRect(s, b.X(73), b.Y(15), b.W(22), b.H(30), ink.colour);
    // The neckline starts at 12, above the cloth's edge at 15, so no strip of cloth is left across
    // it.
    FillTriangle(s, b.X(36), b.Y(12), b.X(64), b.Y(12), b.X(50), b.Y(32), 0);
    Line(s, b.X(50), b.Y(35), b.X(50), b.Y(88), ink.dark);
}

void CloakFigure(SpriteImage& s, const Box& b, const GlyphInk& ink)
{
    // This triangle and the next split the four-sided cloak along the diagonal from (30, 8) to
    // (95, 95).
    FillTriangle(s, b.X(30), b.Y(8), b.X(70), b.Y(8), b.X(95), b.Y(95), ink.colour);
    FillTriangle(s, b.X(30), b.Y(8), b.X(5), b.Y(95), b.X(95), b.Y(95), ink.colour);
    FillRect(s, b.X(28), b.Y(5), b.W(44), b.H(10), ink.light);
    Line(s, b.X(50), b.Y(16), b.X(50), b.Y(92), ink.dark);
}

void BeltFigure(SpriteImage& s, const Box& b, const GlyphInk& ink)
{
    FillRect(s, b.X(2), b.Y(36), b.W(96), b.H(30), ink.colour);
    // The buckle is taller than the strap, and the dark opening painted on it lets the strap seem
    // to pass through.
    FillRect(s, b.X(36), b.Y(28), b.W(28), b.H(46), Rgb(230, 200, 70));
    FillRect(s, b.X(44), b.Y(38), b.W(12), b.H(26), ink.dark);
}

void StaffFigure(SpriteImage& s, const Box& b, const GlyphInk& ink)
{
    Line(s, b.X(20), b.Y(95), b.X(70), b.Y(25), Rgb(130, 90, 45), std::max(1, b.w / 10));
    // The shaft ends inside this disc, so the head must be painted after it.
    FillCircle(s, b.X(76), b.Y(18), std::min(b.W(18), b.H(18)), ink.colour);
    FillCircle(s, b.X(72), b.Y(14), 1, ink.light);
}

// Exists to give the shared coin painter the signature the table needs; the icon's colour is not
// passed on.
void CoinsFigure(SpriteImage& s, const Box& b, const GlyphInk& /*ink*/)
{
    PaintCoins(s, b);
}

void GemFigure(SpriteImage& s, const Box& b, const GlyphInk& ink)
{
    PaintGem(s, b, ink.colour);
}

// By glyph, in the order of the enumeration.
constexpr std::array<GlyphPainter, 38> GlyphPainters = {{
    FlameFigure,  DropFigure,  SwirlFigure,     RockFigure,  SkullFigure,  BookFigure,  CloverFigure,    ShieldFigure,
    SwordFigure,  BootFigure,  EyeFigure,       StarFigure,  HeartFigure,  BowFigure,   BannerFigure,    OrbFigure,
    ArrowFigure,  BoltFigure,  SnowflakeFigure, CrossFigure, RingFigure,   BurstFigure, HourglassFigure, HandFigure,
    KeyFigure,    CrownFigure, ShovelFigure,    GearFigure,  PuzzleFigure, TowerFigure, HelmetFigure,    AmuletFigure,
    ArmourFigure, CloakFigure, BeltFigure,      StaffFigure, CoinsFigure,  GemFigure,
}};
// Compares sizes only. A new glyph must take the same place in the enumeration and in the table,
// and the 38 must grow with it.
static_assert(GlyphPainters.size() == static_cast<size_t>(Glyph::Gem) + 1, "a painter for every glyph");

}  // namespace

void PaintFigureGlyph(SpriteImage& s, Glyph glyph, int32_t x, int32_t y, int32_t w, int32_t h, uint16_t colour)
{
    const size_t index = static_cast<size_t>(glyph);
    // A glyph beyond the table paints nothing.
    if (index < GlyphPainters.size())
        GlyphPainters[index](s, Box{x, y, w, h}, GlyphInk{colour, Shade(colour, 50), Shade(colour, 150)});
}

// Paints the main figure, then the optional corner figure over its lower right. Each gets a sprite
// of its own with one spare pixel on every side, which gives the outline room where a figure
// touches the edge of its box.
void PaintIconGlyph(SpriteImage& s, const IconGlyph& icon, int32_t x, int32_t y, int32_t w, int32_t h, uint16_t colour)
{
    // Painted apart and outlined, so that a figure reads over any background.
    SpriteImage figure = NewSprite(w + 2, h + 2, true);
    PaintFigureGlyph(figure, icon.main, 1, 1, w, h, colour);
    Outline(figure, Rgb(15, 10, 10));
    // The figure starts at (1, 1) in its sprite, so stamping one pixel up and left puts it exactly
    // at (x, y).
    Stamp(s, figure, x - 1, y - 1);
    if (icon.corner) {
        // Half the box, but at least 5 pixels each way. With w = 20 the corner figure is 10 wide
        // and its sprite 12.
        const int32_t cw = std::max(5, w / 2), ch = std::max(5, h / 2);
        SpriteImage corner = NewSprite(cw + 2, ch + 2, true);
        PaintFigureGlyph(corner, *icon.corner, 1, 1, cw, ch, Shade(colour, 90));
        Outline(corner, Rgb(15, 10, 10));
        // With w = 20 the sprite covers x + 10 to x + 21, so its outline reaches slightly past the
        // main figure's.
        Stamp(s, corner, x + w - cw, y + h - ch);
    }
}
