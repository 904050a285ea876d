// Constructions and items on the adventure map, each with a shape of its own: the seven mines, the two
// lookouts, a picture per visitable kind, and the items a hero picks up (campfire, chest, lamp, mana
// crystal, scroll, and the border guards of the eight key colours).
#include "tools/builder/SpriteArt.h"
#include "tools/builder/SpriteManifest.h"

#include "game/media/MapSprite.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace {

namespace M = SpriteManifest;

constexpr uint16_t Ink = Rgb(20, 15, 10);
constexpr uint16_t Timber = Rgb(110, 70, 35);
constexpr uint16_t Stone = Rgb(150, 145, 135);

// The kind the map renderer reads to give a picture the slanted shadow of standing things.
constexpr uint8_t StandingKind = 1;

// A picture standing on a cell: its bottom centre a little below the cell's middle.
SpriteImage OnCell(int32_t w, int32_t h)
{
    SpriteImage s = NewSprite(w, h, true, CellMiddleX - w / 2, CellMiddleY + 10 - h);
    s.kind = StandingKind;
    return s;
}

void Finish(SpriteImage& s, uint32_t seed)
{
    ArtRandom random(seed);
    Speckle(s, random, 5);
    Outline(s, Ink);
}

void Roof(SpriteImage& s, int32_t x, int32_t y, int32_t w, int32_t h, uint16_t c)
{
    FillTriangle(s, x, y + h, x + w - 1, y + h, x + w / 2, y, c);
    Line(s, x + w / 2, y, x + w - 1, y + h, Shade(c, 70));
}

void House(SpriteImage& s, int32_t x, int32_t y, int32_t w, int32_t h, uint16_t wall, uint16_t roof)
{
    const int32_t roofH = h * 2 / 5;
    FillRect(s, x + 1, y + roofH, w - 2, h - roofH, wall);
    Roof(s, x - 1, y, w + 2, roofH, roof);
    FillRect(s, x + w / 2 - 2, y + h - 6, 4, 6, Rgb(50, 30, 15));
}

// A rocky hill with a timbered tunnel mouth at its bottom centre: the shape every pit mine shares.
void MineHill(SpriteImage& s, uint16_t rock)
{
    const int32_t w = s.width, h = s.height;
    FillTriangle(s, 0, h - 1, w - 1, h - 1, w / 2 - 6, 2, rock);
    FillTriangle(s, w / 3, h - 1, w - 1, h - 1, w * 3 / 4, 10, Shade(rock, 85));
    FillEllipse(s, w / 2, h - 6, w / 2 - 2, 6, Shade(rock, 95));
    const int32_t cx = w / 2, top = h - 17;
    FillRect(s, cx - 6, top, 12, 16, Rgb(25, 18, 12));
    FillRect(s, cx - 8, top - 2, 16, 3, Timber);
    FillRect(s, cx - 8, top, 3, 16, Timber);
    FillRect(s, cx + 5, top, 3, 16, Timber);
}

// A small cart of the resource in front of the mouth.
void OreCart(SpriteImage& s, int32_t x, int32_t y, int32_t resource)
{
    PaintResource(s, resource, x + 1, y - 6, 12, 10);
    FillRect(s, x, y, 14, 5, Rgb(90, 60, 30));
    FillCircle(s, x + 3, y + 6, 2, Rgb(40, 40, 40));
    FillCircle(s, x + 11, y + 6, 2, Rgb(40, 40, 40));
}

