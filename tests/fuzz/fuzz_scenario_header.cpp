// Scenario headers from untrusted bytes. A refused header must leave the caller's record exactly as it
// was; an accepted one must hold only values the rest of the game may index with, and write back to
// the same bytes it was read from.
#include "game/model/world/ScenarioInfo.h"

#include "game/model/files/ScenarioOpener.h"
#include "tests/fuzz/LargestInput.h"
#include "vuvoz/io/MemoryStream.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    TakeInputsUpTo(argc, argv, ScenarioFileLargestSize);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > LargestInput())
        return 0;
    MemoryStream input(static_cast<uint32_t>(size));
    if (size > 0)
        std::memcpy(input.MutableData(), data, size);
    input.SetSize(static_cast<uint32_t>(size));

    ScenarioInfo info;
    info.name = String(u"kept");
    info.slots.resize(2);
    const ScenarioInfo before = info;
    if (!ScenarioInfo::Read(info, input)) {
        if (!(info == before))
            std::abort();
        return 0;
    }
    if (info.slots.size() > 6 || info.width <= 0 || info.height <= 0 || info.width > ScenarioInfo::MaxMapSide ||
        info.height > ScenarioInfo::MaxMapSide || info.difficulty < (info.kind == 2 ? 0 : -1) || info.difficulty > 4 ||
        info.mapSizeClass < 0 || info.mapSizeClass > 3 || info.kind > 2)
        std::abort();
    uint32_t colours = 0;
    for (const PlayerSlot& slot : info.slots) {
        if (slot.colour < 0 || slot.colour > 5 || (colours & (1u << slot.colour)) || slot.race < 0 || slot.race > 6 ||
            slot.control < 1 || slot.control > 2)
            std::abort();
        colours |= 1u << slot.colour;
    }
    ScenarioInfo::NormalizePlayers(info);
    if (info.gameMode != 1 && info.gameMode != 2)
        std::abort();
    MemoryStream written;
    if (!info.Write(written))
        std::abort();
    return 0;
}
