// A whole scenario map or saved game as the game opens it: the magic, the header, the enciphered and
// packed body, read against the generated objects.dat, then the game set up as a load finishes it
// (passability, the ultimate artifact, the first turn). A refused file leaves the running game byte for
// byte; an accepted one is a game that saves again. Maps of every size are read, the largest sample map's
// 768 x 768 among them: scripts/run-fuzzers.sh seeds the target with the generated sample maps too.
#include "game/media/DataCipher.h"
#include "game/media/LzBlock.h"
#include "game/model/files/GameObjectDatabase.h"
#include "game/model/files/ObjectsFile.h"
#include "game/model/heroes/Player.h"
#include "game/model/program/GameServices.h"
#include "game/model/world/Passability.h"
#include "game/model/world/ScenarioInfo.h"
#include "game/model/world/UltimateArtifact.h"
#include "game/model/world/World.h"
#include "tests/fuzz/PreferQuickInputs.h"
#include "tests/fuzz/SavedBody.h"
#include "vuvoz/io/MemoryStream.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

class FuzzComputer : public Player {
public:
    using Player::Player;
    int Kind() const override { return KindComputer; }
};

class FuzzComputers : public ComputerPlayers {
public:
    std::unique_ptr<Player> Create(int32_t typeByte, int32_t colour, int32_t faction, int32_t width,
                                   int32_t height) override
    {
        return std::make_unique<FuzzComputer>(typeByte, colour, faction, width, height);
    }
    int JoinGuard(Player&, Army&, const CreatureStack&) override { return 0; }
};

struct Fixture {
    Fixture()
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

Fixture& TheFixture()
{
    static Fixture fixture;
    return fixture;
}

// The header as the game reads it, the body's info as a new game or a resumed one takes it.
bool ReadHeader(MemoryStream& file, ScenarioInfo& info)
{
    char magic[4] = {};
    if (file.Read(magic, 4, 1) != 4 || std::memcmp(magic, ScenarioMagic, 4) != 0 || !ScenarioInfo::Read(info, file))
        return false;
    info.isMap = info.kind != ScenarioInfo::KindSavedGame ? 1 : 0;
    ScenarioInfo::NormalizePlayers(info);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    PreferQuickInputs(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    Fixture& fixture = TheFixture();
    MemoryStream file(static_cast<uint32_t>(size));
    if (size > 0)
        std::memcpy(file.MutableData(), data, size);
    file.SetSize(static_cast<uint32_t>(size));

    ScenarioInfo info;
    DataFileKind kind;
    if (!ReadHeader(file, info) || !DataFileKindForScenario(info.kind, kind) || file.Position() >= file.Size())
        return 0;
    const uint32_t length = file.Size() - file.Position();
    MemoryStream body;
    bool loaded = UnpackDataBody(kind, file.MutableData() + file.Position(), length, body) != 0;
    if (loaded) {
        body.Rewind();
        loaded = fixture.world.LoadBody(info, body);
    }
    if (!loaded) {
        if (!fixture.saved.Unchanged(fixture.world))
            std::abort();
        return 0;
    }
    World& world = fixture.world;
    if (world.Width() != info.width || world.Height() != info.height)
        std::abort();
    ComputePassability(world);
    PlaceUltimateArtifact(world);
    world.Begin(info.currentPlayer, info.kind == ScenarioInfo::KindSavedGame);
    // The next inputs are judged against this game; a small one keeps them quick.
    if (int64_t{world.Width()} * world.Height() > 64 * 64) {
        if (!fixture.saved.SaveScratch(world))
            std::abort();
        world.Clear();
        world.Reset(8, 8);
    }
    fixture.saved.Take(world);
    return 0;
}