SpriteImage Mine(int32_t resource)
{
    SpriteImage s = OnCell(60, 40);
    switch (resource) {
    case 2: {  // the sawmill: a timber house with a saw wheel and stacked logs
        House(s, 8, 4, 30, 34, Rgb(160, 110, 60), Rgb(120, 60, 30));
        FillCircle(s, 44, 22, 9, Rgb(200, 200, 210));
        for (int32_t k = 0; k < 8; ++k)
            s.Put(44 + (k % 4 - 2) * 5 / 2, 13 + (k / 4) * 18, Rgb(120, 120, 130));
        FillCircle(s, 44, 22, 2, Rgb(80, 80, 90));
        PaintResource(s, 2, 40, 28, 18, 12);
        break;
    }
    case 3: {  // mercury: a stone laboratory with a still and its tall chimney
        FillRect(s, 36, 2, 6, 24, Rgb(120, 70, 50));
        FillCircle(s, 39, 1, 3, Rgb(200, 200, 210));
        House(s, 10, 8, 34, 30, Stone, Rgb(70, 90, 130));
        PaintResource(s, 3, 44, 20, 14, 18);
        break;
    }
    case 4: {  // gems: a cave in coloured rock with gems bursting out of it
        MineHill(s, Rgb(120, 100, 110));
        PaintResource(s, 4, 8, 18, 12, 12);
        PaintResource(s, 4, 40, 14, 10, 10);
        PaintFigureGlyph(s, Glyph::Star, 22, 4, 8, 8, Rgb(120, 230, 120));
        break;
    }
    case 5: {  // crystal: a cluster of tall crystals on a rock
        FillEllipse(s, 30, 34, 28, 6, Rgb(110, 110, 130));
        PaintResource(s, 5, 6, 2, 30, 34);
        PaintResource(s, 5, 30, 12, 24, 26);
        break;
    }
    case 6: {  // sulfur: a yellow pit with fumes rising out of it
        FillEllipse(s, 30, 30, 28, 9, Rgb(150, 150, 60));
        FillEllipse(s, 30, 30, 18, 5, Rgb(60, 55, 20));
        PaintResource(s, 6, 36, 20, 20, 18);
        for (int32_t k = 0; k < 3; ++k)
            FillCircle(s, 24 + 4 * k, 18 - 6 * k, 3 + k, Rgb(210, 210, 180));
        break;
    }
    default:  // gold and ore: a pit mine with a cart of its ore
        MineHill(s, resource == 0 ? Rgb(150, 120, 80) : Rgb(120, 120, 125));
        OreCart(s, 40, 28, resource);
        if (resource == 0)
            for (int32_t k = 0; k < 4; ++k)
                FillCircle(s, 14 + 7 * k % 20, 14 + 5 * k % 12, 1, ResourceColour(0));
        break;
    }
    Finish(s, 400 + resource);
    return s;
}

SpriteImage Lookout(bool lighthouse)
{
    SpriteImage s = OnCell(30, 50);
    if (lighthouse) {
        FillTriangle(s, 6, 49, 23, 49, 15, 10, Rgb(240, 240, 240));
        for (int32_t y = 20; y < 49; y += 10)
            FillRect(s, 6, y, 18, 4, Rgb(200, 40, 40));
        for (int32_t y = 0; y < 50; ++y)  // keep the taper
            for (int32_t x = 0; x < 30; ++x)
                if (s.IsOpaque(x, y) && y > 10 && std::abs(x - 15) > (y - 10) * 9 / 39 + 3)
                    s.Clear(x, y);
        FillRect(s, 10, 5, 10, 7, Rgb(255, 230, 90));
        Roof(s, 9, 0, 12, 6, Rgb(60, 60, 70));
    } else {
        FillRect(s, 8, 14, 14, 36, Stone);
        FillRect(s, 5, 10, 20, 5, Timber);
        for (int32_t x = 5; x < 25; x += 4)
            FillRect(s, x, 6, 2, 4, Timber);
        Roof(s, 4, 0, 22, 7, Rgb(130, 50, 30));
        FillRect(s, 13, 24, 4, 6, Rgb(40, 30, 20));
        FillRect(s, 12, 42, 6, 8, Rgb(60, 40, 20));
    }
    Finish(s, lighthouse ? 451 : 450);
    return s;
}

void Pillar(SpriteImage& s, int32_t x, int32_t top, int32_t bottom, uint16_t c)
{
    FillRect(s, x, top, 4, bottom - top, c);
    FillRect(s, x - 1, top, 6, 2, Shade(c, 120));
    FillRect(s, x - 1, bottom - 2, 6, 2, Shade(c, 80));
}

