#pragma once
// The pieces the map view's frame and its still pictures share: the window of cells a picture covers,
// the terrain of a cell, the sprites of decorations and constructions queued into a draw list, and the
// fog over a cell.

#include <array>
#include <cstdint>

#include "game/model/mapobjects/MapObject.h"
#include "game/screens/map/DrawList.h"
#include "vuvoz/base/Rect.h"

class FogMap;
class GameObjectDatabase;
class MapConstruction;
class ObjectTemplate;
class Surface;
class World;
struct Avatar;

// Where cells are anchored in one picture: base + (20 (x - y), 10 (x + y)).
struct AnchorFrame {
    Point base;
    Point At(MapPoint cell) const { return Point{base.x + 20 * (cell.x - cell.y), base.y + 10 * (cell.x + cell.y)}; }
};

// The cells of a window: rows of cells going (x + 1, y - 1), 40 pixels apart; after an even row the next
// starts one cell down in y, after an odd one one cell on in x (20 pixels to the left and right in turn),
// each row 10 pixels lower.
template <class Visit>
void ForEachWindowCell(MapPoint first, int32_t rows, int32_t columns, Visit&& visit)
{
    MapPoint start = first;
    for (int32_t row = 0; row < rows; ++row) {
        MapPoint cell = start;
        for (int32_t column = 0; column < columns; ++column) {
            visit(cell);
            ++cell.x;
            --cell.y;
        }
        if (row % 2 == 0)
            ++start.y;
        else
            ++start.x;
    }
}

// The terrain of a cell's four corners: uniform with one kind, or a base (the lowest kind) with, for every
// other kind, the mask of its corners (bit 1 the corner in bits 12-15, 2 bits 8-11, 4 bits 4-7, 8 bits 0-3).
struct TerrainCorners {
    bool uniform = false;
    int32_t base = 0;
    std::array<uint8_t, 16> masks{};
};
TerrainCorners CornerMask(uint32_t cell);

// Bit 1 up (y - 1), 2 right (x + 1), 4 down (y + 1), 8 left (x - 1): the neighbours on the map holding the
// same road or river piece as the cell.
uint8_t NeighbourMask(const World& world, MapPoint cell);

// The cell's ground at its anchor: a whole tile, or a base or shore tile with the overlays of the other
// kinds; the grid diamond over it when asked.
void DrawTerrainCell(Surface& target, const World& world, MapPoint cell, Point anchor, bool grid);

// Fog over a cell: the dimmed shape of the fogged corners where they differ from the unexplored ones, then
// the unexplored shape. Cells whose grid point lies outside the fog's grid get none.
void DrawFogCell(Surface& target, const FogMap& fog, MapPoint cell, Point anchor);

// Every layer of the avatar at the anchor.
void QueueAvatar(DrawList& list, const Avatar& avatar, Point anchor, int32_t depth);
// A road or river piece: its kind's base sprite turned by its neighbours.
void QueuePathElement(DrawList& list, const World& world, const GameObjectDatabase& database, MapPoint cell,
                      uint16_t decoration, Point anchor);

// The template a construction is drawn from; null for a construction of no known kind.
const ObjectTemplate* TemplateOf(const MapConstruction& construction);

// How a construction's flags are placed.
struct FlagRule {
    int32_t owner = -1;  // the colour, or -1 for none
    const FogMap* fog = nullptr;  // the viewer's fog; flags only on cells it does not hide
    bool atPositionDepth = false;  // all flags after the construction's cell and its lower neighbours
};
// The parts of the construction's template at their cells, and its flags by the rule.
void QueueConstruction(DrawList& list, const GameObjectDatabase& database, const MapConstruction& construction,
                       const AnchorFrame& frame, const FlagRule& flags);
