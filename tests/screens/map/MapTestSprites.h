#pragma once
// Flat-colour stand-ins for the map's sprites in bank 0, so that a test can tell from one pixel what was
// drawn there: every terrain tile, shore tile, hero frame, flag and mark has a colour of its own. Cells are
// diamonds in a 40 x 20 box whose anchor is the diamond's left corner; corner shapes (masks, fog) hold the
// pixels nearest to the corners of their mask (1 top, 2 right, 4 bottom, 8 left).

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "game/media/MapSprite.h"
#include "game/media/SpriteBankWriter.h"
#include "game/media/SpriteManager.h"
#include "game/model/program/Globals.h"

namespace map_sprites {

constexpr uint16_t TileColour(int kind)
{
    return static_cast<uint16_t>(0x0841 * (kind + 1));
}
constexpr uint16_t ShoreColour(int mask)
{
    return static_cast<uint16_t>(0xB000 + mask);
}
constexpr uint16_t FogColour = 0x0021;
constexpr uint16_t OffMapColour = 0x3333;
constexpr uint16_t HeroColour(int heroClass, int frame)
{
    return static_cast<uint16_t>(0xF800 | (heroClass << 6) | frame);
}
constexpr uint16_t FlagColour(uint32_t sprite)
{
    return static_cast<uint16_t>(0x07E0 | (sprite - 150));
}
constexpr uint16_t MarkColour(uint32_t sprite)
{
    return static_cast<uint16_t>(0x0400 | (sprite - 720));
}
// A creature's map picture, also the guard marker of a site: wide, reaching left over its neighbours.
constexpr uint16_t CreatureColour(int creature)
{
    return static_cast<uint16_t>(0x8000 | creature);
}
constexpr uint32_t DecorationSprite = 1002;
// Road pieces: RoadSprite + the neighbour mask.
constexpr uint32_t RoadSprite = 1100;
constexpr uint16_t RoadColour = 0x1234;
constexpr uint16_t DecorationColour = 0x5555;

inline bool InDiamond(int32_t x, int32_t y)
{
    return std::abs(x - 20) * 10 + std::abs(y - 10) * 20 <= 200;
}

// The corner bit whose vertex is nearest to the pixel.
inline int NearestCorner(int32_t x, int32_t y)
{
    const int32_t d[4] = {std::abs(x - 20) + 2 * std::abs(y), std::abs(x - 40) + 2 * std::abs(y - 10),
                          std::abs(x - 20) + 2 * std::abs(y - 20), std::abs(x) + 2 * std::abs(y - 10)};
    int best = 0;
    for (int i = 1; i < 4; ++i)
        if (d[i] < d[best])
            best = i;
    return 1 << best;
}

inline SpriteImage Cell(bool rle, uint16_t colour, int mask = 15)
{
    SpriteImage s;
    s.rle = rle;
    s.anchorX = 0;
    s.anchorY = -10;
    s.Resize(40, 20, colour, !rle);
    if (rle)
        for (int32_t y = 0; y < 20; ++y)
            for (int32_t x = 0; x < 40; ++x)
                if (InDiamond(x, y) && (mask == 15 || (NearestCorner(x, y) & mask) != 0))
                    s.Put(x, y, colour);
    return s;
}

inline SpriteImage Block(uint16_t w, uint16_t h, int16_t ax, int16_t ay, uint16_t colour)
{
    SpriteImage s;
    s.rle = true;
    s.anchorX = ax;
    s.anchorY = ay;
    s.Resize(w, h, colour, true);
    s.opaque.assign(static_cast<size_t>(w) * h, 1);
    return s;
}

// Loads the stand-ins as bank 0. False when the bank could not be built.
inline bool Load()
{
    SpriteBankWriter bank;
    for (int kind = 0; kind < 12; ++kind)
        for (int variant = 0; variant < 4; ++variant)
            bank.Set(MapSprite::TerrainTile + static_cast<uint32_t>(4 * kind + variant), Cell(false, TileColour(kind)));
    for (int mask = 1; mask < 16; ++mask) {
        bank.Set(MapSprite::CornerMask + static_cast<uint32_t>(mask), Cell(true, 0xFFFF, mask));
        bank.Set(MapSprite::FogShape + static_cast<uint32_t>(mask), Cell(true, FogColour, mask));
    }
    for (int mask = 2; mask < 15; ++mask)
        bank.Set(MapSprite::ShoreTile + static_cast<uint32_t>(mask), Cell(false, ShoreColour(mask)));
    bank.Set(MapSprite::WholeCellMask,
             Cell(true, ShoreColour(1)));  // the whole diamond, also the shore of a top land corner
    for (int heroClass = 0; heroClass < 6; ++heroClass)
        for (int direction = 0; direction < 8; ++direction)
            for (int frame = 0; frame < 9; ++frame)
                bank.Set(HeroSprite(heroClass, direction, frame), Block(10, 30, 15, -30, HeroColour(heroClass, frame)));
    for (uint32_t flag = UiSprite::MapFlag; flag < UiSprite::MapFlagLeft + UiSprite::PlayerColours; ++flag)
        bank.Set(flag, Block(4, 4, 0, 0, FlagColour(flag)));
    for (uint32_t mark = MapSprite::PathStep; mark <= MapSprite::CursorNoPath; ++mark)
        bank.Set(mark, Block(6, 6, 17, -3, MarkColour(mark)));
    bank.Set(MapSprite::OffMap, Cell(true, OffMapColour));
    for (int creature = 0; creature < 100; ++creature)
        bank.Set(UiSprite::CreaturePortrait + static_cast<uint32_t>(creature),
                 Block(60, 30, -50, -30, CreatureColour(creature)));
    bank.Set(DecorationSprite, Block(10, 10, 15, -10, DecorationColour));
    for (uint32_t mask = 0; mask < 16; ++mask)
        bank.Set(RoadSprite + mask, Cell(true, RoadColour));
    const std::vector<uint8_t> file = bank.Build();
    return TheSpriteManager.LoadBankFromMemory(0, file.data(), file.size());
}

}  // namespace map_sprites
