// Interface pictures that hold others: background tiles, dialog frames, button faces, the paper doll,
// flags and the spell cells.
#include "tools/builder/InterfaceArt.h"

namespace {

SpriteImage Texture(int32_t w, int32_t h, uint16_t base, uint32_t seed, int32_t amount)
{
    SpriteImage s = NewSprite(w, h, false, 0, 0, base);
    ArtRandom random(seed);
    Speckle(s, random, amount);
    return s;
}

// A stone-like tile with faint mortar lines, so that tiling shows a pattern.
SpriteImage StoneTile(uint16_t base, uint32_t seed)
{
    SpriteImage s = Texture(32, 32, base, seed, 8);
    for (int32_t x = 0; x < 32; ++x) {
        s.At(x, 15) = Shade(base, 70);
        s.At(x, 31) = Shade(base, 70);
    }
    for (int32_t y = 0; y < 16; ++y) {
        s.At(15, y) = Shade(base, 70);
        s.At(31, 16 + y) = Shade(base, 70);
    }
    return s;
}

// A nine-slice frame: a bevelled border around a flat middle (W / 3 by H / 3 pieces).
SpriteImage FrameSprite(int32_t w, int32_t h, uint16_t face, uint16_t light, uint16_t dark)
{
    SpriteImage s = NewSprite(w, h, false, 0, 0, face);
    ArtRandom random(static_cast<uint32_t>(face));
    Speckle(s, random, 4);
    Bevel(s, 0, 0, w, h, light, dark);
    Bevel(s, 1, 1, w - 2, h - 2, Mix(light, face, 50), Mix(dark, face, 50));
    return s;
}

// The dialog frames' colour for a run position: 0 the neutral frame, 1-6 the players.
uint16_t FrameTint(int32_t colourRun)
{
    return colourRun <= 0 ? Rgb(150, 120, 70) : Mix(PlayerTint(colourRun - 1), Rgb(120, 100, 60), 40);
}

SpriteImage Border(int32_t w, int32_t h, uint16_t colour, bool horizontal)
{
    SpriteImage s = NewSprite(w, h, false, 0, 0, colour);
    const int32_t n = horizontal ? h : w;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t p = 60 + 80 * (i < n / 2 ? i : n - 1 - i) / n;
        const uint16_t c = Shade(colour, p + 20);
        if (horizontal)
            FillRect(s, 0, i, w, 1, c);
        else
            FillRect(s, i, 0, 1, h, c);
    }
    // Rivets every 8 pixels along the strip.
    for (int32_t k = 3; k < (horizontal ? w : h); k += 8) {
        if (horizontal)
            s.Put(k, h / 2, Shade(colour, 170));
        else
            s.Put(w / 2, k, Shade(colour, 170));
    }
    return s;
}

void FlipVertically(SpriteImage& s)
{
    for (int32_t y = 0; y < s.height / 2; ++y)
        for (int32_t x = 0; x < s.width; ++x) {
            const int32_t o = s.height - 1 - y;
            std::swap(s.At(x, y), s.At(x, o));
            if (!s.opaque.empty())
                std::swap(s.opaque[size_t(y) * s.width + x], s.opaque[size_t(o) * s.width + x]);
        }
}

// A player's flag: the cloth edged dark, so that blue reads on water and yellow on sand.
SpriteImage FlagCloth(int32_t w, int32_t h, uint16_t c, bool pole)
{
    SpriteImage s = NewSprite(w, h, true);
    const int32_t left = pole ? 1 : 0, clothH = pole ? h * 2 / 3 : h;
    if (pole)
        FillRect(s, 0, 0, 1, h, Rgb(60, 40, 20));
    FillRect(s, left, 0, w - left, clothH, Rgb(15, 10, 10));
    FillRect(s, left + 1, 1, w - left - 2, clothH - 2, c);
    FillRect(s, left + 1, 1, w - left - 2, 1, Shade(c, 150));
    return s;
}

// The doll's figure: a head, a body, arms and legs, all inside the 110 x 100 picture.
struct DollPart {
    int32_t x, y, w, h;
};
constexpr DollPart DollLimbs[] = {
    {40, 28, 30, 38}, {26, 30, 12, 32}, {72, 30, 12, 32}, {42, 66, 11, 30}, {57, 66, 11, 30}};
constexpr int32_t DollW = 110, DollH = 100, DollHeadX = 55, DollHeadY = 16, DollHeadR = 11;

}  // namespace

SpriteImage PaintBackgroundTile(int32_t n)
{
    static constexpr uint16_t bases[3] = {Rgb(70, 58, 46), Rgb(150, 120, 80), Rgb(180, 150, 60)};
    return StoneTile(bases[n], static_cast<uint32_t>(n + 1));
}

