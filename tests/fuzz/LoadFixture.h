// What the targets that read whole maps and saved games share: the generated objects.dat, a running World
// of 8 x 8 installed with computer players that never join a guard, and the body it saves as, which a
// refused read must leave.
#pragma once

#include "game/model/files/GameObjectDatabase.h"
#include "game/model/files/ObjectsFile.h"
#include "game/model/program/GameServices.h"
#include "game/model/world/World.h"
#include "tests/fuzz/FuzzComputers.h"
#include "tests/fuzz/SavedBody.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

struct LoadFixture {
    LoadFixture()
    {
        if (!LoadGameObjects(database, String(ZV_FUZZ_PROGRAM_DIR "/Data/")))
            std::abort();  // the generated sample data must be built first
        ModelServices services;
        services.world = &world;
        services.database = &database;
        services.computers = &computers;
        Services() = services;
        world.Reset(8, 8);
        saved.Take(world);
    }
    GameObjectDatabase database;
    World world;
    FuzzComputers computers;
    SavedBody saved;
};

// After an accepted read: a large game is put aside for a small one (the next inputs are judged against
// it, and a small one keeps them quick), then the game becomes what later refusals are judged against.
inline void KeepSmall(LoadFixture& fixture)
{
    World& world = fixture.world;
    if (int64_t{world.Width()} * world.Height() > 64 * 64) {
        if (!fixture.saved.SaveScratch(world))
            std::abort();
        world.Clear();
        world.Reset(8, 8);
    }
    fixture.saved.Take(world);
}