// A signpost.
void PaintSignpost(SpriteImage& s, bool /*gateExit*/)
{
    FillRect(s, 19, 10, 3, 30, Timber);
    FillRect(s, 8, 10, 24, 7, Rgb(200, 160, 100));
    FillTriangle(s, 32, 10, 32, 16, 36, 13, Rgb(200, 160, 100));
    FillRect(s, 6, 20, 20, 6, Rgb(190, 150, 90));
    FillTriangle(s, 6, 20, 6, 25, 2, 22, Rgb(190, 150, 90));
}

// Stables: a long barn with a horseshoe over the door.
void PaintStables(SpriteImage& s, bool /*gateExit*/)
{
    House(s, 2, 8, 36, 30, Rgb(170, 60, 40), Rgb(110, 90, 60));
    for (int32_t y = 0; y < 7; ++y)
        for (int32_t x = -4; x <= 4; ++x)
            if (x * x * 4 + (y - 4) * (y - 4) * 9 <= 100 && x * x * 4 + (y - 4) * (y - 4) * 9 >= 40 && y >= 1)
                s.Put(20 + x, 18 + (6 - y), Rgb(200, 200, 210));
}

// A gazebo: a dome on pillars.
void PaintGazebo(SpriteImage& s, bool /*gateExit*/)
{
    FillEllipse(s, 20, 37, 16, 3, Stone);
    for (int32_t x : {6, 18, 30})
        Pillar(s, x, 18, 37, Rgb(235, 235, 225));
    FillEllipse(s, 20, 16, 17, 9, Rgb(90, 160, 110));
    FillRect(s, 3, 16, 34, 3, Rgb(235, 235, 225));
    FillRect(s, 19, 3, 2, 5, Rgb(250, 210, 60));
}

// A magic well: a stone ring glowing blue.
void PaintMagicWell(SpriteImage& s, bool /*gateExit*/)
{
    FillEllipse(s, 20, 32, 15, 6, Stone);
    FillEllipse(s, 20, 31, 11, 4, Rgb(60, 140, 250));
    FillRect(s, 6, 10, 3, 22, Timber);
    FillRect(s, 31, 10, 3, 22, Timber);
    Roof(s, 3, 2, 34, 10, Rgb(120, 60, 30));
    for (int32_t k = 0; k < 4; ++k)
        s.Put(14 + 4 * k, 24 - (k % 2) * 4, Rgb(180, 230, 255));
}

// A fountain: a basin with a jet of water.
void PaintFountain(SpriteImage& s, bool /*gateExit*/)
{
    FillEllipse(s, 20, 33, 17, 6, Stone);
    FillEllipse(s, 20, 32, 13, 4, Rgb(70, 130, 230));
    FillRect(s, 18, 14, 4, 18, Stone);
    for (int32_t k = -1; k <= 1; k += 2)
        Line(s, 20, 10, 20 + 10 * k, 28, Rgb(150, 200, 255), 1);
    FillCircle(s, 20, 10, 3, Rgb(170, 220, 255));
}

// A training ground: an arch under crossed swords.
void PaintTrainingGround(SpriteImage& s, bool /*gateExit*/)
{
    FillRect(s, 4, 14, 8, 26, Stone);
    FillRect(s, 28, 14, 8, 26, Stone);
    FillRect(s, 4, 10, 32, 6, Shade(Stone, 115));
    PaintFigureGlyph(s, Glyph::Sword, 10, 0, 12, 12, 0);
    Mirror(s);
    PaintFigureGlyph(s, Glyph::Sword, 10, 0, 12, 12, 0);
    FillRect(s, 14, 20, 12, 4, Rgb(180, 40, 40));
}

