// The cell block read in one pass: cells copied, ground laid and decorations noted exactly as cell by cell,
// and every kind of damaged cell refused wherever it falls in a run or in the short last run.
#include "game/model/mapobjects/Avatar.h"
#include "game/model/world/CellRuns.h"
#include "game/model/world/Passability.h"
#include "game/model/world/Terrain.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

// Three whole runs and a short one of five cells.
constexpr size_t CellCount = 3 * PassabilityRun + 5;
constexpr uint32_t Avatars = 40;
constexpr uint32_t PathKinds = 3;

std::vector<uint8_t> Bytes(const std::vector<uint32_t>& cells)
{
    std::vector<uint8_t> bytes;
    for (const uint32_t cell : cells)
        for (int b = 0; b < 4; ++b)
            bytes.push_back(static_cast<uint8_t>(cell >> (8 * b)));
    return bytes;
}

// Sound cells: corner kinds 0 to 11 drawn independently, and every kind of decoration.
std::vector<uint32_t> SoundCells(uint32_t seed)
{
    std::mt19937 random(seed);
    const uint32_t decorations[] = {
        NoDecoration, 0, Avatars - 1, 7, PathElementDecoration, PathElementDecoration + PathKinds - 1};
    std::vector<uint32_t> cells(CellCount);
    for (uint32_t& cell : cells) {
        uint32_t corners = 0;
        for (int corner = 0; corner < 4; ++corner)
            corners |= (random() % TerrainKindCount) << (4 * corner);
        cell = corners | (decorations[random() % 6] << 16);
    }
    return cells;
}

struct Read {
    bool ok = false;
    std::vector<uint32_t> cells = std::vector<uint32_t>(CellCount, 0xDEADBEEFu);
    std::vector<int8_t> costs = std::vector<int8_t>(CellCount, 99);
    std::vector<uint32_t> decorated = std::vector<uint32_t>((CellCount + PassabilityRun - 1) / PassabilityRun);
};

Read ReadAll(const std::vector<uint32_t>& cells, uint32_t avatars = Avatars, uint32_t pathKinds = PathKinds)
{
    Read read;
    const std::vector<uint8_t> bytes = Bytes(cells);
    read.ok = ReadCellRuns(bytes.data(), cells.size(), read.cells.data(), read.costs.data(), read.decorated.data(),
                           avatars, pathKinds);
    return read;
}

// The cells already in place (a grid that keeps them where the file's bytes lie): only checked and laid.
Read ReadInPlace(const std::vector<uint32_t>& cells, uint32_t avatars = Avatars, uint32_t pathKinds = PathKinds)
{
    Read read;
    read.cells = cells;
    read.ok = ReadCellRuns(nullptr, cells.size(), read.cells.data(), read.costs.data(), read.decorated.data(), avatars,
                           pathKinds);
    return read;
}

struct DamageCase {
    const char* what;
    uint32_t cell;
    uint32_t avatars;
    uint32_t pathKinds;
    bool sound;
};
const DamageCase DamageCases[] = {
    {"corner kind 12 in the first corner", 0xFFFF000Cu, Avatars, PathKinds, false},
    {"corner kind 13 in the second corner", 0xFFFF00D0u, Avatars, PathKinds, false},
    {"corner kind 14 in the third corner", 0xFFFF0E00u, Avatars, PathKinds, false},
    {"corner kind 15 in the fourth corner", 0xFFFFF000u, Avatars, PathKinds, false},
    {"corner kind 11 everywhere", 0xFFFFBBBBu, Avatars, PathKinds, true},
    {"the last avatar", ((Avatars - 1) << 16) | 0x1111u, Avatars, PathKinds, true},
    {"an avatar past the list", (Avatars << 16) | 0x1111u, Avatars, PathKinds, false},
    {"the last road kind", ((PathElementDecoration + PathKinds - 1) << 16) | 0x1111u, Avatars, PathKinds, true},
    {"a road kind past the list", ((PathElementDecoration + PathKinds) << 16) | 0x1111u, Avatars, PathKinds, false},
    {"no decoration with no road kinds", 0xFFFF1111u, Avatars, 0, true},
    {"a road with no road kinds", (PathElementDecoration << 16) | 0x1111u, Avatars, 0, false},
    {"an avatar with no avatars", 0x00001111u, 0, PathKinds, false},
    {"an avatar above 0x8000 inside the list", 0x8FFF1111u, 0x9000, PathKinds, true},
    {"an avatar above 0x8000 past the list", 0x90001111u, 0x9000, PathKinds, false},
    {"the highest avatar index with any count", 0xFEFF1111u, 0xFFFFFFFFu, PathKinds, true},
    {"a road past the list with any avatar count", ((PathElementDecoration + PathKinds) << 16) | 0x1111u, 0xFFFFFFFFu,
     PathKinds, false},
    // Many road kinds make no low value a road.
    {"an avatar past the list with many road kinds", 0x01001111u, Avatars, 1000, false},
    {"the highest road value with many road kinds", 0xFFFE1111u, Avatars, 1000, true},
};

