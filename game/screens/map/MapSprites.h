#pragma once
// The bank-0 sprites the adventure map is drawn with.

#include <cstdint>

#include "game/media/SpriteId.h"
#include "game/media/UiSprite.h"

inline constexpr SpriteId GridSprite = 180;
inline constexpr int32_t GridAlpha = 32;
// Tile of terrain kind t in variant v: TerrainTileBase + 4 t + v.
inline constexpr SpriteId TerrainTileBase = 200;
// The corner set m (1-15) through which an overlaying terrain shows.
inline constexpr SpriteId CornerMaskBase = 247;
// Water whose corners in the mask m (1-14) are land.
inline constexpr SpriteId ShoreTileBase = 261;
// The whole diamond, through which uniform and base tiles are drawn.
inline constexpr SpriteId WholeCellMask = 262;
// Fog over the corners in the mask m (1-15).
inline constexpr SpriteId FogShapeBase = 275;
// Hero of class c facing d in frame f (0 standing, 1-8 walking): HeroSpriteBase + 9 (d + 8 c) + f.
inline constexpr SpriteId HeroSpriteBase = 291;
// Flags by player colour: for directions 0-3 and buildings, and for directions 4-7.
inline constexpr SpriteId FlagSpriteBase = UiSprite::MapFlag;
inline constexpr SpriteId LeftFlagSpriteBase = UiSprite::MapFlagLeft;
// Path steps within and beyond today's travel points; + the step kind for the path's end.
inline constexpr SpriteId PathStepSprite = 723;
inline constexpr SpriteId FarPathStepSprite = 729;
// The cursor: a path within today's travel points, beyond them, none found.
inline constexpr SpriteId CursorReachable = 735;
inline constexpr SpriteId CursorBeyondToday = 736;
inline constexpr SpriteId CursorNoPath = 737;
// A cell outside the map.
inline constexpr SpriteId OffMapSprite = 860;
// The small creature picture that marks a guarded site on the survey map: + the creature.
inline constexpr SpriteId GuardMarkerBase = 861;

constexpr SpriteId HeroSprite(int32_t heroClass, int32_t direction, int32_t frame)
{
    return HeroSpriteBase + static_cast<SpriteId>(9 * (direction + 8 * heroClass) + frame);
}
constexpr SpriteId HeroFlagSprite(int32_t colour, int32_t direction)
{
    return (direction > 3 ? LeftFlagSpriteBase : FlagSpriteBase) + static_cast<SpriteId>(colour);
}
