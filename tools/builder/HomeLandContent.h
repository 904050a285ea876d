#pragma once
// What every kingdom's home on the sample maps holds, as offsets from its castle's gate for a home facing
// down and to the right (x and y growing); a home facing another way mirrors them. The castle stands
// behind its gate, up and to the left, and a large one reaches four cells back; every object keeps the
// cells around it clear, so that it can be entered from either side whichever way the home faces.

#include "game/model/armies/CreatureRecord.h"
#include "game/model/armies/ResourceSet.h"
#include "game/model/mapobjects/ObjectTemplate.h"
#include "game/model/world/Terrain.h"

#include <array>
#include <cstdint>

namespace HomeLandContent {

struct Offset {
    int8_t dx = 0;
    int8_t dy = 0;
};

struct MineSpot {
    ResourceKind resource = Gold;
    Offset at;
    CreatureId guard = NoCreature;
    int16_t count = 0;
};

// Wood and ore within the first day's ride behind a few weak creatures; the rarer four further out
// behind guards a starting army cannot beat; the gold mine (where the map has none of its own) too.
inline constexpr std::array<MineSpot, 6> Mines = {{
    {Wood, {7, 2}, 6, 10},  // goblins
    {Ore, {2, 9}, 0, 15},  // peasants
    {Mercury, {12, -2}, 13, 15},  // white wolves
    {Crystal, {-2, 13}, 19, 14},  // gargoyles
    {Sulfur, {13, 6}, 9, 4},  // ogres
    {Gems, {6, 12}, 20, 8},  // griffins
}};
inline constexpr MineSpot GoldMine = {Gold, {10, 10}, 33, 5};  // vampires

struct SiteSpot {
    VisitableKind kind = VisitableKind::ManaSource;
    int8_t nth = 0;  // the kind's nth template
    Offset at;
};

// Between the mines: a well, a fountain, stables and a den of rogues, who join for nothing.
inline constexpr std::array<SiteSpot, 3> Sites = {{
    {VisitableKind::ManaSource, 0, {-3, 8}},
    {VisitableKind::LuckMoraleSite, 0, {16, 2}},
    {VisitableKind::Stables, 0, {6, 8}},
}};
inline constexpr Offset FreeDwelling = {10, 5};
inline constexpr CreatureId FreeDwellingCreature = 36;  // rogues

// Treasures lying about: piles of wood and ore, gold, a chest and a campfire.
struct PileSpot {
    ResourceKind resource = Gold;
    int32_t amount = 0;
    Offset at;
};
inline constexpr std::array<PileSpot, 3> Piles = {{
    {Wood, 5, {5, 4}},
    {Ore, 5, {4, 7}},
    {Gold, 500, {12, 8}},
}};
inline constexpr Offset Chest = {8, 8};
inline constexpr int32_t ChestValue = 1000;
inline constexpr Offset Campfire = {8, 12};

// A group of orcs that may join a hero strong enough.
inline constexpr Offset Group = {8, 9};
inline constexpr CreatureId GroupCreature = 7;
inline constexpr int32_t GroupCount = 12;
inline constexpr int32_t GroupJoinValue = 40;

// Patches of ground, each a disc of one kind, painted in this order.
struct Patch {
    Offset centre;
    int8_t radius = 0;
    int8_t kind = 0;
};
inline constexpr std::array<Patch, 9> Patches = {{
    {{2, 2}, 4, 3},  // grass around the castle
    {{7, 2}, 2, 3},  // grass at the sawmill
    {{2, 9}, 2, DirtTerrain},
    {{12, -2}, 3, 6},  // wasteland at the mercury mine
    {{-2, 13}, 3, 8},  // snow at the crystal mine
    {{13, 6}, 3, 5},  // lava at the sulfur mine
    {{6, 12}, 2, 4},  // swamp at the gem mine
    {{10, 10}, 2, 7},  // desert at the gold mine
    {{8, 12}, 1, 11},  // barren ground at the campfire
}};

// Single trees and rocks (avatars of the sample decorations), each set down only where nothing stands
// around it.
struct DecorationSpot {
    Offset at;
    uint16_t avatar = 0;
};
inline constexpr std::array<DecorationSpot, 8> Decorations = {{
    {{9, -2}, 0},  // trees
    {{10, -3}, 1},
    {{16, -1}, 2},
    {{15, 7}, 6},  // pine trees
    {{2, 13}, 7},
    {{-4, 6}, 3},
    {{7, 16}, 10},  // rocks
    {{14, 10}, 11},
}};

}  // namespace HomeLandContent
