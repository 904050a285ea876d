// Adventure-map pictures: terrain tiles and their blends, fog, the grid, heroes, path marks, cursors and
// the castle icons.
#include "tools/builder/SpriteArt.h"

#include <algorithm>
#include <string>

namespace {

// Terrain colours by kind: water, beach, dirt, grass, swamp, lava, wasteland, desert, snow, desert (the
// second kind), pavement, barren.
constexpr uint16_t TerrainColours[12] = {
    Rgb(40, 80, 170),  Rgb(220, 200, 120), Rgb(130, 95, 55),  Rgb(60, 150, 50),
    Rgb(70, 90, 50),   Rgb(90, 30, 20),    Rgb(120, 110, 90), Rgb(225, 170, 80),
    Rgb(235, 240, 250), Rgb(215, 160, 95), Rgb(140, 140, 145), Rgb(160, 150, 100),
};

// The sprite anchor of every cell-sized picture: the diamond's left corner is the cell's anchor point.
constexpr int32_t CellAnchorX = 0;
constexpr int32_t CellAnchorY = -10;

SpriteImage TerrainTile(int32_t kind, int32_t variant)
{
    SpriteImage s = NewSprite(40, 20, false, CellAnchorX, CellAnchorY, TerrainColours[kind]);
    ArtRandom random(static_cast<uint32_t>(kind * 17 + variant * 5 + 1));
    Speckle(s, random, kind == 8 ? 4 : 12);
    const uint16_t base = TerrainColours[kind];
    // A few features per variant so that neighbouring cells differ.
    for (int32_t k = 0; k < 2 + variant; ++k) {
        const int32_t x = 8 + random.Range(24), y = 5 + random.Range(10);
        switch (kind) {
        case 0: Line(s, x - 3, y, x + 3, y, Shade(base, 140)); break;                  // waves
        case 3: Line(s, x, y, x, y - 2, Shade(base, 60)); Line(s, x + 2, y, x + 3, y - 2, Shade(base, 70)); break;
        case 4: FillEllipse(s, x, y, 3, 1, Rgb(50, 70, 60)); break;                    // pools
        case 5: FillEllipse(s, x, y, 2, 1, Rgb(250, 140, 20)); break;                  // embers
        case 8: s.Put(x, y, Rgb(200, 210, 230)); break;
        case 10: Line(s, x - 4, y, x + 4, y, Shade(base, 70)); break;                  // paving joints
        default: FillEllipse(s, x, y, 1, 1, Shade(base, 75)); break;                   // stones
        }
    }
    return s;
}

// The shape of a corner set inside the diamond: pixels where the corners' weight reaches one half.
SpriteImage CornerShape(int32_t mask, uint16_t colour, int32_t threshold)
{
    SpriteImage s = NewSprite(40, 20, true, CellAnchorX, CellAnchorY);
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 40; ++x)
            if (InDiamond(x, y) && (mask == 15 || CornerWeight(mask, x, y) >= threshold))
                s.Put(x, y, colour);
    return s;
}

SpriteImage WaterBlend(int32_t landMask)
{
    SpriteImage s = NewSprite(40, 20, true, CellAnchorX, CellAnchorY);
    ArtRandom random(static_cast<uint32_t>(300 + landMask));
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 40; ++x) {
            if (!InDiamond(x, y))
                continue;
            const int32_t w = CornerWeight(landMask, x, y);
            const uint16_t c = w >= 150 ? TerrainColours[1] : (w >= 115 ? Mix(TerrainColours[1], TerrainColours[0], 50)
                                                                       : TerrainColours[0]);
            s.Put(x, y, Shade(c, 92 + random.Range(16)));
        }
    return s;
}

// A hero on horseback: class colour for the rider, the horse turned by the direction, legs by frame.
SpriteImage Hero(int32_t heroClass, int32_t direction, int32_t frame)
{
    static constexpr uint16_t classColours[6] = {Rgb(200, 200, 220), Rgb(170, 80, 40),  Rgb(110, 60, 200),
                                                 Rgb(160, 30, 50),   Rgb(40, 170, 90), Rgb(60, 60, 60)};
    SpriteImage s = NewSprite(24, 34, true, 8, -30);
    const bool left = direction > 3;
    const uint16_t horse = Rgb(120, 80, 45);
    FillEllipse(s, 12, 22, 8, 4, horse);                       // body
    const int32_t head = left ? 4 : 19;
    FillEllipse(s, head, 17 + (direction % 4 == 0 ? -1 : 0), 3, 2, horse);  // head
    const int32_t stride = (frame % 4) - 1;
    for (int32_t leg = 0; leg < 4; ++leg) {
        const int32_t x = 6 + leg * 4 + ((leg % 2) ? stride : -stride);
        Line(s, 6 + leg * 4, 25, x, 31, Shade(horse, 70));
    }
    FillRect(s, 10, 8, 5, 10, classColours[heroClass]);          // rider
    FillCircle(s, 12, 5, 3, Rgb(230, 190, 150));                 // head
    FillRect(s, 9, 2, 7, 2, Shade(classColours[heroClass], 70)); // helmet or hood
    Outline(s, Rgb(20, 15, 10));
    return s;
}

