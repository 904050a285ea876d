// Frames, dialog backgrounds and their shading, bevels, button faces and progress bars.
#include "game/media/DrawingRoutines.h"

#include "game/media/SpriteManager.h"
#include "game/media/TextComposer.h"
#include "game/media/TextStylePreset.h"
#include "game/media/UiText.h"
#include "vuvoz/gfx/Fill.h"
#include "vuvoz/gfx/Line.h"
#include "vuvoz/gfx/Shade.h"
#include "vuvoz/gfx/Surface.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

constexpr uint16_t White = 0xFFFF;
constexpr uint16_t Black = 0x0000;

// A row from x1 to x2 and a column from y1 to y2, both ends included.
void Row(Surface& s, int32_t y, int32_t x1, int32_t x2, uint16_t colour, uint32_t alpha)
{
    HLine(s, Point{x1, y}, x2, colour, alpha);
}

void Column(Surface& s, int32_t x, int32_t y1, int32_t y2, uint16_t colour, uint32_t alpha)
{
    // Low rectangles arrive here with an inverted range: a frame of h = 2 asks for y + 1 to y,
    // which must draw nothing.
    if (y2 >= y1)
        VLine(s, Point{x, y1}, y2 + 1, colour, alpha);
}

void Pixel(Surface& s, int32_t x, int32_t y, uint16_t colour)
{
    FillRect(s, Rect{x, y, 1, 1}, colour, 255);
}

// A one-pixel line of the frame gradient: dark red at both ends, gold in the middle.
void GradientLineH(Surface& s, int32_t x, int32_t y, int32_t length)
{
    // DrawDialogBackground passes the side less both corner insets, which is zero or less for a
    // very small dialog.
    if (length <= 0)
        return;
    // The second half takes the odd pixel, so no gap is left: a length of 7 splits into 3 and 4, a
    // length of 1 into 0 and 1.
    const int32_t half = length / 2;
    GradientRectH(s, Rect{x, y, half, 1}, 0x4000, 0xFE08);
    GradientRectH(s, Rect{x + half, y, length - half, 1}, 0xFE08, 0x4000);
}

void GradientLineV(Surface& s, int32_t x, int32_t y, int32_t length)
{
    if (length <= 0)
        return;
    const int32_t half = length / 2;
    GradientRectV(s, Rect{x, y, 1, half}, 0x4000, 0xFE08);
    GradientRectV(s, Rect{x, y + half, 1, length - half}, 0xFE08, 0x4000);
}

}  // namespace

// Cuts the sprite into a 3 by 3 grid and repeats the middle pieces to fill the rectangle. Pieces
// are placed whole, so the drawing order matters: centre, top and bottom edges, sides, then
// corners, each covering what the earlier ones overran.
void DrawSpriteFrame(Surface& surface, const Rect& rect, SpriteId sprite)
{
    const Size size = TheSpriteManager.GetSize(sprite);
    const int32_t m = size.w / 3, f = size.h / 3;
    // A sprite under 3 pixels has no pieces to cut.
    if (m <= 0 || f <= 0 || rect.w <= 0 || rect.h <= 0)
        return;
    // The space between the corners, w - 2m, divided by m and rounded up. With m = 10 and w = 45
    // that is 34 / 10 = 3 columns, reaching x + 40; the right-hand pieces start at x + 35 and
    // cover the excess.
    const int32_t cols = std::max(0, (rect.w - m - 1) / m);
    const int32_t rows = std::max(0, (rect.h - f - 1) / f);
    const int32_t x = rect.x, y = rect.y, w = rect.w, h = rect.h;
    auto piece = [&](int32_t px, int32_t py, int32_t atX, int32_t atY) {
        TheSpriteManager.DrawPart(sprite, surface, Rect{px * m, py * f, m, f}, atX, atY);
    };
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < cols; ++c)
            piece(1, 1, x + m + c * m, y + f + r * f);
    for (int32_t c = 0; c < cols; ++c) {
        piece(1, 0, x + m + c * m, y);
        piece(1, 2, x + m + c * m, y + h - f);
    }
    for (int32_t r = 0; r < rows; ++r) {
        piece(0, 1, x, y + f + r * f);
        piece(2, 1, x + w - m, y + f + r * f);
    }
    piece(0, 0, x, y);
    piece(0, 2, x, y + h - f);
    piece(2, 0, x + w - m, y);
    piece(2, 2, x + w - m, y + h - f);
}

