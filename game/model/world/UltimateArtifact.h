#pragma once

// Where the ultimate artifact lies buried. A map either names the cell (half-size 0), names a square to
// bury it in (its top-left cell and a half-size), or leaves it to chance (cell (-1, -1)); a saved game
// stores the chosen cell with half-size 0, so a reloaded game keeps it.

#include "game/model/mapobjects/MapObject.h"

class World;

inline constexpr MapPoint NoUltimateCell{-1, -1};

// 0 when the artifact was found already, or when no clear ground is left to bury it in (the cell is then
// (-1, -1): the map has no ultimate artifact); 1 once the cell is fixed. The cell is drawn from the
// search area (the map less an 8-cell margin, or the whole map when that leaves nothing, narrowed to the
// map's square when they overlap) until it is clear ground; after a bounded number of draws the area is
// scanned row by row for the first clear cell instead.
int PlaceUltimateArtifact(World& world);