SpriteImage PaintBannerTile(int32_t player)
{
    SpriteImage s = Texture(16, 16, Shade(PlayerTint(player), 70), static_cast<uint32_t>(10 + player), 6);
    FillRect(s, 0, 0, 16, 1, Shade(PlayerTint(player), 130));
    return s;
}

SpriteImage PaintCheckMark(int32_t)
{
    SpriteImage s = NewSprite(10, 10, true);
    Line(s, 1, 5, 3, 8, Rgb(40, 230, 40), 2);
    Line(s, 3, 8, 8, 1, Rgb(40, 230, 40), 2);
    return s;
}

SpriteImage PaintFrameTopBottom(int32_t colourRun)
{
    return Border(16, 10, FrameTint(colourRun), true);
}
SpriteImage PaintFrameSide(int32_t colourRun)
{
    return Border(10, 16, FrameTint(colourRun), false);
}

SpriteImage PaintFrameCorner(int32_t colourRun)
{
    const uint16_t colour = FrameTint(colourRun);
    SpriteImage s = NewSprite(10, 10, false, 0, 0);
    FillRect(s, 0, 0, 10, 10, Shade(colour, 80));
    Bevel(s, 0, 0, 10, 10, Shade(colour, 150), Shade(colour, 40));
    FillCircle(s, 5, 5, 2, Shade(colour, 140));
    return s;
}

// A lit dialog's corner stands 2 pixels out of the frame and keeps to the frame's 10-pixel band: the
// dialogs place their buttons and labels right against the band, so a medallion any larger would sit
// on them. The picture is 30 x 30 like the place the frame gives it; only its outer corner is drawn:
// the band's bend, reaching to where the top and bottom borders begin (12 pixels in) and to where the
// side border ends above a bottom corner (18 pixels up), and a small medallion.
SpriteImage PaintLitCorner(int32_t corner)
{
    constexpr int32_t Size = 30, Out = 2, Band = 10, BorderStart = 12, SideBorderEnd = 18;
    SpriteImage s = NewSprite(Size, Size, true);
    const uint16_t bronze = Rgb(120, 86, 40), gold = Rgb(220, 180, 60);
    FillRect(s, Out, Out, Band, SideBorderEnd, bronze);
    FillRect(s, Out, Out, BorderStart, Band, bronze);
    Bevel(s, Out, Out, Band, SideBorderEnd, Shade(bronze, 150), Shade(bronze, 50));
    Bevel(s, Out, Out, BorderStart, Band, Shade(bronze, 150), Shade(bronze, 50));
    SpriteImage medallion = NewSprite(Size, Size, true);
    FillCircle(medallion, 6, 6, 6, Shade(gold, 70));
    FillCircle(medallion, 6, 6, 5, gold);
    FillCircle(medallion, 6, 6, 3, Rgb(150, 30, 30));
    medallion.Put(5, 5, Rgb(255, 200, 200));
    Outline(medallion, Rgb(40, 25, 10));
    Stamp(s, medallion, 0, 0);
    if (corner == 1 || corner == 3)
        Mirror(s);
    if (corner >= 2)
        FlipVertically(s);
    return s;
}

SpriteImage PaintButtonFace(int32_t n)
{
    switch (n) {
    case 0:
        return FrameSprite(18, 18, Rgb(110, 110, 110), Rgb(170, 170, 170), Rgb(60, 60, 60));
    case 1:
        return FrameSprite(18, 18, Rgb(110, 70, 30), Rgb(50, 30, 10), Rgb(170, 120, 60));
    default:
        return FrameSprite(18, 18, Rgb(150, 100, 45), Rgb(220, 170, 100), Rgb(70, 40, 15));
    }
}

SpriteImage PaintRewardFrame(int32_t)
{
    return FrameSprite(30, 30, Rgb(60, 45, 30), Rgb(240, 200, 90), Rgb(120, 80, 20));
}

SpriteImage PaintDoll(int32_t)
{
    SpriteImage doll = NewSprite(DollW, DollH, false, 0, 0, Rgb(50, 40, 35));
    FillCircle(doll, DollHeadX, DollHeadY, DollHeadR, Rgb(120, 100, 90));
    for (const DollPart& p : DollLimbs)
        FillRect(doll, p.x, p.y, p.w, p.h, &p == &DollLimbs[0] ? Rgb(120, 100, 90) : Rgb(110, 90, 80));
    return doll;
}

