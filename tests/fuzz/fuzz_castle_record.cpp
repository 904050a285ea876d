// A castle record of a map or saved game from untrusted bytes, read against castle templates of every
// race and size and a random-race one, in a small World with two players. A refused record gives no castle
// and a failed stream; an accepted one writes back a record that reads into the same castle.
#include "game/media/LzBlock.h"
#include "game/model/castles/BuildingKinds.h"
#include "game/model/castles/Castle.h"
#include "game/model/files/GameObjectDatabase.h"
#include "game/model/heroes/Player.h"
#include "game/model/mapobjects/ObjectTemplate.h"
#include "game/model/program/GameServices.h"
#include "game/model/world/World.h"
#include "tests/fuzz/LargestInput.h"
#include "vuvoz/io/MemoryStream.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Reads the input as one castle record against a template list built once and reused, inside a
// world and services built anew for each input. A refusal ends the run there; an accepted castle
// is saved, read back and compared, then handed to the world, where castles held by a player go
// through a new day and a new week. The services are installed before the read, and the comparison
// comes before the world takes the castle, since that move empties the local pointer.
std::vector<std::unique_ptr<CastleTemplate>> MakeTemplates()
{
    std::vector<std::unique_ptr<CastleTemplate>> templates;
    for (uint32_t race = 0; race <= RandomCastleRace; ++race)
        for (uint32_t size = 1; size <= 3; ++size) {
            auto t = std::make_unique<CastleTemplate>();
            t->race = race;
            t->size = size;
            t->layoutGroup = static_cast<uint16_t>(size);
            t->gateOrientation = size & 1;
            // The list's length before the push is the template's own position: race 1 with size 2
            // comes after four others and gets 4.
            t->templateIndex = static_cast<uint16_t>(templates.size());
            t->footprint = {{0, 0}, {-1, 0}};
            templates.push_back(std::move(t));
        }
    // A random-race template whose group has no variants.
    auto lonely = std::make_unique<CastleTemplate>();
    lonely->race = RandomCastleRace;
    lonely->size = 2;
    lonely->layoutGroup = 9;
    lonely->templateIndex = static_cast<uint16_t>(templates.size());
    templates.push_back(std::move(lonely));
    return templates;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    TakeInputsUpTo(argc, argv, LzBlockMaxUnpackedSize);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > LargestInput())
        return 0;
    static const std::vector<std::unique_ptr<CastleTemplate>> templates = MakeTemplates();
    GameObjectDatabase database;
    World world;
    world.Reset(16, 16);
    world.CreatePlayer(0, 0, 1, Player::KindHuman);
    world.CreatePlayer(0, 3, 4, Player::KindHuman);
    ModelServices services;
    services.world = &world;
    services.database = &database;
    // Declared last, so it is destroyed first, while the world and the database are still alive.
    ScopedServices installed(services);

    MemoryStream in(static_cast<uint32_t>(size));
    // An empty input may come with a null pointer, which memcpy must not be given even for zero
    // bytes.
    if (size > 0)
        std::memcpy(in.MutableData(), data, size);
    in.SetSize(static_cast<uint32_t>(size));
    std::unique_ptr<Castle> castle = ReadCastleRecord(in, templates);
    if (!castle) {
        if (!in.Failed())
            std::abort();
        world.Clear();
        return 0;
    }
    // This holds for the random-race templates too: the castle must come out with a race from 0 to
    // 5.
    if (castle->Race() < 0 || castle->Race() > 5 || castle->Size() < 1 || castle->Size() > 3)
        std::abort();

    MemoryStream out;
    if (!castle->Save(out))
        std::abort();
    MemoryStream back(out.Size());
    back.Write(out.Data(), 1, out.Size());
    // Writing leaves the position at the end, where the read would find nothing.
    back.Rewind();
    std::unique_ptr<Castle> copy = ReadCastleRecord(back, templates);
    if (!copy || copy->Garrison() != castle->Garrison() || copy->Owner() != castle->Owner() ||
        copy->Name() != castle->Name() || copy->Buildings().BuiltCount() != castle->Buildings().BuiltCount())
        std::abort();
    copy.reset();

    world.AddCastle(std::move(castle), false);
    // Castles without an owner get only this step; the day and week below run for those in a
    // player's list.
    for (const auto& unowned : world.UnownedCastles())
        unowned->InitAfterLoad();
    for (int i = 0; i < world.PlayerCount(); ++i) {
        Player* player = world.PlayerAt(i);
        for (int c = 0; c < player->CastleCount(); ++c) {
            Castle* placed = player->CastleAt(c);
            placed->InitAfterLoad();
            placed->NewDay();
            placed->NewWeek(WeekInfo{}, 0);
            placed->DefenceValue(false);
        }
    }
    world.Clear();
    return 0;
}
