#pragma once
// The sample scenario maps: the maps a player picks and the fixtures of the tests. Between them they hold
// every kind of thing a map can: every terrain with water, coasts, roads, rivers and decorations (some
// reaching over the map's edge), castles of every race and size (random-race ones with and without the
// owner-race flag, a castle that receives a starting hero, named and unnamed, garrisoned and empty,
// building lists of every version), owned and unowned mines with guards left to chance, every visitable
// kind (obelisks, travel gates of one group, dwellings, witch huts, shrines, treasuries), items of every
// kind with random artifacts, map events of every flag, wandering groups of creature classes, heroes,
// timed events and the ultimate artifact. On the Duel, Three Crowns and Endless Plains every kingdom
// starts on a home of the same worth (HomeLand.h): wood and ore near its castle, the rarer mines further
// out. Every template is found in the sample object database by what it is, so the maps follow that
// database's indexes.
//
// The output is the same on every build.

#include "game/model/files/GameObjectDatabase.h"

#include <cstdint>
#include <string>
#include <vector>

struct SampleMapFile {
    std::string fileName;  // in the maps folder
    std::vector<uint8_t> image;
};

// The largest map: the widest square whose saved game (cells and two players' fog) still fits the LZ
// block's unpacked limit.
inline constexpr int32_t LargestSampleMapSide = 768;

// Every sample map built on the database, which is installed as the game's database while they are built;
// false when a template the maps need is missing or a record cannot be written.
bool BuildSampleMaps(GameObjectDatabase& database, std::vector<SampleMapFile>& maps);
// Builds the sample object database and writes every map into the maps folder (a host path ending in '/').
bool BuildSampleMapFiles(const std::string& mapsFolder);
