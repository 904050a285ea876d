/*
 * Turns map cells and constructions into sprites. Terrain and fog are painted straight into the
 * target from per-corner masks, while decorations, roads, rivers and constructions go into a
 * DrawList that is flushed later. A caller therefore paints terrain before the flush and fog after
 * it. The corner and neighbour masks are added to a base sprite id, so their bit order must match
 * the order of the sprites.
 */
#include "game/screens/map/MapDrawing.h"

#include "game/media/MapSprite.h"
#include "game/media/SpriteManager.h"
#include "game/model/castles/Castle.h"
#include "game/model/files/GameObjectDatabase.h"
#include "game/model/mapobjects/ObjectTemplate.h"
#include "game/model/mapobjects/OwnableConstruction.h"
#include "game/model/mapobjects/VisitableConstruction.h"
#include "game/model/program/Globals.h"
#include "game/model/world/FogMap.h"
#include "game/model/world/Terrain.h"
#include "game/model/world/World.h"
#include "vuvoz/base/MathTables.h"

// Corners of kinds 1, 1, 3, 2 (nibbles 0 to 3) give base 1, masks[3] = 2 and masks[2] = 1. The
// base kind's own mask stays 0, and a uniform cell leaves all masks 0.
TerrainCorners CornerMask(uint32_t cell)
{
    TerrainCorners corners;
    int32_t kinds[4];
    // The highest value a nibble can hold, so the first corner replaces it or equals it.
    int32_t lowest = 15;
    for (int nibble = 0; nibble < 4; ++nibble) {
        kinds[nibble] = CornerKind(cell, nibble);
        lowest = kinds[nibble] < lowest ? kinds[nibble] : lowest;
    }
    corners.base = lowest;
    corners.uniform = kinds[0] == kinds[1] && kinds[1] == kinds[2] && kinds[2] == kinds[3];
    if (!corners.uniform)
        for (int nibble = 0; nibble < 4; ++nibble)
            if (kinds[nibble] != lowest)
                corners.masks[static_cast<size_t>(kinds[nibble])] |= static_cast<uint8_t>(1u << (3 - nibble));
    return corners;
}

namespace {

// The grid is blended faintly over the terrain.
constexpr int32_t GridAlpha = 32;

bool IsPathElement(uint16_t decoration)
{
    return decoration >= PathElementDecoration && decoration != NoDecoration;
}

SpriteId TileOf(int32_t kind, MapPoint cell)
{
    // Each kind owns four consecutive tiles, so kind 3 starts at offset 12. The hash takes only
    // the cell's position, so a cell keeps its variant from one paint to the next.
    return MapSprite::TerrainTile + static_cast<SpriteId>(4 * kind) + PositionHash(Point{cell.x, cell.y}, 4);
}

}  // namespace