// Draws an outline with softened corners: the rows and columns stop one pixel short of each
// corner, which keeps its old colour, and a pixel set diagonally inside thickens the bend.
void DrawLineFrame(Surface& surface, const Rect& rect, uint16_t colour)
{
    const int32_t x = rect.x, y = rect.y, w = rect.w, h = rect.h;
    Row(surface, y, x + 1, x + w - 2, colour, 255);
    Row(surface, y + h - 1, x + 1, x + w - 2, colour, 255);
    Column(surface, x, y + 1, y + h - 2, colour, 255);
    Column(surface, x + w - 1, y + 1, y + h - 2, colour, 255);
    Pixel(surface, x + 1, y + 1, colour);
    Pixel(surface, x + w - 2, y + 1, colour);
    Pixel(surface, x + 1, y + h - 2, colour);
    Pixel(surface, x + w - 2, y + h - 2, colour);
}

void DrawFilledFrame(Surface& surface, const Rect& rect, uint16_t frameColour, uint16_t fillColour)
{
    // The fill goes first because the frame's four inner corner pixels lie within it and would
    // otherwise be painted over.
    FillRect(surface, Rect{rect.x + 1, rect.y + 1, rect.w - 2, rect.h - 2}, fillColour, 255);
    DrawLineFrame(surface, rect, frameColour);
}

// Estimates the length of (dx, dy) without a square root, as about 0.94 of the longer side plus
// 0.41 of the shorter, in 16.16 fixed point. For (300, 400) it gives 499 instead of 500, for (100,
// 0) 94 instead of 100. The 64-bit products keep large distances from overflowing.
int32_t ApproxDistance(int32_t dx, int32_t dy)
{
    const int64_t a = std::llabs(int64_t{dx}), b = std::llabs(int64_t{dy});
    return static_cast<int32_t>((std::max(a, b) * 61685 + std::min(a, b) * 26870) >> 16);
}

// Precomputes the two parts of the lit background's shade: one value per row and one per distance
// from the centre. Larger values mean darker pixels. The result depends on the rectangle, so a
// kept profile must be rebuilt when that changes; on false the profile is left as it was.
bool BuildDialogShading(ShadingProfile& profile, const Rect& inside)
{
    const int32_t w = inside.w, h = inside.h;
    // The profiles divide by half the height and by the shorter side.
    if (w < 2 || h < 2)
        return false;
    profile.rect = inside;
    const int64_t half = h / 2;
    profile.rows.assign(static_cast<size_t>(h), 0);
    for (int32_t j = 0; j < h; ++j) {
        if (j < half) {
            // t grows from 0 at the top towards 256 at the middle, and a works out as 255 - t. Row
            // 0 therefore gets a = 255, v = 254 and 64516, nearly black, and the shade fades out
            // quickly downwards.
            const int64_t t = ISqrt(static_cast<uint32_t>(65536 * int64_t{j} / half));
            const int64_t a = (0xFFFF - 256 * t) >> 8;
            const int64_t v = a * a >> 8;
            profile.rows[j] = static_cast<int32_t>(v * v);
        } else {
            // The lower half darkens again, but far less: 0 at the middle row and at most 256 * 64
            // = 16384 at the bottom. With an odd height the last row has j = 2 * half, so the
            // root's argument ends at 0 and does not turn negative.
            const int64_t t = ISqrt(static_cast<uint32_t>(65536 * (2 * half - j) / half));
            profile.rows[j] = static_cast<int32_t>((256 - t) * 64);
        }
    }
    const int64_t m = std::min(w, h);
    for (size_t k = 0; k < profile.radial.size(); ++k) {
        // Falls from 32768 at the centre to 0 at a distance equal to the shorter side. With m =
        // 200, k = 100 gives q = 128 and a value of 24576.
        const int64_t q = 256 * int64_t(k) / m;
        const int64_t v = (65536 - q * q) / 2;
        profile.radial[k] = v > 0 ? static_cast<int32_t>(v) : 0;
    }
    return true;
}