// An obelisk with a glowing sign.
void PaintObelisk(SpriteImage& s, bool /*gateExit*/)
{
    FillTriangle(s, 14, 39, 26, 39, 20, 0, Rgb(100, 95, 110));
    FillTriangle(s, 20, 0, 26, 39, 22, 39, Rgb(70, 65, 80));
    FillEllipse(s, 20, 38, 12, 2, Rgb(80, 75, 70));
    PaintFigureGlyph(s, Glyph::Eye, 16, 18, 8, 6, Rgb(250, 200, 50));
}

// Ruins: broken columns and fallen stones.
void PaintRuins(SpriteImage& s, bool /*gateExit*/)
{
    Pillar(s, 6, 12, 38, Rgb(200, 195, 180));
    Pillar(s, 18, 22, 38, Rgb(190, 185, 170));
    Pillar(s, 30, 6, 38, Rgb(200, 195, 180));
    FillRect(s, 4, 10, 12, 3, Rgb(190, 185, 170));
    FillEllipse(s, 24, 37, 5, 2, Rgb(170, 165, 150));
}

// A dwelling: round huts with a banner.
void PaintDwelling(SpriteImage& s, bool /*gateExit*/)
{
    FillEllipse(s, 12, 30, 10, 9, Rgb(170, 130, 70));
    FillTriangle(s, 1, 27, 23, 27, 12, 12, Rgb(200, 170, 80));
    FillEllipse(s, 28, 31, 10, 8, Rgb(160, 120, 60));
    FillTriangle(s, 17, 29, 39, 29, 28, 14, Rgb(190, 160, 70));
    FillRect(s, 10, 33, 4, 6, Rgb(50, 30, 15));
    FillRect(s, 26, 34, 4, 5, Rgb(50, 30, 15));
    PaintFigureGlyph(s, Glyph::Banner, 14, 0, 10, 14, Rgb(200, 40, 40));
}

// A witch hut: a crooked hut on stilts with green smoke.
void PaintWitchHut(SpriteImage& s, bool /*gateExit*/)
{
    Line(s, 10, 28, 8, 39, Timber, 2);
    Line(s, 30, 28, 32, 39, Timber, 2);
    FillRect(s, 8, 16, 24, 13, Rgb(110, 90, 60));
    FillTriangle(s, 4, 17, 36, 17, 16, 0, Rgb(80, 70, 40));
    FillRect(s, 17, 20, 5, 5, Rgb(120, 230, 80));
    for (int32_t k = 0; k < 3; ++k)
        FillCircle(s, 28 + 2 * k, 8 - 3 * k, 2 + k / 2, Rgb(120, 220, 90));
}

// A shrine: a small temple with a glowing star.
void PaintShrine(SpriteImage& s, bool /*gateExit*/)
{
    FillRect(s, 4, 34, 32, 5, Rgb(220, 215, 200));
    for (int32_t x : {7, 17, 27})
        Pillar(s, x, 16, 34, Rgb(240, 235, 225));
    Roof(s, 3, 6, 34, 11, Rgb(200, 195, 180));
    PaintFigureGlyph(s, Glyph::Star, 15, 22, 10, 10, Rgb(120, 200, 255));
}

// A treasury: a cave mouth with gold heaped before it.
void PaintTreasury(SpriteImage& s, bool /*gateExit*/)
{
    FillEllipse(s, 20, 24, 19, 16, Rgb(110, 95, 80));
    FillEllipse(s, 20, 30, 10, 9, Rgb(25, 20, 15));
    PaintResource(s, 0, 8, 28, 14, 10);
    PaintResource(s, 4, 24, 28, 10, 10);
}

// A travel gate: a stone ring around a swirl.
void PaintTravelGate(SpriteImage& s, bool gateExit)
{
    const uint16_t swirl = gateExit ? Rgb(250, 150, 40) : Rgb(170, 80, 250);
    FillEllipse(s, 20, 20, 16, 18, Stone);
    FillEllipse(s, 20, 20, 11, 13, swirl);
    for (int32_t k = 0; k < 3; ++k)
        FillEllipse(s, 20, 20, 9 - 3 * k, 11 - 4 * k, k % 2 ? swirl : Shade(swirl, 140));
    FillRect(s, 6, 36, 28, 4, Shade(Stone, 80));
    if (gateExit)
        FillTriangle(s, 16, 16, 16, 24, 23, 20, 0xFFFF);  // an arrow out
}