// The shapes that darken the doll lie over it at the same point: the figure's shaded right side...
SpriteImage PaintDollShade(int32_t)
{
    SpriteImage s = NewSprite(DollW, DollH, true);
    FillCircle(s, DollHeadX, DollHeadY, DollHeadR, 0);
    for (const DollPart& p : DollLimbs)
        FillRect(s, p.x, p.y, p.w, p.h, 0);
    for (int32_t y = 0; y < DollH; ++y)
        for (int32_t x = 0; x < DollW; ++x)
            if (x < DollHeadX + 3 || (x + y) % 2 == 0)
                s.Clear(x, y);
    return s;
}

// ... and, laid twice, a sunken rim round the picture, so that the doll stands in a recess.
SpriteImage PaintDollDeepShade(int32_t)
{
    constexpr int32_t Rim = 3;
    SpriteImage s = NewSprite(DollW, DollH, true);
    FillRect(s, 0, 0, DollW, Rim, 0);
    FillRect(s, 0, 0, Rim, DollH, 0);
    FillRect(s, 0, DollH - 1, DollW, 1, 0);
    FillRect(s, DollW - 1, 0, 1, DollH, 0);
    return s;
}

SpriteImage PaintMapFlag(int32_t player)
{
    SpriteImage map = FlagCloth(MapFlagWidth, MapFlagHeight, PlayerTint(player), true);
    // Placed from the cell's middle like the hero it flies over (the map adds its own offsets).
    map.anchorX = 0;
    map.anchorY = CellMiddleY;
    return map;
}

SpriteImage PaintMapFlagLeft(int32_t player)
{
    SpriteImage map = PaintMapFlag(player);
    Mirror(map);
    return map;
}

SpriteImage PaintFlag(int32_t player)
{
    return FlagCloth(12, 10, PlayerTint(player), false);
}

SpriteImage PaintPlayerBanner(int32_t player)
{
    const uint16_t tint = PlayerTint(player);
    SpriteImage notice = NewSprite(64, 40, false, 0, 0, Shade(tint, 40));
    Bevel(notice, 0, 0, 64, 40, Shade(tint, 130), 0);
    SpriteImage crest = NewSprite(28, 28, true);
    FillRect(crest, 1, 0, 26, 14, tint);
    FillTriangle(crest, 1, 14, 26, 14, 14, 27, tint);
    Outline(crest, Shade(tint, 40));
    Stamp(notice, crest, 18, 6);
    return notice;
}

SpriteImage PaintSpellFrame(int32_t)
{
    SpriteImage frame = NewSprite(60, 42, true);
    FillRect(frame, 0, 0, 60, 42, Rgb(200, 160, 60));
    for (int32_t y = 7; y < 35; ++y)
        for (int32_t x = 15; x < 45; ++x)
            frame.Clear(x, y);
    Bevel(frame, 0, 0, 60, 42, Rgb(250, 220, 120), Rgb(110, 80, 20));
    return frame;
}

// A guild shelf with no spell on it, or a guild level not built: the spell frame's shape in cold, unlit
// stone around a dark, bare niche, so that an empty place reads as empty beside the gilded frames of the
// spells on offer.
SpriteImage PaintNoSpell(int32_t)
{
    // As large as the guild's button, so that a row of empty places stands apart like the spells' frames.
    SpriteImage slot = NewSprite(60, 36, true);
    const uint16_t stone = Rgb(95, 90, 85);
    FillRect(slot, 0, 0, 60, 36, stone);
    Bevel(slot, 0, 0, 60, 36, Shade(stone, 125), Shade(stone, 55));
    FillRect(slot, 15, 4, 30, 28, Rgb(22, 20, 24));
    Bevel(slot, 15, 4, 30, 28, Shade(stone, 45), Shade(stone, 115));
    // A crack across the bare back wall.
    Line(slot, 20, 9, 27, 17, Rgb(50, 46, 50));
    Line(slot, 27, 17, 25, 27, Rgb(50, 46, 50));
    return slot;
}

// The ultimate artifact found by digging: the crown on a dark cushion.
SpriteImage PaintUltimateArtifact(int32_t)
{
    SpriteImage crown = NewSprite(40, 40, false, 0, 0, Rgb(40, 25, 35));
    Bevel(crown, 0, 0, 40, 40, Rgb(250, 220, 120), Rgb(110, 80, 20));
    FillEllipse(crown, 20, 32, 15, 5, Rgb(150, 30, 50));
    PaintFigureGlyph(crown, Glyph::Crown, 6, 4, 28, 28, Rgb(250, 205, 50));
    for (int32_t k = 0; k < 3; ++k)
        FillCircle(crown, 12 + 8 * k, 25, 1, k == 1 ? Rgb(60, 200, 90) : Rgb(220, 40, 60));
    return crown;
}