// Darkens the pixels already on the surface, so the background must be tiled first, and a second
// call would darken it again. A profile whose row count does not match its rectangle, such as one
// not yet built, draws nothing.
void ShadeDialogBackground(Surface& surface, const ShadingProfile& profile)
{
    const Rect& inside = profile.rect;
    Rect visible = inside;
    if (profile.rows.size() != static_cast<size_t>(inside.h) || !ClipRect(visible, surface.Bounds()))
        return;
    // The radial shade is centred three quarters of the way down: row 75 for a height of 100. Both
    // this centre and j are relative to the unclipped rectangle, so clipping does not shift the
    // pattern.
    const int32_t centreX = inside.w / 2, centreY = inside.h - inside.h / 4;
    for (int32_t sy = visible.y; sy < visible.y + visible.h; ++sy) {
        const int32_t j = sy - inside.y;
        uint16_t* line = surface.Row(sy);
        for (int32_t sx = visible.x; sx < visible.x + visible.w; ++sx) {
            const int32_t dist = ApproxDistance(centreX - (sx - inside.x), centreY - j);
            // Points farther than the radial table reaches get no radial shade (its values are 0 there).
            const int64_t radial = dist < int32_t(profile.radial.size()) ? profile.radial[dist] : 0;
            const int64_t mm = std::min<int64_t>(255, (int64_t{profile.rows[j]} + radial) >> 8);
            // Turns the summed shade into a brightness factor out of 256. A shade of 0 gives 255,
            // which still takes a full red of 31 down to 30; the capped shade of 255 gives 1,
            // which makes every channel 0.
            const uint32_t o = static_cast<uint32_t>(255 - (mm * mm >> 8));
            const uint16_t p = line[sx];
            const uint32_t r = (p >> 11) * o >> 8, g = ((p >> 5) & 63) * o >> 8, b = (p & 31) * o >> 8;
            line[sx] = static_cast<uint16_t>(r << 11 | g << 5 | b);
        }
    }
}

// Builds the profile anew for each call; a caller that redraws the same rectangle can keep one and
// use the other overload.
void ShadeDialogBackground(Surface& surface, const Rect& inside)
{
    ShadingProfile profile;
    if (BuildDialogShading(profile, inside))
        ShadeDialogBackground(surface, profile);
}

// Paints a dialog's shadow, tiled inside and 10-pixel frame, in that order, with the corners last
// over the ends of the strips. The shadow falls outside rect, 5 pixels to the right and below.
void DrawDialogBackground(Surface& surface, const Rect& rect, int32_t colourIndex, bool lit)
{
    if (rect.w <= 0 || rect.h <= 0)
        return;
    // The index is an offset from the named frame sprites, and -1 is valid: it picks the sprite
    // just before each of them.
    const int32_t c = std::clamp(colourIndex, -1, 5);
    const int32_t x = rect.x, y = rect.y, w = rect.w, h = rect.h;
    // The two shadow strips meet without overlapping: the right one includes the bottom corner and
    // the lower one ends at x + w. An overlap would be darkened twice.
    DarkenRect50(surface, Rect{x + w, y + 5, 5, h});
    DarkenRect50(surface, Rect{x + 5, y + h, w - 5, 5});

    Rect inside = rect;
    inside.Deflate(10);
    TheSpriteManager.TileRect(lit ? UiSprite::LitBackground : UiSprite::Background, surface, inside);
    if (lit)
        ShadeDialogBackground(surface, inside);

    // e is the inset at each end that leaves room for the corners, and d is both insets together;
    // change them as a pair.
    const int32_t e = lit ? 12 : 10, d = lit ? 24 : 20;
    const SpriteId top = static_cast<SpriteId>(int32_t(UiSprite::FrameTopBottom) + c);
    TheSpriteManager.TileRect(top, surface, Rect{x + e, y, w - d, 10});
    TheSpriteManager.TileRect(top, surface, Rect{x + e, y + h - 10, w - d, 10});
    // One pixel in from either edge of each 10-pixel strip, so the bottom pair mirrors the top
    // pair.
    for (int32_t at : {y + 1, y + 8, y + h - 9, y + h - 2})
        GradientLineH(surface, x + e, at, w - d);

    const SpriteId side = static_cast<SpriteId>(int32_t(UiSprite::FrameSide) + c);
    const int32_t sideY = y + (lit ? 6 : 5);
    TheSpriteManager.TileRect(side, surface, Rect{x, sideY, 10, h - d});
    TheSpriteManager.TileRect(side, surface, Rect{x + w - 10, sideY, 10, h - d});
    for (int32_t at : {x + 1, x + 8, x + w - 9, x + w - 2})
        GradientLineV(surface, at, y + e, h - d);

    if (!lit) {
        const SpriteId corner = static_cast<SpriteId>(int32_t(UiSprite::FrameCorner) + c);
        TheSpriteManager.Draw(corner, surface, x, y);
        TheSpriteManager.Draw(corner, surface, x + w - 10, y);
        TheSpriteManager.Draw(corner, surface, x, y + h - 10);
        TheSpriteManager.Draw(corner, surface, x + w - 10, y + h - 10);
    } else {
        TheSpriteManager.Draw(UiSprite::LitCorner, surface, x - 2, y - 2);
        TheSpriteManager.Draw(UiSprite::LitCorner + 1, surface, x + w - 28, y - 2);
        TheSpriteManager.Draw(UiSprite::LitCorner + 2, surface, x - 2, y + h - 28);
        TheSpriteManager.Draw(UiSprite::LitCorner + 3, surface, x + w - 28, y + h - 28);
    }
}

