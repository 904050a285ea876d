#pragma once
// The battle's fixed pictures of game.gfx (bank 0). The battle screen draws from these names and the
// sample-data builder paints the same indexes, as for UiSprite.h; the battlefield's terrain tiles and
// their mask are the map's (MapSprite.h). "+ n" marks the first of a run.

#include <cstdint>

#include "game/media/SpriteId.h"
#include "game/media/UiSprite.h"

namespace BattleSprite {

// The battlefield's cells: the grid, a cell of a spell's area without a target, a target; the arrows
// that show where a blow comes from + sector (0-11).
inline constexpr SpriteId GridCell = 181;
inline constexpr SpriteId AreaCell = 182;
inline constexpr SpriteId TargetCell = 183;
inline constexpr SpriteId SectorArrow = 184;
inline constexpr int32_t Sectors = 12;

// The cursors: a shot + divisor / 2 (divisors 1, 2 and 4), a spell on a chosen stack.
inline constexpr SpriteId ShotCursor = 196;
inline constexpr int32_t ShotCursors = 3;
inline constexpr SpriteId SpellCursor = 199;

// Marks over a stack being hit and one dying (the hit mark also over a struck fortification).
inline constexpr SpriteId HitMark = 782;
inline constexpr SpriteId DyingMark = 783;

// A creature's battle figures: the small portraits (facing right) and the large pictures (facing left)
// are its standing figures; each further pose is one run of creatures on.
enum class CreaturePose : int32_t {
    Standing = 0,
    Attacking = 1,
    Hit = 2,
    Corpse = 3,
    Outline = 4,  // the outline of the stack whose turn it is
};
inline constexpr int32_t CreaturePoses = 5;
inline constexpr SpriteId PoseStride = 45;

constexpr SpriteId CreatureFigure(int32_t creature, bool facingLeft, CreaturePose pose)
{
    return (facingLeft ? UiSprite::CreatureLarge : UiSprite::CreaturePortrait) +
        PoseStride * static_cast<SpriteId>(pose) + static_cast<SpriteId>(creature);
}

// Siege works: the moat; wall and tower pieces + look (0 intact, 1 damaged, 2 destroyed); the short wall
// pieces by the gate; the towers armed with a turret (+ 1 and + 2 hold unused damaged looks); the gate
// standing, lying open and lying broken.
inline constexpr SpriteId Moat = 1394;
inline constexpr SpriteId UpperWall = 1395;
inline constexpr SpriteId LowerWall = 1398;
inline constexpr SpriteId Tower = 1401;
inline constexpr SpriteId LowerTower = 1404;
inline constexpr int32_t WallLooks = 3;
inline constexpr SpriteId UpperGateWall = 1407;
inline constexpr SpriteId LowerGateWall = 1408;
inline constexpr SpriteId ArmedTower = 1409;
inline constexpr SpriteId LowerArmedTower = 1412;
inline constexpr SpriteId Gate = 1415;
inline constexpr SpriteId OpenGate = 1416;
inline constexpr SpriteId BrokenGate = 1417;

}  // namespace BattleSprite
