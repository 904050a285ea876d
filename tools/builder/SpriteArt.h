#pragma once
// Procedural pictures for the sample game.gfx: small painting helpers over SpriteImage and the painters
// of each family of sprites. Everything is deterministic: the only randomness is a seeded generator.

#include "game/media/SpriteBankWriter.h"

#include <cstdint>
#include <functional>
#include <string>

constexpr uint16_t Rgb(int r, int g, int b)
{
    auto c = [](int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); };
    return static_cast<uint16_t>((c(r) >> 3) << 11 | (c(g) >> 2) << 5 | (c(b) >> 3));
}

// A colour scaled toward black (percent < 100) or toward white (percent > 100).
uint16_t Shade(uint16_t colour, int percent);
uint16_t Mix(uint16_t a, uint16_t b, int percentOfB);

// The player colours by id (0-5) and the neutral colour for -1.
uint16_t PlayerTint(int32_t player);

// A small deterministic generator for textures.
class ArtRandom {
public:
    explicit ArtRandom(uint32_t seed) : m_state(seed * 2654435761u + 12345u) { }
    uint32_t Next()
    {
        m_state = m_state * 1103515245u + 12345u;
        return (m_state >> 8) & 0xFFFFFF;
    }
    int32_t Range(int32_t n) { return n > 0 ? static_cast<int32_t>(Next() % static_cast<uint32_t>(n)) : 0; }

private:
    uint32_t m_state;
};

// A picture to paint into: raw pictures start opaque, run-length ones transparent.
SpriteImage NewSprite(int32_t w, int32_t h, bool rle, int32_t anchorX = 0, int32_t anchorY = 0, uint16_t fill = 0);

void FillRect(SpriteImage& s, int32_t x, int32_t y, int32_t w, int32_t h, uint16_t c);
void FrameRect(SpriteImage& s, int32_t x, int32_t y, int32_t w, int32_t h, uint16_t c);
void Bevel(SpriteImage& s, int32_t x, int32_t y, int32_t w, int32_t h, uint16_t light, uint16_t dark);
void Line(SpriteImage& s, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t c, int32_t thickness = 1);
void FillEllipse(SpriteImage& s, int32_t cx, int32_t cy, int32_t rx, int32_t ry, uint16_t c);
void FillCircle(SpriteImage& s, int32_t cx, int32_t cy, int32_t r, uint16_t c);
void FillTriangle(SpriteImage& s, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t c);
// Adds a noise of +-amount percent to every opaque pixel.
void Speckle(SpriteImage& s, ArtRandom& random, int32_t amount);
// A one-pixel dark outline around the opaque shape of a run-length picture.
void Outline(SpriteImage& s, uint16_t c);
// Keeps only the outline of the shape: the opaque pixels with a transparent neighbour, recoloured.
void KeepOutline(SpriteImage& s, uint16_t c);
// Mirrors the picture left to right.
void Mirror(SpriteImage& s);
// Copies the opaque pixels of a picture onto another with its top-left at (x, y).
void Stamp(SpriteImage& onto, const SpriteImage& picture, int32_t x, int32_t y);
// Mixes every opaque pixel toward a colour by percent.
void Tint(SpriteImage& s, uint16_t colour, int32_t percent);
// The smallest box holding every opaque pixel; right < left when there is none.
struct PixelBox {
    int32_t left, top, right, bottom;
    bool Empty() const { return right < left; }
    int32_t Width() const { return right - left + 1; }
    int32_t Height() const { return bottom - top + 1; }
};
PixelBox OpaqueBox(const SpriteImage& s);
// The picture shrunk (or grown) by percent about its bottom centre, in a canvas of the same size.
SpriteImage ScaledAboutBase(const SpriteImage& s, int32_t percent);
// The run-length picture cut down to the box of its opaque pixels, with room rows left empty above it;
// the anchor moves with the cut, so the picture is drawn where it stood.
SpriteImage TrimmedToFigure(const SpriteImage& s, int32_t roomAbove);
// The picture fitted into a w x h canvas: its opaque box scaled down to fit, centred.
SpriteImage FittedInto(const SpriteImage& s, int32_t w, int32_t h, bool rle);
// Text in a DejaVu face rasterised monochrome, centred on (cx, cy); the pixel size picks the face size.
void Label(SpriteImage& s, const std::string& text, int32_t cx, int32_t cy, uint16_t c, uint32_t pixelSize = 9,
           bool bold = true);
