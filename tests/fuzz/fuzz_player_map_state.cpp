// A player's block of the saved body (obelisk visits, puzzle order, fog) from untrusted bytes. A refused
// block must leave the player exactly as it was; an accepted one must hold a reveal order of the 45
// pieces each once, fog points of 0-2 only, and write a block that reads back the same.
#include "game/media/LzBlock.h"
#include "game/model/heroes/Player.h"
#include "game/model/world/FogMap.h"
#include "game/model/world/GameRandom.h"
#include "game/model/world/PlayerVisibility.h"
#include "tests/fuzz/LargestInput.h"
#include "vuvoz/io/MemoryStream.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

std::vector<uint8_t> FogBytes(const Player& player)
{
    const ByteGrid& points = player.Fog().Points();
    return std::vector<uint8_t>(points.Cells(), points.Cells() + points.CellCount());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    TakeInputsUpTo(argc, argv, LzBlockMaxUnpackedSize + 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > LargestInput())
        return 0;
    // The first byte picks a small map size, so that fog blocks of the right size can be found.
    const int32_t width = 1 + data[0] % 8;
    const int32_t height = 1 + (data[0] / 8) % 8;
    Player player(0, 0, 1, width, height);
    GameRandom random(7);
    DrawPuzzleOrder(player, random);
    player.SetObelisksVisited(4);
    player.Fog().ApplySpans(0, 0, 1, false);
    const auto order = player.PuzzleOrder();
    const std::vector<uint8_t> fog = FogBytes(player);

    MemoryStream in(static_cast<uint32_t>(size - 1));
    if (size > 1)
        std::memcpy(in.MutableData(), data + 1, size - 1);
    if (!LoadPlayerMapState(player, in, random)) {
        if (player.PuzzleOrder() != order || player.ObelisksVisited() != 4 || FogBytes(player) != fog)
            std::abort();
        return 0;
    }
    std::array<bool, PuzzlePieceCount> seen{};
    for (int n = 0; n < PuzzlePieceCount; ++n) {
        const int piece = PuzzlePieceOrder(player, n);
        if (piece < 0 || piece >= PuzzlePieceCount || seen[static_cast<size_t>(piece)])
            std::abort();
        seen[static_cast<size_t>(piece)] = true;
    }
    for (uint8_t point : FogBytes(player))
        if (point > FogMap::InSight)
            std::abort();

    MemoryStream out;
    if (!SavePlayerMapState(player, out))
        std::abort();
    Player again(0, 0, 1, width, height);
    out.SetPosition(0);
    if (!LoadPlayerMapState(again, out, random) || again.PuzzleOrder() != player.PuzzleOrder() ||
        again.ObelisksVisited() != player.ObelisksVisited() || FogBytes(again) != FogBytes(player))
        std::abort();
    return 0;
}