SpriteImage PathMark(int32_t kind, bool reachable)
{
    const uint16_t c = reachable ? Rgb(60, 230, 60) : Rgb(230, 60, 50);
    SpriteImage s = NewSprite(14, 10, true, 13, -5);
    if (kind == 0) {
        FillEllipse(s, 7, 5, 3, 2, c);
    } else if (kind == 2) {  // attack a hero
        Line(s, 2, 8, 11, 1, c, 2);
        Line(s, 2, 1, 11, 8, c, 2);
    } else if (kind == 5) {  // meet
        FillCircle(s, 4, 5, 3, c);
        FillCircle(s, 10, 5, 3, c);
    } else {
        FillEllipse(s, 7, 5, 6, 4, c);
        FillEllipse(s, 7, 5, 3, 2, Shade(c, 40 + 15 * kind));
    }
    Outline(s, 0);
    return s;
}

SpriteImage CastleIcon(int32_t race, int32_t size)
{
    static constexpr uint16_t raceColours[7] = {Rgb(200, 200, 210), Rgb(170, 90, 50), Rgb(120, 90, 220),
                                                Rgb(170, 40, 40),   Rgb(60, 170, 80), Rgb(90, 90, 90),
                                                Rgb(200, 180, 60)};
    SpriteImage s = NewSprite(32, 20, false, 0, 0, Rgb(60, 110, 60));
    const uint16_t wall = raceColours[race];
    const int32_t towers = 1 + size;
    FillRect(s, 4, 10, 24, 10, wall);
    for (int32_t t = 0; t < towers; ++t) {
        const int32_t x = 4 + t * 24 / std::max(1, towers - 1) - (t == towers - 1 ? 4 : 0);
        FillRect(s, std::min(x, 24), 4, 5, 16, Shade(wall, 85));
        FillTriangle(s, std::min(x, 24) - 1, 4, std::min(x, 24) + 5, 4, std::min(x, 24) + 2, 0, Rgb(170, 40, 30));
    }
    FillRect(s, 13, 14, 6, 6, Rgb(40, 25, 15));
    Bevel(s, 0, 0, 32, 20, Rgb(200, 200, 200), Rgb(30, 30, 30));
    return s;
}

}  // namespace

void PaintMapSprites(SpriteBankWriter& bank)
{
    for (int32_t kind = 0; kind < 12; ++kind)
        for (int32_t v = 0; v < 4; ++v)
            bank.Set(static_cast<uint32_t>(200 + 4 * kind + v), TerrainTile(kind, v));
    // Transition masks by corner set; 262 (all four corners) is the whole diamond.
    for (int32_t m = 1; m <= 15; ++m)
        bank.Set(static_cast<uint32_t>(247 + m), CornerShape(m, 0xFFFF, 128));
    // Water with beach toward its land corners. 262 doubles as the whole-diamond mask, so every one of
    // these is a whole diamond; only its colours follow the corners.
    for (int32_t m = 1; m <= 14; ++m)
        bank.Set(static_cast<uint32_t>(261 + m), WaterBlend(m));
    // Fog over the corners it covers, reaching a little past the middle so that neighbours join.
    for (int32_t f = 1; f <= 15; ++f)
        bank.Set(static_cast<uint32_t>(275 + f), CornerShape(f, 0x0000, 96));
    // The map grid, drawn blended over the terrain.
    {
        SpriteImage grid = CornerShape(15, 0xFFFF, 0);
        KeepOutline(grid, Rgb(250, 250, 250));
        bank.Set(180, grid);
    }
    // Beyond the map's edge.
    bank.Set(860, CornerShape(15, Rgb(12, 10, 18), 0));
    // Holes left by digging, one per ground family.
    for (int32_t k = 0; k < 5; ++k) {
        SpriteImage hole = NewSprite(40, 20, true, CellAnchorX, CellAnchorY);
        FillEllipse(hole, 20, 10, 8, 4, Mix(Rgb(30, 20, 10), TerrainColours[2 + k], 25));
        FillEllipse(hole, 20, 11, 5, 2, Rgb(10, 5, 0));
        bank.Set(static_cast<uint32_t>(834 + k), hole);
    }
    for (int32_t c = 0; c < 6; ++c)
        for (int32_t d = 0; d < 8; ++d)
            for (int32_t f = 0; f < 9; ++f) {
                SpriteImage s = Hero(c, d, f);
                if (d > 3)
                    Mirror(s);
                bank.Set(static_cast<uint32_t>(291 + 9 * (d + 8 * c) + f), s);
            }
    for (int32_t k = 0; k < 6; ++k) {
        bank.Set(static_cast<uint32_t>(723 + k), PathMark(k, true));
        bank.Set(static_cast<uint32_t>(729 + k), PathMark(k, false));
    }
    // The puzzle's treasure mark and the map cursors.
    {
        SpriteImage mark = NewSprite(20, 12, true, 10, -6);
        Line(mark, 2, 1, 17, 10, Rgb(230, 30, 30), 3);
        Line(mark, 17, 1, 2, 10, Rgb(230, 30, 30), 3);
        bank.Set(735, mark);
        SpriteImage cursor = CornerShape(15, 0, 0);
        KeepOutline(cursor, Rgb(250, 250, 80));
        bank.Set(737, cursor);
        KeepOutline(cursor, Rgb(250, 80, 80));
        bank.Set(736, cursor);
    }
    // Castle icons by race (0-6) and size (1-3); the large ones double as the race icons 774-780.
    for (int32_t size = 1; size <= 3; ++size)
        for (int32_t race = 0; race < 7; ++race)
            bank.Set(static_cast<uint32_t>(753 + race + 7 * size), CastleIcon(race, size));
}
