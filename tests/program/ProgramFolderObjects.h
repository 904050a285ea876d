#pragma once
// For the test tools that read the sample games of an assembled program folder: its object database, and
// the model's services for a World read outside the program (the World, the database and the computer
// players that a saved game's computer slots need).
#include "game/ai/AiPlayer.h"
#include "game/model/files/GameObjectDatabase.h"
#include "game/model/files/ObjectsFile.h"
#include "game/model/program/GameServices.h"
#include "vuvoz/io/FileStream.h"

#include <string>

// Data/objects.dat of the program folder read into the database; false when it cannot be read.
inline bool ReadProgramObjects(const std::string& programFolder, GameObjectDatabase& database)
{
    MemoryStream objects;
    return ReadWholeFile(String((programFolder + "/Data/objects.dat").c_str()), objects) &&
        ReadGameObjects(objects, database) == ObjectsLoadResult::Ok;
}

// Installs the World and the database for the life of the object.
class WorldServices {
public:
    WorldServices(World& world, GameObjectDatabase& database)
        : m_scope([&](ModelServices& services) {
              services = ModelServices{};
              services.world = &world;
              services.database = &database;
          })
    {
        InstallComputerPlayers();
    }

private:
    ScopedServices m_scope;
};