uint8_t NeighbourMask(const World& world, MapPoint cell)
{
    const uint16_t own = CellDecorationOf(world.CellAt(cell.x, cell.y));
    if (!IsPathElement(own))
        return 0;
    // The order of the sides sets the bits: a matching piece above and one to the left give 1 + 8
    // = 9.
    static constexpr Point sides[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    uint8_t mask = 0;
    for (int side = 0; side < 4; ++side) {
        const int32_t x = cell.x + sides[side].x;
        const int32_t y = cell.y + sides[side].y;
        // Only an equal decoration value joins, so different kinds of piece do not connect;
        // neighbours off the map count as not matching.
        if (world.Contains(x, y) && CellDecorationOf(world.CellAt(x, y)) == own)
            mask |= static_cast<uint8_t>(1u << side);
    }
    return mask;
}

void DrawTerrainCell(Surface& target, const World& world, MapPoint cell, Point anchor, bool grid)
{
    const TerrainCorners corners = CornerMask(world.CellAt(cell.x, cell.y));
    // The base goes down first and fills the whole cell, because the overlays further down cover
    // only their own corners.
    if (corners.uniform || corners.base != WaterTerrain) {
        TheSpriteManager.DrawThroughMask(TileOf(corners.base, cell), MapSprite::WholeCellMask, target, anchor.x,
                                         anchor.y);
    } else {
        // Water under land corners: one shore tile covers the beach too, which is never an overlay.
        uint8_t land = 0;
        for (uint8_t mask : corners.masks)
            land |= mask;
        // The cell is mixed here, with at least one water corner and one other, so land is between
        // 1 and 14.
        TheSpriteManager.Draw(MapSprite::ShoreTile + land, target, anchor.x, anchor.y);
    }
    // Overlays go on in ascending kind, each cut to its corners by the mask sprite. Starting at 2
    // leaves the lower kinds to the base or shore tile.
    if (!corners.uniform)
        for (int32_t kind = 2; kind < TerrainKindCount; ++kind)
            if (kind != corners.base && corners.masks[static_cast<size_t>(kind)] != 0)
                TheSpriteManager.DrawThroughMask(TileOf(kind, cell),
                                                 MapSprite::CornerMask + corners.masks[static_cast<size_t>(kind)],
                                                 target, anchor.x, anchor.y);
    if (grid)
        TheSpriteManager.DrawBlended(MapSprite::Grid, target, anchor.x, anchor.y, GridAlpha);
}

void DrawFogCell(Surface& target, const FogMap& fog, MapPoint cell, Point anchor)
{
    // The fog's grid has a border around the map, so cells just outside the map still have a point
    // in it and can be fogged.
    const int32_t gx = cell.x + FogMap::Border;
    const int32_t gy = cell.y + FogMap::Border;
    if (gx < 0 || gy < 0 || gx >= fog.Points().Width() || gy >= fog.Points().Height())
        return;
    uint8_t unexplored = 0;
    uint8_t hidden = 0;
    // A true result means there is nothing to draw for this cell.
    if (fog.GetCellMasks(cell.x, cell.y, unexplored, hidden))
        return;
    // When both masks are equal the unexplored shape covers the same corners, so dimming them
    // first would be wasted.
    if (hidden != 0 && hidden != unexplored)
        TheSpriteManager.DrawEffect(MapSprite::FogShape + hidden, target, anchor.x, anchor.y, SpriteEffect::Darken75);
    if (unexplored != 0)
        TheSpriteManager.Draw(MapSprite::FogShape + unexplored, target, anchor.x, anchor.y);
}

void QueueAvatar(DrawList& list, const Avatar& avatar, Point anchor, int32_t depth)
{
    // All layers share one depth, so they are drawn in their listed order within a pass. The
    // sprite's kind serves as the shadow value and the layer's draw flags as the list's layer,
    // where 0 means ground.
    for (const AvatarLayer& layer : avatar.layers)
        list.Queue(layer.spriteId, Point{anchor.x + layer.dx, anchor.y + layer.dy},
                   static_cast<uint8_t>(TheSpriteManager.GetKind(layer.spriteId)), layer.drawFlags, depth);
}

void QueuePathElement(DrawList& list, const World& world, const GameObjectDatabase& database, MapPoint cell,
                      uint16_t decoration, Point anchor)
{
    // A decoration below PathElementDecoration would wrap to a huge index and be turned away by
    // the range check, as is a value beyond the known kinds.
    const size_t kind = decoration - PathElementDecoration;
    if (kind >= database.pathElementKinds.size())
        return;
    const PathElementKind& element = database.pathElementKinds[kind];
    // Each kind needs 16 consecutive sprites, one for each neighbour mask from 0 to 15.
    const SpriteId sprite = element.baseSpriteId + NeighbourMask(world, cell);
    list.Queue(sprite, anchor, static_cast<uint8_t>(TheSpriteManager.GetKind(sprite)), element.drawFlags,
               CellDepth(cell.x, cell.y));
}

const ObjectTemplate* TemplateOf(const MapConstruction& construction)
{
    if (const VisitableConstruction* visitable = QueryAs<VisitableConstruction>(&construction))
        return &visitable->Template();
    if (const OwnableConstruction* ownable = QueryAs<OwnableConstruction>(&construction))
        return &ownable->Template();
    if (const Castle* castle = QueryAs<Castle>(&construction))
        return &castle->Template();
    return nullptr;
}

// Each part is placed and sorted by its own cell, so a hero can stand behind one part of a wide
// building and in front of another. A part without an avatar is skipped and the rest are still
// drawn.
void QueueConstruction(DrawList& list, const GameObjectDatabase& database, const MapConstruction& construction,
                       const AnchorFrame& frame, const FlagRule& flags)
{
    const ObjectTemplate* shape = TemplateOf(construction);
    if (shape == nullptr)
        return;
    const MapPoint at = construction.Position();
    for (const SpritePart& part : shape->spriteParts) {
        const Avatar* avatar = database.avatars.At(part.avatarIndex);
        if (avatar == nullptr)
            continue;
        const MapPoint cell{at.x + part.dx, at.y + part.dy};
        const Point anchor = frame.At(cell);
        const int32_t depth = CellDepth(cell.x, cell.y);
        QueueAvatar(list, *avatar, anchor, depth);
        // Visibility is tested at the part's cell, not the construction's, so a half-hidden
        // building shows only the flags on its visible parts.
        if (flags.owner < 0 || flags.fog == nullptr || flags.fog->IsCellHidden(cell.x, cell.y))
            continue;
        // For a construction at (3, 4) the flags get depth 11 * 4 + 10 * 5 = 94, after its own
        // cell at 73 and the neighbours (4, 4) at 84 and (3, 5) at 83, so sprites there do not
        // cover them.
        const int32_t flagDepth = flags.atPositionDepth ? CellDepth(at.x + 1, at.y + 1) : depth;
        for (const AvatarCell& point : avatar->secondCells)
            list.Queue(UiSprite::MapFlag + static_cast<SpriteId>(flags.owner),
                       Point{anchor.x + point.dx, anchor.y + point.dy}, 0, UprightLayer, flagDepth);
    }
}
