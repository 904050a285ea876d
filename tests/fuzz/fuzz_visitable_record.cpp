// The base record of a visitable construction and a player's fog, as a map or saved game carries them,
// from untrusted bytes. A refused record must leave the construction (or the fog) as it was; an accepted
// one holds only creatures the table knows and counts that are not negative.
#include "game/model/armies/CreatureRecord.h"
#include "game/model/mapobjects/ObjectTemplate.h"
#include "game/model/mapobjects/VisitableConstruction.h"
#include "game/model/world/FogMap.h"

#include "game/media/LzBlock.h"
#include "tests/fuzz/LargestInput.h"
#include "vuvoz/io/MemoryStream.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    TakeInputsUpTo(argc, argv, LzBlockMaxUnpackedSize + 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > LargestInput())
        return 0;
    MemoryStream input(static_cast<uint32_t>(size - 1));
    if (size > 1)
        std::memcpy(input.MutableData(), data + 1, size - 1);
    input.SetSize(static_cast<uint32_t>(size - 1));

    if (data[0] & 1) {
        FogMap fog;
        if (!fog.Init(1 + data[0] / 32, 1 + data[0] % 7, true))
            std::abort();
        fog.ApplySpans(0, 0, 1, false);
        const uint8_t corner = fog.PointAt(16, 16);
        if (!fog.Load(input) && fog.PointAt(16, 16) != corner)
            std::abort();
        for (int y = 0; y < fog.Points().Height(); ++y)
            for (int x = 0; x < fog.Points().Width(); ++x)
                if (fog.PointAt(x, y) > FogMap::InSight)
                    std::abort();
        return 0;
    }

    VisitableTemplate site;
    std::unique_ptr<VisitableConstruction> construction = site.CreateInstance({0, 0});
    if (!construction)
        std::abort();
    construction->AddVisitor(9);
    construction->Guards().SetSlot(1, 2, 3);
    uint8_t state = 0x5A;
    if (!construction->Load(input, state)) {
        if (state != 0x5A || construction->Visitors().size() != 1 || construction->Guards()[1].count != 3 ||
            !construction->Guards()[0].IsEmpty())
            std::abort();
        return 0;
    }
    for (const CreatureStack& stack : construction->Guards().slots)
        if ((!stack.IsEmpty() && (stack.type < 0 || stack.type >= CreatureCount)) || stack.count < 0)
            std::abort();
    return 0;
}
