// Pictures that objects.dat refers to: castles, decorations, roads and rivers, hero portraits, artifacts
// and battlefield obstacles (indexes in SpriteManifest.h); the constructions are in SpriteArtSites.cpp.
#include "tools/builder/IconGlyphs.h"
#include "tools/builder/ObjectsContent.h"
#include "tools/builder/RaceLooks.h"
#include "tools/builder/SpriteArt.h"
#include "tools/builder/SpriteManifest.h"

#include <algorithm>
#include <string>

namespace {

namespace M = SpriteManifest;
namespace C = ObjectsContent;

SpriteImage MapCastle(int32_t race, int32_t size)
{
    const int32_t w = 70 + 15 * size, h = 50 + 10 * size;
    SpriteImage s = NewSprite(w, h, true, CellMiddleX - w / 2, CellMiddleY + 10 - h);
    const RaceLook& look = RaceLooks[size_t(race)];
    const int32_t wallTop = h / 3, towerTop = h / 6 + 4;
    FillRect(s, 6, wallTop, w - 12, h - wallTop - 2, look.wall);
    for (int32_t x = 8; x < w - 8; x += 5)  // battlements
        FillRect(s, x, wallTop - 2, 3, 2, look.wall);
    for (int32_t t = 0; t <= size + 1; ++t) {
        const int32_t x = 4 + t * (w - 16) / (size + 1);
        FillRect(s, x, towerTop, 9, h - towerTop - 2, Shade(look.wall, 88));
        FillRect(s, x + 3, towerTop + 6, 3, 4, Rgb(40, 30, 25));
        PaintTowerTop(s, look, x, towerTop, 9, towerTop - 1);
    }
    // The keep behind the gate, taller in larger castles.
    const int32_t keepTop = std::max(6, h / 6 - 2 * size + 4);
    FillRect(s, w / 2 - 8, keepTop, 16, h - keepTop - 2, Shade(look.wall, 95));
    PaintTowerTop(s, look, w / 2 - 8, keepTop, 16, keepTop - 1);
    FillRect(s, w / 2 - 6, h - 16, 12, 14, Rgb(40, 25, 15));
    FillEllipse(s, w / 2, h - 16, 6, 3, Rgb(40, 25, 15));
    ArtRandom random(static_cast<uint32_t>(900 + race * 3 + size));
    Speckle(s, random, 4);
    Outline(s, Rgb(20, 15, 10));
    return s;
}

SpriteImage Tree(uint32_t seed, bool pine)
{
    SpriteImage s = NewSprite(30, 38, true, CellMiddleX - 15, CellMiddleY - 32);
    FillRect(s, 13, 26, 4, 10, Rgb(100, 65, 30));
    if (pine) {
        for (int32_t k = 0; k < 3; ++k)
            FillTriangle(s, 3 + 2 * k, 28 - 8 * k, 26 - 2 * k, 28 - 8 * k, 15, 10 - 8 * k < 0 ? 0 : 12 - 8 * k,
                         Rgb(30, 100 + 10 * k, 50));
    } else {
        FillCircle(s, 15, 15, 11, Rgb(40, 130, 40));
        FillCircle(s, 10, 12, 5, Rgb(70, 160, 60));
    }
    ArtRandom random(seed);
    Speckle(s, random, 10);
    Outline(s, Rgb(15, 35, 15));
    return s;
}

SpriteImage Rock(uint32_t seed, int32_t w, int32_t h, uint16_t colour)
{
    SpriteImage s = NewSprite(w, h, true, CellMiddleX - w / 2, CellMiddleY + 10 - h);
    FillEllipse(s, w / 2, h / 2 + 2, w / 2 - 1, h / 2 - 2, colour);
    FillEllipse(s, w / 3, h / 3 + 2, w / 5, h / 5, Shade(colour, 140));
    ArtRandom random(seed);
    Speckle(s, random, 8);
    Outline(s, Shade(colour, 30));
    return s;
}

SpriteImage Mountain(uint32_t seed)
{
    SpriteImage s = NewSprite(80, 50, true, CellMiddleX - 40, CellMiddleY - 40);
    FillTriangle(s, 0, 49, 79, 49, 40, 0, Rgb(120, 110, 100));
    FillTriangle(s, 30, 15, 50, 15, 40, 0, Rgb(240, 240, 245));
    ArtRandom random(seed);
    Speckle(s, random, 8);
    Outline(s, Rgb(40, 35, 30));
    return s;
}

SpriteImage Flat(int32_t w, int32_t h, uint16_t colour)
{
    SpriteImage s = NewSprite(w, h, true, CellMiddleX - w / 2, CellMiddleY - h / 2);
    FillEllipse(s, w / 2, h / 2, w / 2 - 1, h / 2 - 1, colour);
    FillEllipse(s, w / 2 - w / 6, h / 2 - 1, w / 6, h / 6, Shade(colour, 140));
    return s;
}

// A road or river piece over a cell: bands from the middle toward each joined neighbour.
SpriteImage PathPiece(int32_t mask, bool river)
{
    SpriteImage s = NewSprite(40, 20, true, CellMiddleX - 20, CellMiddleY - 10);
    const uint16_t c = river ? Rgb(60, 110, 220) : Rgb(170, 140, 90);
    const int32_t thick = river ? 4 : 3;
    static constexpr int32_t ends[4][2] = {{30, 5}, {30, 15}, {10, 15}, {10, 5}};
    FillEllipse(s, 20, 10, thick, thick / 2 + 1, c);
    for (int32_t b = 0; b < 4; ++b)
        if (mask & (1 << b))
            Line(s, 20, 10, ends[b][0], ends[b][1], c, thick);
    return s;
}

// The kind the map renderer reads to pick a shadow for a picture on the map: 0 none (flat things: lakes,
// dunes, roads and rivers), 1 the slanted shadow of standing things.
constexpr uint8_t StandingKind = 1;

SpriteImage Standing(SpriteImage s)
{
    s.kind = StandingKind;
    return s;
}

// An artifact: its figure in the metal of its level (copper, iron, gold, enchanted violet), outlined dark,
// on no tile. The same picture lies on the map where a hero finds it, its foot on the cell's middle row,
// clear of the path's cost label that starts right of and below the middle; and it sits in the
// inventory's cells and the artifact dialogs, which centre it and frame it themselves. So it carries no
// mark of its own (a glint would read as a "+" beside the figure in the hero's cells). The pictures past the sample
// artifacts are plain gems.
SpriteImage ArtifactPicture(int32_t a)
{
    static constexpr uint16_t levelMetals[5] = {Rgb(170, 110, 60), Rgb(170, 110, 60), Rgb(185, 190, 200),
                                                Rgb(240, 200, 60), Rgb(190, 130, 255)};
    const bool sample = a < static_cast<int32_t>(ArtifactGlyphs.size());
    const uint16_t metal = sample ? levelMetals[std::clamp<int32_t>(C::Artifacts[size_t(a)].level, 0, 4)]
                                  : Rgb(120 + (a * 37) % 120, 80 + (a * 53) % 150, 60 + (a * 29) % 180);
    SpriteImage s = NewSprite(22, 22, true, CellMiddleX - 11, CellMiddleY + 2 - 22);
    s.kind = StandingKind;
    if (sample) {
        const IconGlyph& glyph = ArtifactGlyphs[size_t(a)];
        PaintIconGlyph(s, glyph, 3, 3, 16, 16, glyph.colour ? glyph.colour : metal);
        // Figures of fixed colours (a sword's blade and hilt) take on a little of the metal too, so that
        // the levels of a kind differ.
        Tint(s, metal, 20);
    } else {
        SpriteImage gem = NewSprite(22, 22, true);
        PaintFigureGlyph(gem, Glyph::Gem, 4, 4, 14, 14, metal);
        Outline(gem, Rgb(15, 10, 10));
        Stamp(s, gem, 0, 0);
    }
    return s;
}

}  // namespace

