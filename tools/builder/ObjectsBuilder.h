#pragma once
// The sample objects.dat: the content tables of ObjectsContent.h made into the game's own records and
// written through the game's objects.dat writer. The output is the same on every build.

#include "game/model/files/GameObjectDatabase.h"

#include <cstdint>
#include <string>
#include <vector>

// Fills an empty database with every avatar, hero, road and river kind, template, artifact, obstacle and
// credits line of the sample game.
void BuildSampleObjects(GameObjectDatabase& database);
// The whole objects.dat image of a database; false when a list does not fit the file's layout.
bool BuildObjectsImage(const GameObjectDatabase& database, std::vector<uint8_t>& image);
// Writes the sample objects.dat into the data folder (a host path ending in '/').
bool BuildObjectsFile(const std::string& dataFolder);