// The colours of the eight keys, as their guards and tents wear them.
constexpr std::array<uint16_t, 8> KeyColours = {Rgb(230, 40, 40),   Rgb(40, 200, 40),  Rgb(40, 80, 230),
                                                Rgb(40, 210, 230),  Rgb(200, 40, 220), Rgb(240, 220, 40),
                                                Rgb(245, 245, 245), Rgb(45, 45, 50)};

// The keymaster's tent of one key: a pale tent striped in the key's colour, its pennant and the key over
// it in that colour too, so that the tent of each key reads as its own.
void PaintKeymasterTentOf(SpriteImage& s, int32_t colour)
{
    const uint16_t c = KeyColours[static_cast<size_t>(colour)];
    const uint16_t canvas = colour == 6 ? Rgb(200, 190, 160) : Rgb(240, 230, 200);
    FillTriangle(s, 2, 39, 38, 39, 20, 8, canvas);
    for (int32_t k = 0; k < 4; ++k)
        Line(s, 20, 8, 4 + 10 * k, 39, c, 2);
    FillTriangle(s, 15, 39, 25, 39, 20, 26, Rgb(60, 40, 20));
    FillRect(s, 20, 1, 1, 8, Timber);
    FillRect(s, 21, 1, 8, 5, c);
    PaintFigureGlyph(s, Glyph::Key, 4, 1, 14, 9, c);
}

// The keymaster's tent as a kind: the red key's.
void PaintKeymasterTent(SpriteImage& s, bool /*gateExit*/)
{
    PaintKeymasterTentOf(s, 0);
}

// The elder tree: a huge old tree with a golden glow.
void PaintElderTree(SpriteImage& s, bool /*gateExit*/)
{
    FillRect(s, 16, 22, 8, 18, Rgb(100, 65, 30));
    FillCircle(s, 20, 14, 14, Rgb(40, 110, 40));
    FillCircle(s, 11, 18, 8, Rgb(50, 130, 50));
    FillCircle(s, 29, 17, 8, Rgb(50, 125, 45));
    for (int32_t k = 0; k < 5; ++k)
        FillCircle(s, 10 + 5 * k, 10 + (k % 2) * 8, 1, Rgb(255, 220, 60));
}

// A windmill.
void PaintWindmill(SpriteImage& s, bool /*gateExit*/)
{
    FillTriangle(s, 10, 39, 30, 39, 20, 12, Rgb(220, 210, 190));
    FillRect(s, 17, 32, 6, 7, Rgb(80, 50, 25));
    Line(s, 6, 2, 34, 26, Rgb(150, 110, 70), 2);
    Line(s, 34, 2, 6, 26, Rgb(150, 110, 70), 2);
    FillRect(s, 5, 1, 6, 4, Rgb(240, 240, 240));
    FillRect(s, 29, 22, 6, 4, Rgb(240, 240, 240));
    FillCircle(s, 20, 14, 2, Rgb(60, 40, 20));
}

// A resource cache: a laden cart.
void PaintResourceCache(SpriteImage& s, bool /*gateExit*/)
{
    FillRect(s, 4, 22, 30, 8, Rgb(130, 85, 40));
    FillCircle(s, 10, 32, 5, Rgb(60, 40, 20));
    FillCircle(s, 28, 32, 5, Rgb(60, 40, 20));
    FillCircle(s, 10, 32, 2, Rgb(160, 120, 70));
    FillCircle(s, 28, 32, 2, Rgb(160, 120, 70));
    Line(s, 34, 26, 39, 30, Timber, 2);
    PaintResource(s, 2, 4, 8, 16, 14);
    PaintResource(s, 1, 20, 10, 14, 12);
}