// Centres by the sprite's size and takes its anchor off the position. An odd leftover pixel goes
// to the right or bottom: a 30-wide sprite in a width of 35 has 2 pixels to its left and 3 to its
// right. Alpha runs to 63, from where the sprite is drawn unblended.
void DrawSpriteCentered(Surface& surface, SpriteId sprite, const Rect& rect, int32_t alpha, Point offset)
{
    const Size size = TheSpriteManager.GetSize(sprite);
    const Point anchor = TheSpriteManager.GetAnchor(sprite);
    const int32_t left = rect.x + rect.w / 2 + offset.x - size.w / 2;
    const int32_t top = rect.y + rect.h / 2 + offset.y - size.h / 2;
    if (alpha >= 63)
        TheSpriteManager.Draw(sprite, surface, left - anchor.x, top - anchor.y);
    else
        TheSpriteManager.DrawBlended(sprite, surface, left - anchor.x, top - anchor.y, alpha);
}

// Lights the top and left edges and darkens the other two; the pressed flag swaps them so the area
// looks sunken. The corner pixels are left out, so no edge blends over another.
void DrawBevel(Surface& surface, const Rect& rect, uint32_t flags)
{
    const bool sunken = (flags & ButtonPressedFlag) != 0;
    const uint16_t light = sunken ? Black : White;
    const uint16_t dark = sunken ? White : Black;
    const int32_t x = rect.x, y = rect.y, w = rect.w, h = rect.h;
    Row(surface, y, x + 1, x + w - 2, light, 64);
    Column(surface, x, y + 1, y + h - 2, light, 64);
    Row(surface, y + h - 1, x + 1, x + w - 2, dark, 64);
    Column(surface, x + w - 1, y + 1, y + h - 2, dark, 64);
}

// The black outline lies one pixel outside rect, so the caller must leave that margin around a
// button. When both flags are set, the disabled face wins over the pressed one.
void DrawButtonFace(Surface& surface, const Rect& rect, uint32_t flags)
{
    const int32_t x = rect.x, y = rect.y, w = rect.w, h = rect.h;
    Row(surface, y - 1, x + 1, x + w - 2, Black, 255);
    Row(surface, y + h, x + 1, x + w - 2, Black, 255);
    Column(surface, x - 1, y + 1, y + h - 2, Black, 255);
    Column(surface, x + w, y + 1, y + h - 2, Black, 255);
    const SpriteId face = (flags & ButtonDisabledFlag) ? UiSprite::ButtonDisabled
        : (flags & ButtonPressedFlag)                  ? UiSprite::ButtonPressed
                                                       : UiSprite::ButtonNormal;
    DrawSpriteFrame(surface, rect, face);
}

