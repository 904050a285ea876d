// The scenario list's per-file open: each input is the one map of a Maps folder, listed as the new-game
// list lists it (ScanScenarioMaps, which opens every "*.zvm" by its name and reads the magic and the
// header from the file). The file is listed exactly when the header reads from its bytes in memory, and
// listed with that header, marked a map and with its path.
#include "game/model/files/ScenarioOpener.h"
#include "game/model/world/ScenarioInfo.h"
#include "tests/fuzz/LargestInput.h"
#include "tests/fuzz/ScratchFolder.h"
#include "vuvoz/io/MemoryStream.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

ScratchFolder& Folder()
{
    static ScratchFolder folder;
    return folder;
}

bool SameHeader(const ScenarioInfo& a, const ScenarioInfo& b)
{
    return a.kind == b.kind && a.width == b.width && a.height == b.height && a.difficulty == b.difficulty &&
        a.name == b.name && a.description == b.description && a.author == b.author && a.slots == b.slots &&
        a.currentPlayer == b.currentPlayer && a.day == b.day && a.thirdText == b.thirdText &&
        a.saveTime == b.saveTime && a.seed == b.seed && a.mapSizeClass == b.mapSizeClass && a.gameMode == b.gameMode;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    TakeInputsUpTo(argc, argv, ScenarioFileLargestSize);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > LargestInput())
        return 0;
    Folder().Put("map.zvm", data, size);
    std::vector<ScenarioInfo> listed;
    const int added = ScanScenarioMaps(Folder().Folder(), listed);
    if (added < 0 || added > 1 || listed.size() != size_t(added))
        std::abort();

    ScenarioInfo header;
    bool reads = size >= sizeof ScenarioMagic && std::memcmp(data, ScenarioMagic, sizeof ScenarioMagic) == 0;
    if (reads) {
        MemoryStream bytes(static_cast<uint32_t>(size));
        std::memcpy(bytes.MutableData(), data, size);
        bytes.SetSize(static_cast<uint32_t>(size));
        bytes.SetPosition(sizeof ScenarioMagic);
        reads = ScenarioInfo::Read(header, bytes);
    }
    if (reads != (added == 1))
        std::abort();
    if (added == 1 &&
        (!SameHeader(listed[0], header) || listed[0].isMap != 1 || listed[0].filePath != Folder().Path("map.zvm")))
        std::abort();
    return 0;
}