// The painters of the visitable sites, by kind; any other kind is a resource cache.
using SitePainter = void (*)(SpriteImage& s, bool gateExit);
constexpr std::array<SitePainter, 16> SitePainters = {
    PaintSignpost,   PaintStables,       PaintGazebo,    PaintMagicWell, PaintFountain, PaintTrainingGround,
    PaintObelisk,    PaintRuins,         PaintDwelling,  PaintWitchHut,  PaintShrine,   PaintTreasury,
    PaintTravelGate, PaintKeymasterTent, PaintElderTree, PaintWindmill,
};

SpriteImage Visitable(int32_t kind, bool gateExit)
{
    SpriteImage s = OnCell(40, 40);
    const bool listed = kind >= 0 && kind < static_cast<int32_t>(SitePainters.size());
    (listed ? SitePainters[static_cast<size_t>(kind)] : PaintResourceCache)(s, gateExit);
    Finish(s, static_cast<uint32_t>(500 + kind + (gateExit ? 17 : 0)));
    return s;
}

// Items stand on the cell's middle, their foot on its row: clear of the path's cost label, which starts
// right of and below the middle.
SpriteImage ItemCanvas()
{
    SpriteImage s = NewSprite(24, 20, true, CellMiddleX - 12, CellMiddleY - 20);
    s.kind = StandingKind;
    return s;
}

SpriteImage Campfire()
{
    SpriteImage s = ItemCanvas();
    Line(s, 3, 18, 20, 13, Timber, 3);
    Line(s, 3, 13, 20, 18, Shade(Timber, 80), 3);
    PaintFigureGlyph(s, Glyph::Flame, 5, 1, 14, 15, 0);
    return s;
}

// A chest seen from the front and a little above: a wooden box with a rounded lid, iron-bound at its
// corners and along the lid's edge, a gold lock in the middle and a side face for depth.
SpriteImage Chest()
{
    SpriteImage s = ItemCanvas();
    const uint16_t wood = Rgb(140, 85, 35), iron = Rgb(70, 65, 70), gold = Rgb(250, 210, 60);
    FillRect(s, 3, 10, 15, 9, wood);  // the front
    FillTriangle(s, 18, 10, 21, 7, 21, 16, Shade(wood, 70));  // the side
    FillTriangle(s, 18, 10, 18, 19, 21, 16, Shade(wood, 70));
    FillEllipse(s, 10, 9, 8, 4, Shade(wood, 120));  // the lid
    FillRect(s, 2, 9, 17, 2, iron);  // the lid's edge
    Line(s, 3, 12, 3, 18, iron);
    Line(s, 17, 12, 17, 18, iron);
    FillRect(s, 9, 11, 3, 4, gold);  // the lock
    s.Put(10, 13, Rgb(40, 30, 20));
    Outline(s, Ink);
    return s;
}

SpriteImage Lamp()
{
    SpriteImage s = ItemCanvas();
    FillEllipse(s, 11, 15, 8, 4, Rgb(230, 180, 50));
    FillTriangle(s, 17, 14, 23, 10, 19, 16, Rgb(230, 180, 50));  // spout
    FillEllipse(s, 11, 11, 4, 2, Rgb(250, 210, 80));
    Line(s, 3, 14, 1, 11, Rgb(200, 150, 40), 2);  // handle
    for (int32_t k = 0; k < 3; ++k)
        FillCircle(s, 21 - k, 7 - 3 * k, 1 + k / 2, Rgb(170, 150, 220));  // the genie's smoke
    return s;
}