// Sound cells with one cell of the case at `at`; the others undecorated, sound under any count of the cases.
std::vector<uint32_t> DamagedAt(const DamageCase& c, size_t at)
{
    std::vector<uint32_t> cells = SoundCells(7);
    cells[at] = c.cell;
    for (size_t i = 0; i < CellCount; ++i)
        if (i != at && CellDecorationOf(cells[i]) != NoDecoration)
            cells[i] = (cells[i] & 0xFFFFu) | (uint32_t{NoDecoration} << 16);
    return cells;
}

const size_t DamagePlaces[] = {0, 1, 3, 4, 7, 8, 15, 16, 17, 23, 24, 31, 32, 63, 64, 95, 96, 98, CellCount - 1};

}  // namespace

TEST(CellRuns, EveryCellIsCopiedWithItsGroundAndItsDecorationNoted)
{
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        const std::vector<uint32_t> cells = SoundCells(seed);
        const Read read = ReadAll(cells);
        ASSERT_TRUE(read.ok) << "seed " << seed;
        for (size_t i = 0; i < CellCount; ++i) {
            ASSERT_EQ(read.cells[i], cells[i]) << "seed " << seed << " cell " << i;
            ASSERT_EQ(read.costs[i], TerrainStepCost(LowestCornerKind(cells[i]))) << "seed " << seed << " cell " << i;
            const bool decorated = CellDecorationOf(cells[i]) != NoDecoration;
            ASSERT_EQ((read.decorated[i / PassabilityRun] >> (i % PassabilityRun)) & 1u, decorated ? 1u : 0u)
                << "seed " << seed << " cell " << i;
        }
        // No bit past the short run's five cells.
        ASSERT_EQ(read.decorated.back() >> 5, 0u) << "seed " << seed;
    }
    // A block without a decorated-cell list still reads.
    const std::vector<uint32_t> cells = SoundCells(99);
    const std::vector<uint8_t> bytes = Bytes(cells);
    std::vector<uint32_t> copy(CellCount);
    std::vector<int8_t> costs(CellCount);
    EXPECT_TRUE(ReadCellRuns(bytes.data(), CellCount, copy.data(), costs.data(), nullptr, Avatars, PathKinds));
    EXPECT_EQ(copy, cells);
}

// Alike whether the cells are copied out of the block or checked where they already lie.
TEST(CellRuns, ADamagedCellIsRefusedWhereverItFalls)
{
    const struct {
        const char* how;
        Read (*read)(const std::vector<uint32_t>&, uint32_t, uint32_t);
    } readers[] = {{"copied", ReadAll}, {"in place", ReadInPlace}};
    for (const auto& reader : readers)
        for (const DamageCase& c : DamageCases)
            for (const size_t at : DamagePlaces) {
                const std::vector<uint32_t> cells = DamagedAt(c, at);
                const Read read = reader.read(cells, c.avatars, c.pathKinds);
                EXPECT_EQ(read.ok, c.sound) << reader.how << ": " << c.what << " at cell " << at;
                EXPECT_EQ(read.cells, cells) << reader.how << ": " << c.what << " at cell " << at;
            }
}

// Sound cells that already lie in place are laid as copied ones are, and left as they are (damaged ones:
// ADamagedCellIsRefusedWhereverItFalls).
TEST(CellRuns, CellsInPlaceAreCheckedAndLaidAsCopiedOnes)
{
    for (uint32_t seed = 1; seed <= 5; ++seed) {
        const std::vector<uint32_t> cells = SoundCells(seed);
        const Read copied = ReadAll(cells);
        const Read inPlace = ReadInPlace(cells);
        ASSERT_TRUE(inPlace.ok) << "seed " << seed;
        EXPECT_EQ(inPlace.cells, cells) << "seed " << seed;
        EXPECT_EQ(inPlace.costs, copied.costs) << "seed " << seed;
        EXPECT_EQ(inPlace.decorated, copied.decorated) << "seed " << seed;
    }
}
