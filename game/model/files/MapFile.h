#pragma once

// The scenario map file: the same header and body as a saved game, in the forms only a map uses. The
// game never writes a map; the sample-data builder and the tests do, through these writers and the
// records' own writers, so that a map is always laid out as the game's reader expects it.
//
// What a map leaves to the reader: a player record of 0xFFFF (a new puzzle, no fog), a visitable record
// with state 0 (the kind sets up its defaults), castle map flags (bit 0: a random-race castle takes its
// owner's race; bit 1: the castle receives a starting hero) with a building list of version 0 (tavern and
// first dwelling) or 1 (built list indices only), guards and stacks of count 0 (a random count), wandering
// groups of a creature class (0xF00 + level) with a join value of -1, items with open contents and random
// artifacts (0xFF00 + level).

#include "game/model/armies/Army.h"
#include "game/model/mapobjects/MapObject.h"
#include "vuvoz/base/String.h"

#include <cstdint>
#include <vector>

class Castle;
class MemoryStream;
class VisitableConstruction;
struct ScenarioInfo;

// The whole file: the header, then the body packed and enciphered with the key of the header's kind.
// False when the header does not fit its fields, the kind is not 0-2 or the body cannot be packed.
bool WriteScenarioFile(MemoryStream& out, const ScenarioInfo& header, const MemoryStream& body);

// A player's record of a map: 0xFFFF (the puzzle is drawn when the map is read) and no fog.
bool WriteMapPlayerRecord(MemoryStream& stream);

// A visitable construction as a map places it: template index, cell, then the base record with the
// construction's guards, message and visitors and state 0, without the kind's saved state.
bool WriteMapVisitableRecord(MemoryStream& stream, const VisitableConstruction& construction);

// A castle record of a map.
struct MapCastleRecord {
    static constexpr uint8_t OwnerRaceFlag = 0x01;
    static constexpr uint8_t PlaceHeroFlag = 0x02;

    uint16_t templateIndex = 0;
    String name;  // empty: a default name of the race
    int32_t owner = -1;
    MapPoint position;
    uint8_t flags = 0;
    Army garrison;
    uint8_t canBuildToday = 1;
    uint8_t buildingVersion = 0;  // 0 or 1
    std::vector<uint16_t> builtIndices;  // version 1: indices into the castle's building list
};
bool WriteMapCastleRecord(MemoryStream& stream, const MapCastleRecord& record);
// A castle as the game saves it (building list version 2), with the map flags set.
bool WriteCastleRecordWithFlags(MemoryStream& stream, const Castle& castle, uint8_t flags);
