#pragma once

// The World's terrain rules: the passability grid built from the cells' terrain, roads, decorations and
// the footprints of the constructions; a cell's name for the info popup; whether a cell is clear ground
// to dig in; and the hole a dig leaves.
//
// They read the object database through the installed services (the path element kinds and avatars);
// without a database only the terrain counts.

#include "game/model/mapobjects/MapObject.h"
#include "vuvoz/base/String.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class GameObjectDatabase;
class MapConstruction;
class ObjectTemplate;
class World;

// Fills the World's passability grid: terrain costs, then roads and decorations row by row, then the
// unowned constructions (visitable ones, capturable ones, castles), then each player's captured
// constructions and castles, later writes replacing earlier ones. Writes outside the map are skipped.
// Run once after a map or saved game is read; play never recomputes it.
void ComputePassability(World& world);
// The two halves of ComputePassability, for a reader that lays the ground while it reads the cells.
// LayGround writes the terrain costs of a run of at most 32 cells and answers which of them are
// decorated (bit k for cell k). StampPassability then stamps, over ground already laid, the decorations
// of the cells whose bits are set (one word a run of 32 cells from the map's first cell; runs past the
// list count as undecorated) and the constructions.
inline constexpr size_t PassabilityRun = 32;
uint32_t LayGround(const uint32_t* cells, size_t count, int8_t* costs);
void StampPassability(World& world, const std::vector<uint32_t>& decorated);

// The object standing at the cell (the text is then left alone), or null with the cell's name in the
// text: its road, river or decoration name, else its terrain ("Coast" where water and land meet).
MapEntity* GetCellDescription(const World& world, MapPoint cell, String& text);

// Land on every corner, passable, no road or decoration, and nothing there but an item, a guard or a hero
// that is not standing on a construction.
bool IsClearGround(const World& world, MapPoint cell);

// Leaves the hole of the cell's terrain (none in water) and answers whether the ultimate artifact lay
// buried there and had not been dug up yet; a find marks it found, so it is found only once.
bool DigAt(World& world, MapPoint cell);

// The template a construction was built from, when its class is one this build knows; null otherwise.
const ObjectTemplate* ConstructionTemplate(const MapConstruction& construction);
