#pragma once
// The land a kingdom of a sample map starts on, laid out around its castle's gate the same way for every
// kingdom of the map: a sawmill and an ore pit within the first day's ride, lightly guarded; the rarer
// resources' mines further out behind stronger guards; sites, a dwelling, a group and treasures between
// them; patches of several terrains with woods and rocks. A facing turns the offsets, so that a kingdom
// across the map finds everything mirrored at the same distances from its own gate.
//
// Every count and value is fixed: nothing a home places draws from the game's generator when the map is
// read, so what the maps placed before it comes out as before.

#include "game/model/mapobjects/MapObject.h"
#include "tools/builder/MapBuilder.h"
#include "tools/builder/TemplateCatalogue.h"

#include <cstdint>

// +1 lays an offset as it is written, -1 mirrors it, for each axis.
struct Facing {
    int32_t sx = 1;
    int32_t sy = 1;

    MapPoint From(MapPoint gate, int32_t dx, int32_t dy) const { return {gate.x + sx * dx, gate.y + sy * dy}; }
};

// What a home holds besides its mines of ore and wood and the rarer four.
struct HomeExtras {
    bool goldMine = true;  // false where the map has gold mines of its own at the home's distances
};

// Places the home's mines, sites, items and group; false when a template is missing, a record does not
// fit or a cell it needs is taken (a message names the cell).
bool AddHomeLand(MapBuilder& map, const TemplateCatalogue& catalogue, MapPoint gate, Facing facing,
                 HomeExtras extras = {});
// Paints the home's patches of ground over whatever the map painted there, and sets down its trees and
// rocks where nothing stands around them: after every home's objects are placed.
void PaintHomeLand(MapBuilder& map, MapPoint gate, Facing facing);

// How the two halves of a map match: turned half round about the centre, or mirrored across the middle
// column (the left half against the right).
enum class Halves {
    Turned,
    Mirrored
};

// Land of every kind but water in square blocks of `block` cells, each cell of the same kind as its
// counterpart in the other half, so that no half of the map is harder going than the other.
void PaintPatchwork(MapBuilder& map, int32_t block, uint32_t salt, Halves halves = Halves::Turned);
