#pragma once
// The adventure map's fixed pictures of game.gfx (bank 0). The map view, the model's map items and the
// battlefield's ground draw from these names and the sample-data builder paints the same indexes, as for
// UiSprite.h; the map's flags are UiSprite::MapFlag and MapFlagLeft. "+ n" marks the first of a run.

#include <cstdint>

#include "game/media/SpriteId.h"
#include "game/media/UiSprite.h"

namespace MapSprite {

// The grid drawn over every cell.
inline constexpr SpriteId Grid = 180;
// Tile of terrain kind t in variant v: TerrainTile + 4 t + v; the battlefield is tiled from them too.
inline constexpr SpriteId TerrainTile = 200;
inline constexpr int32_t TerrainKinds = 12;
inline constexpr int32_t TerrainVariants = 4;
// The corner set m (1-15) through which an overlaying terrain shows.
inline constexpr SpriteId CornerMask = 247;
// Water whose corners in the mask m (1-14) are land.
inline constexpr SpriteId ShoreTile = 261;
// The whole diamond, through which uniform and base tiles (and the battlefield's tiles) are drawn; it is
// also the shore tile of mask 1.
inline constexpr SpriteId WholeCellMask = 262;
// Fog over the corners in the mask m (1-15).
inline constexpr SpriteId FogShape = 275;
// Hero of class c facing d in frame f (0 standing, 1-8 walking): HeroFigure + 9 (d + 8 c) + f.
inline constexpr SpriteId HeroFigure = 291;
inline constexpr int32_t HeroClasses = 6;
inline constexpr int32_t HeroFacings = 8;
inline constexpr int32_t HeroFrames = 9;
// Path steps within and beyond today's travel points; + the step kind (0-5) for the path's end.
inline constexpr SpriteId PathStep = 723;
inline constexpr SpriteId FarPathStep = 729;
inline constexpr int32_t PathStepKinds = 6;
// The cursor: a path within today's travel points (also the puzzle's treasure mark), beyond them, none
// found.
inline constexpr SpriteId CursorReachable = 735;
inline constexpr SpriteId CursorBeyondToday = 736;
inline constexpr SpriteId CursorNoPath = 737;
// The hole a dig leaves + ground family (0-4).
inline constexpr SpriteId Hole = 834;
inline constexpr int32_t HoleKinds = 5;
// A cell outside the map.
inline constexpr SpriteId OffMap = 860;
// Map items: a campfire, a treasure chest, a lamp, a mana crystal, a spell scroll; the key guards + key
// colour (0-7).
inline constexpr SpriteId Campfire = 1377;
inline constexpr SpriteId TreasureChest = 1378;
inline constexpr SpriteId Lamp = 1379;
inline constexpr SpriteId ManaCrystal = 1380;
inline constexpr SpriteId SpellScroll = 1381;
inline constexpr SpriteId KeyGuard = 1382;
inline constexpr int32_t KeyColours = 8;

}  // namespace MapSprite

constexpr SpriteId HeroSprite(int32_t heroClass, int32_t direction, int32_t frame)
{
    return MapSprite::HeroFigure +
        static_cast<SpriteId>(MapSprite::HeroFrames * (direction + MapSprite::HeroFacings * heroClass) + frame);
}
constexpr SpriteId HeroFlagSprite(int32_t colour, int32_t direction)
{
    return (direction > 3 ? UiSprite::MapFlagLeft : UiSprite::MapFlag) + static_cast<SpriteId>(colour);
}
