#pragma once
// The largest sample map (endless.zvm) for the benchmarks: its object database and header read once, its
// enciphered body kept, and a World installed with real computer players to read it into. Benchmarks
// skip with the reason when the sample data is missing or does not load.
#include "game/ai/AiPlayer.h"
#include "game/media/DataCipher.h"
#include "game/media/LzBlock.h"
#include "game/model/files/GameObjectDatabase.h"
#include "game/model/files/ObjectsFile.h"
#include "game/model/files/ScenarioOpener.h"
#include "game/model/heroes/Player.h"
#include "game/model/program/GameServices.h"
#include "game/model/world/ScenarioInfo.h"
#include "game/model/world/World.h"
#include "vuvoz/io/FileStream.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class BenchComputers : public ComputerPlayers {
public:
    std::unique_ptr<Player> Create(int32_t typeByte, int32_t colour, int32_t faction, int32_t width,
                                   int32_t height) override
    {
        return std::make_unique<AiPlayer>(typeByte, colour, faction, width, height);
    }
    int JoinGuard(Player&, Army& army, const CreatureStack& group) override { return AiPlayer::JoinGuard(army, group); }
};

struct LargestMap {
    GameObjectDatabase database;
    ScenarioInfo info;
    std::vector<uint8_t> image;  // the whole file
    std::vector<uint8_t> body;  // the enciphered block after the header
    bool ready = false;
};

// Reads the object database and the map file into `m`; `ready` says whether both were there.
inline void ReadLargestMap(LargestMap& m)
{
    const std::string folder = std::string(ZV_BENCH_PROGRAM_DIR);
    MemoryStream file;
    if (!LoadGameObjects(m.database, String((folder + "/Data/").c_str())) ||
        !ReadWholeFile(String((folder + "/Maps/endless.zvm").c_str()), file))
        return;
    if (!ScenarioInfo::ReadMagic(file) || !ScenarioInfo::Read(m.info, file))
        return;
    m.info.isMap = 1;
    ScenarioInfo::NormalizePlayers(m.info);
    m.image.assign(file.Data(), file.Data() + file.Size());
    m.body.assign(file.Data() + file.Position(), file.Data() + file.Size());
    m.ready = true;
}

inline LargestMap& TheMap()
{
    static LargestMap map;
    static const bool read = (ReadLargestMap(map), true);
    (void)read;
    return map;
}

struct InstalledMap {
    explicit InstalledMap(LargestMap& map)
    {
        ModelServices services;
        services.world = &world;
        services.database = &map.database;
        services.computers = &computers;
        scope = std::make_unique<ScopedServices>(services);
    }
    World world;
    BenchComputers computers;
    std::unique_ptr<ScopedServices> scope;
};

// Opens the map in a World (the installed one) as a new game does, with the choices `choose` makes.
inline bool LoadSampleInto(World& world, const LargestMap& map, const std::function<void(ScenarioInfo&)>& choose = {})
{
    MemoryStream image;
    image.Attach(map.image.data(), static_cast<uint32_t>(map.image.size()));
    return OpenScenario(world, image, choose);
}

// The choices of a game of one human against the computer: the first slot the human's, every other the
// computer's.
inline void OneHumanAgainstComputers(ScenarioInfo& chosen)
{
    for (size_t i = 0; i < chosen.slots.size(); ++i)
        chosen.slots[i].control = i == 0 ? PlayerSlot::ControlHuman : PlayerSlot::ControlComputer;
}

// The file's bytes copied into a buffer of their own, as a read from the disk leaves them, and opened as a
// new game is (OpenScenario); false when the buffer cannot be had or the map does not open.
inline bool OpenFromItsOwnBuffer(World& world, const LargestMap& map)
{
    MemoryStream image;
    if (!image.ReallocateUncleared(static_cast<uint32_t>(map.image.size())))
        return false;
    image.Write(map.image.data(), static_cast<uint32_t>(map.image.size()), 1);
    image.Rewind();
    return OpenScenario(world, image);
}

inline bool LoadInto(InstalledMap& game, const LargestMap& map)
{
    return LoadSampleInto(game.world, map);
}

// The sample data is there; else the benchmark is skipped with the reason.
inline bool MapOrSkip(benchmark::State& state)
{
    if (TheMap().ready)
        return true;
    state.SkipWithError("no generated sample map or objects.dat");
    return false;
}

inline bool LoadedOrSkip(benchmark::State& state, InstalledMap& game, const LargestMap& map)
{
    if (LoadInto(game, map))
        return true;
    state.SkipWithError("the sample map does not load");
    return false;
}