// A mana crystal: one tall violet shard glowing on the ground, with sparks around it, nothing like the
// pale cluster of the crystal resource.
SpriteImage ManaCrystal()
{
    SpriteImage s = ItemCanvas();
    const uint16_t glow = Rgb(120, 60, 200), body = Rgb(170, 90, 255), light = Rgb(235, 200, 255);
    FillEllipse(s, 12, 17, 8, 2, glow);
    FillTriangle(s, 7, 16, 17, 16, 12, 1, body);
    FillTriangle(s, 12, 1, 12, 16, 17, 16, Shade(body, 70));
    Line(s, 10, 13, 12, 4, light);
    for (const std::array<int32_t, 2> spark : {std::array<int32_t, 2>{3, 6}, {20, 4}, {21, 12}, {2, 13}}) {
        s.Put(spark[0], spark[1], light);
        s.Put(spark[0] + 1, spark[1], glow);
        s.Put(spark[0], spark[1] + 1, glow);
    }
    Outline(s, Ink);
    return s;
}

SpriteImage Scroll()
{
    SpriteImage s = ItemCanvas();
    FillRect(s, 4, 6, 16, 11, Rgb(240, 225, 180));
    FillCircle(s, 4, 11, 3, Rgb(220, 200, 150));
    FillCircle(s, 20, 11, 3, Rgb(220, 200, 150));
    for (int32_t y = 8; y < 16; y += 3)
        Line(s, 8, y, 16, y, Rgb(120, 100, 80));
    FillCircle(s, 13, 16, 2, Rgb(200, 30, 30));  // seal
    return s;
}

// A border guard: a barrier in its key colour before a stone guard post flying the key's flag, outlined
// dark so that every colour reads on every ground; a post, not a tent, so that it is not taken for the
// keymaster's.
SpriteImage KeyGuard(int32_t colour)
{
    const uint16_t c = KeyColours[static_cast<size_t>(colour)];
    SpriteImage s = NewSprite(30, 40, true, CellMiddleX - 15, CellMiddleY - 32);
    s.kind = StandingKind;
    FillRect(s, 10, 10, 14, 20, Stone);
    FillRect(s, 22, 10, 2, 20, Shade(Stone, 70));
    for (int32_t x = 10; x < 24; x += 4)
        FillRect(s, x, 7, 2, 3, Stone);  // the battlement
    FillRect(s, 15, 20, 4, 10, Rgb(40, 30, 20));  // the door
    FillRect(s, 16, 0, 1, 7, Timber);
    FillRect(s, 17, 0, 6, 4, c);
    // The barrier: striped in the key colour and white.
    FillRect(s, 2, 24, 2, 14, Timber);
    for (int32_t x = 0; x < 28; x += 4)
        FillRect(s, x, 30, 4, 3, (x / 4) % 2 ? 0xFFFF : c);
    PaintFigureGlyph(s, Glyph::Key, 7, 14, 9, 7, c);
    Outline(s, colour == 7 ? Rgb(200, 200, 200) : Ink);
    return s;
}

}  // namespace

void PaintSiteSprites(SpriteBankWriter& bank)
{
    for (int32_t r = 0; r < 7; ++r)
        bank.Set(M::Mine + static_cast<uint32_t>(r), Mine(r));
    bank.Set(M::Watchtower, Lookout(false));
    bank.Set(M::Lighthouse, Lookout(true));
    for (int32_t k = 0; k < static_cast<int32_t>(M::VisitableCount); ++k)
        bank.Set(M::Visitable + static_cast<uint32_t>(k), Visitable(k, false));
    bank.Set(M::TravelGateExit, Visitable(12, true));
    bank.Set(MapSprite::Campfire, Campfire());
    bank.Set(MapSprite::TreasureChest, Chest());
    bank.Set(MapSprite::Lamp, Lamp());
    bank.Set(MapSprite::ManaCrystal, ManaCrystal());
    bank.Set(MapSprite::SpellScroll, Scroll());
    for (int32_t k = 0; k < MapSprite::KeyColours; ++k)
        bank.Set(MapSprite::KeyGuard + static_cast<uint32_t>(k), KeyGuard(k));
    for (uint32_t k = 0; k < M::KeymasterTentCount; ++k) {
        SpriteImage tent = OnCell(40, 40);
        PaintKeymasterTentOf(tent, static_cast<int32_t>(k));
        Finish(tent, 600 + k);
        bank.Set(M::KeymasterTent + k, tent);
    }
}