void PaintMapObjectSprites(SpriteBankWriter& bank)
{
    for (int32_t size = 1; size <= 3; ++size)
        for (int32_t race = 0; race < 7; ++race)
            bank.Set(M::MapCastle + race + 7 * (size - 1), Standing(MapCastle(race, size)));
    for (int32_t k = 0; k < 6; ++k)
        bank.Set(M::Tree + k, Standing(Tree(1000 + k, false)));
    for (int32_t k = 0; k < 4; ++k)
        bank.Set(M::PineTree + k, Standing(Tree(1100 + k, true)));
    for (int32_t k = 0; k < 4; ++k)
        bank.Set(M::Rock + k, Standing(Rock(1200 + k, 24 + 4 * k, 16 + 2 * k, Rgb(130, 125, 120))));
    for (int32_t k = 0; k < 4; ++k)
        bank.Set(M::Mountain + k, Standing(Mountain(1300 + k)));
    bank.Set(M::Lake, Flat(60, 24, Rgb(40, 90, 200)));
    bank.Set(M::Lake + 1, Flat(40, 18, Rgb(40, 90, 200)));
    bank.Set(M::Dune, Flat(50, 18, Rgb(235, 190, 110)));
    bank.Set(M::Dune + 1, Flat(36, 14, Rgb(235, 190, 110)));
    bank.Set(M::LavaCrack, Flat(40, 14, Rgb(250, 120, 20)));
    bank.Set(M::SnowDrift, Flat(44, 16, Rgb(250, 250, 255)));
    for (int32_t m = 0; m < 16; ++m) {
        bank.Set(M::Road + m, PathPiece(m, false));
        bank.Set(M::River + m, PathPiece(m, true));
    }
    for (int32_t a = 0; a < static_cast<int32_t>(M::ArtifactCount); ++a)
        bank.Set(M::Artifact + a, ArtifactPicture(a));
    for (int32_t o = 0; o < static_cast<int32_t>(M::ObstacleCount); ++o) {
        SpriteImage s =
            o % 3 == 0 ? Tree(2000 + o, o % 2 == 0) : Rock(2100 + o, 30 + o % 3 * 5, 22, Rgb(120, 110, 100));
        s.anchorX = 0;
        s.anchorY = static_cast<int16_t>(10 - s.height);
        bank.Set(M::Obstacle + o, s);
    }
}
