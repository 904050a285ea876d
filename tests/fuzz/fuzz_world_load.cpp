// A map or saved game read from its file by World::Load (and so World::LoadPacked): the header read from
// the open file, then the rest of the file read into the kept packed buffer, deciphered and unpacked into
// the kept body, with the room the header asks for reserved. A refused file leaves the running game byte
// for byte; an accepted one has the header's size and is a game that saves again.
#include "game/model/world/ScenarioInfo.h"
#include "game/model/world/World.h"
#include "tests/fuzz/LoadFixture.h"
#include "tests/fuzz/PreferQuickInputs.h"
#include "tests/fuzz/ScratchFolder.h"
#include "vuvoz/io/FileStream.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

struct Fixture : LoadFixture {
    ScratchFolder folder;
};

Fixture& TheFixture()
{
    static Fixture fixture;
    return fixture;
}

// The file's header as the loads read it before the body: the magic, the header, the players in order.
bool ReadHeader(FileStream& file, ScenarioInfo& info)
{
    char magic[sizeof ScenarioMagic] = {};
    if (file.Read(magic, sizeof magic) != sizeof magic || std::memcmp(magic, ScenarioMagic, sizeof magic) != 0 ||
        !ScenarioInfo::Read(info, file))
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
    fixture.folder.Put("game.zvs", data, size);
    FileStreamRef file(FileStream::Open(fixture.folder.Path("game.zvs")));
    if (!file)
        std::abort();
    ScenarioInfo info;
    if (!ReadHeader(*file, info))
        return 0;
    World& world = fixture.world;
    if (!world.Load(info, *file)) {
        if (!fixture.saved.Unchanged(world))
            std::abort();
        return 0;
    }
    if (world.Width() != info.width || world.Height() != info.height)
        std::abort();
    KeepSmall(fixture);
    return 0;
}