void DrawTextButton(Surface& surface, const Rect& rect, uint32_t flags, int32_t textId)
{
    DrawButtonFace(surface, rect, flags);
    if (textId == 0)
        return;
    // The label moves one pixel right and down with the pressed face.
    const Point shift = (flags & ButtonPressedFlag) ? Point{1, 1} : Point{};
    TheTextComposer.Draw(ButtonTextStyle(flags), surface, rect.Origin(), UiTextString(textId), rect, 0, shift);
}

void DrawGlyphButton(Surface& surface, const Rect& rect, uint32_t flags, SpriteId sprite)
{
    DrawButtonFace(surface, rect, flags);
    const Point shift = (flags & ButtonPressedFlag) ? Point{1, 1} : Point{};
    DrawSpriteCentered(surface, sprite, rect, (flags & ButtonDisabledFlag) ? 32 : 63, shift);
}

// Unlike the other buttons, this one shows a press by its bevel alone and the icon stays in place.
// Tint and darkening go beneath the icon, which is faded through its own alpha when disabled.
void DrawIconButton(Surface& surface, const Rect& rect, uint32_t flags, SpriteId sprite)
{
    TheSpriteManager.TileRect(UiSprite::Background, surface, rect);
    DrawBevel(surface, rect, flags);
    if (flags & ButtonHighlightedFlag)
        FillRect(surface, rect, 0xFE00, 96);
    if (flags & ButtonDisabledFlag)
        DarkenRect75(surface, rect);
    DrawSpriteCentered(surface, sprite, rect, (flags & ButtonDisabledFlag) ? 32 : 63, Point{});
}

void DrawPageBackground(Surface& surface, const Rect& rect)
{
    TheSpriteManager.TileRect(UiSprite::Background, surface, rect);
    DarkenRect75(surface, rect);
}

void DrawSelectedRow(Surface& surface, const Rect& rect)
{
    TheSpriteManager.TileRect(UiSprite::Selection, surface, rect);
    // Flags of 0 give the raised form of the bevel.
    DrawBevel(surface, rect, 0);
}

// Darkens what is already there instead of tiling, so the background must be drawn before it. The
// outline sits one pixel outside rect, leaving the whole of rect to the rows.
void DrawListBackground(Surface& surface, const Rect& rect)
{
    DarkenRect75(surface, rect);
    Rect outline = rect;
    FrameRect(surface, outline.Inflate(1), 0, 255);
}

void DrawProgressBar(bool vertical, Surface& surface, const Rect& rect, uint16_t colour, int32_t value, int32_t maximum)
{
    const int32_t x = rect.x, y = rect.y, w = rect.w, h = rect.h;
    // The empty track is the bar's colour at half brightness. The mask clears the bits that the
    // shift carries into the neighbouring channel: 0xF800 becomes 0x7C00, then 0x7800, red 15
    // instead of 31.
    FillRect(surface, rect, static_cast<uint16_t>((colour >> 1) & 0x7BEF), 255);
    const int64_t size = vertical ? h : w;
    // Computed wide and clamped: a negative value fills nothing, a value past the maximum the whole bar.
    if (maximum > 0 && size > 0) {
        // A value of 30 out of 120 on a 200-pixel bar fills 50 pixels. A vertical bar grows from
        // the bottom up, a horizontal one from the left.
        const int64_t part = std::clamp<int64_t>(int64_t{value} * size / maximum, 0, size);
        const int32_t n = static_cast<int32_t>(part);
        if (vertical)
            FillRect(surface, Rect{x, y + h - n, w, n}, colour, 255);
        else
            FillRect(surface, Rect{x, y, n, h}, colour, 255);
    }
    // The light and dark edges share no pixel, so none is blended twice; the top right and bottom
    // left corners stay plain.
    Row(surface, y, x, x + w - 2, White, 48);
    Column(surface, x, y + 1, y + h - 2, White, 48);
    Row(surface, y + h - 1, x + 1, x + w - 1, Black, 48);
    Column(surface, x + w - 1, y + 1, y + h - 2, Black, 48);
}