// A rounded badge with a bevel and a centred label: the common look of interface icons.
SpriteImage IconBadge(int32_t w, int32_t h, uint16_t colour, const std::string& text, uint32_t pixelSize = 9);

// Where a map cell lies from its anchor point: its 40 x 20 diamond fills the box right of and below the
// anchor, the box the map's tap rule gives the cell, so a tap anywhere on a drawn cell selects it. The
// middle of the diamond is where things stand; every picture drawn at a cell's anchor is placed from it.
constexpr int32_t CellMiddleX = 20;
constexpr int32_t CellMiddleY = 10;

// The map's flag over a hero, castle or mine: its size (the pole is one edge column, full height) and the
// colour of the banner pole a hero carries it on.
constexpr int32_t MapFlagWidth = 9;
constexpr int32_t MapFlagHeight = 12;
constexpr uint16_t HeroBannerPole = Rgb(95, 65, 30);

// The diamond of a map cell in a 40 x 20 picture: true inside.
bool InDiamond(int32_t x, int32_t y);
// The weight (0-256) of a cell corner set (bit 1 top, 2 right, 4 bottom, 8 left) at a pixel of the
// diamond, by bilinear interpolation over the cell.
int32_t CornerWeight(int32_t mask, int32_t x, int32_t y);

// The colour a resource is known by, and its pictogram (coins, ore, logs, a flask, a gem, crystals,
// sulfur) painted into a box.
uint16_t ResourceColour(int32_t resource);
void PaintResource(SpriteImage& s, int32_t resource, int32_t x, int32_t y, int32_t w, int32_t h);

// Figures that icons are made of, painted into a box in a colour (some keep colours of their own).
enum class Glyph {
    Flame,
    Drop,
    Swirl,
    Rock,
    Skull,
    Book,
    Clover,
    Shield,
    Sword,
    Boot,
    Eye,
    Star,
    Heart,
    Bow,
    Banner,
    Orb,
    Arrow,
    Bolt,
    Snowflake,
    Cross,
    Ring,
    Burst,
    Hourglass,
    Hand,
    Key,
    Crown,
    Shovel,
    Gear,
    Puzzle,
    Tower,
    Helmet,
    Amulet,
    Armour,
    Cloak,
    Belt,
    Staff,
    Coins,
    Gem,
};
void PaintFigureGlyph(SpriteImage& s, Glyph glyph, int32_t x, int32_t y, int32_t w, int32_t h, uint16_t colour);
// An icon's figure in a box, outlined dark, with its corner figure (if any) at the bottom right.
struct IconGlyph;
void PaintIconGlyph(SpriteImage& s, const IconGlyph& icon, int32_t x, int32_t y, int32_t w, int32_t h, uint16_t colour);

// A creature's figure facing right in its battle canvas (40 x 44, two-cell creatures 64 x 44), standing
// or striking.
SpriteImage CreatureFigure(int32_t creature, bool attacking);

// Families of sprites. Each sets the pictures of its index range into the writer; every one of them is
// called by BuildSampleSpriteBank.
void PaintInterfaceSprites(SpriteBankWriter& bank);
void PaintMapSprites(SpriteBankWriter& bank);
void PaintBattleSprites(SpriteBankWriter& bank);
void PaintMapObjectSprites(SpriteBankWriter& bank);
void PaintSiteSprites(SpriteBankWriter& bank);
void PaintHeroPortraits(SpriteBankWriter& bank);
