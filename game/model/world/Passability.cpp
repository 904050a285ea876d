#include "game/model/world/Passability.h"

#include "game/media/UiText.h"
#include "game/model/castles/Castle.h"
#include "game/model/files/GameObjectDatabase.h"
#include "game/model/heroes/Hero.h"
#include "game/model/heroes/Player.h"
#include "game/model/mapobjects/OwnableConstruction.h"
#include "game/model/mapobjects/VisitableConstruction.h"
#include "game/model/program/GameServices.h"
#include "game/model/world/GroundCostTable.h"
#include "game/model/world/Terrain.h"
#include "game/model/world/World.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <new>

namespace {

void WriteCost(CharGrid& grid, int64_t x, int64_t y, int8_t value)
{
    if (x >= 0 && y >= 0 && x < grid.Width() && y < grid.Height())
        grid.At(static_cast<int32_t>(x), static_cast<int32_t>(y)) = value;
}

void StampAvatar(CharGrid& grid, const AvatarList& avatars, int avatarIndex, int64_t x, int64_t y)
{
    const Avatar* avatar = avatars.At(avatarIndex);
    if (!avatar)
        return;
    for (const FootprintCell& cell : avatar->footprint)
        WriteCost(grid, x + cell.dx, y + cell.dy, cell.passability);
}

void StampTemplate(CharGrid& grid, const AvatarList& avatars, const ObjectTemplate* objectTemplate, MapPoint at)
{
    if (!objectTemplate)
        return;
    for (const SpritePart& part : objectTemplate->spriteParts)
        StampAvatar(grid, avatars, part.avatarIndex, int64_t{at.x} + part.dx, int64_t{at.y} + part.dy);
}

// A road or river overrides its own cell's cost (0 keeps the ground's); an avatar stamps its footprint.
void StampDecoration(CharGrid& grid, const GameObjectDatabase& database, uint32_t cell, size_t index)
{
    const uint16_t decoration = CellDecorationOf(cell);
    if (decoration >= PathElementDecoration) {
        const size_t kind = decoration - PathElementDecoration;
        if (kind < database.pathElementKinds.size() && database.pathElementKinds[kind].passabilityOverride != 0)
            grid.Cells()[index] = database.pathElementKinds[kind].passabilityOverride;
        return;
    }
    const size_t width = static_cast<size_t>(grid.Width());
    StampAvatar(grid, database.avatars, decoration, static_cast<int64_t>(index % width),
                static_cast<int64_t>(index / width));
}

// Bit k set when cell k of the block (at most 32 cells) is decorated. A whole block is tested into one
// flag byte a cell, a loop the compiler runs many cells at a time, and each 8 flags are gathered into 8
// bits by one multiplication: byte i of the word lands on bit 56 + i, and no two products overlap.
uint32_t DecoratedBits(const uint32_t* cells, size_t n)
{
    uint32_t bits = 0;
    if (n == 32 && std::endian::native == std::endian::little) {
        uint8_t flags[32];
        for (size_t k = 0; k < 32; ++k)
            flags[k] = CellDecorationOf(cells[k]) != NoDecoration ? 1 : 0;
        for (size_t j = 0; j < 4; ++j) {
            uint64_t word;
            std::memcpy(&word, flags + 8 * j, 8);
            bits |= static_cast<uint32_t>((word * 0x0102040810204080ull) >> 56) << (8 * j);
        }
        return bits;
    }
    for (size_t k = 0; k < n; ++k)
        bits |= static_cast<uint32_t>(CellDecorationOf(cells[k]) != NoDecoration) << k;
    return bits;
}

}  // namespace

const ObjectTemplate* ConstructionTemplate(const MapConstruction& construction)
{
    if (const VisitableConstruction* site = QueryAs<VisitableConstruction>(&construction))
        return &site->Template();
    if (const Castle* castle = QueryAs<Castle>(&construction))
        return &castle->Template();
    if (const OwnableConstruction* ownable = QueryAs<OwnableConstruction>(&construction))
        return &ownable->Template();
    if (const BonusOwnableConstruction* ownable = QueryAs<BonusOwnableConstruction>(&construction))
        return &ownable->Template();
    return nullptr;
}

uint32_t LayGround(const uint32_t* cells, size_t count, int8_t* costs)
{
    for (size_t k = 0; k < count; ++k)
        costs[k] = GroundCost(cells[k]);
    return DecoratedBits(cells, count);
}

void ComputePassability(World& world)
{
    CharGrid& grid = world.Passability();
    const uint32_t* const cells = world.Cells();
    if (!grid.HasCells() || !cells || grid.Width() != world.Width() || grid.Height() != world.Height())
        return;
    // The ground of every cell first, then the decorations in map order, so that a footprint reaching a
    // later cell still lands on its ground. The ground pass notes which cells of each run of 32 are
    // decorated in one word: no branch mispredicts on ground where decorations come and go, and the note
    // is a word a run rather than a word a cell.
    const size_t count = static_cast<size_t>(grid.CellCount());
    std::vector<uint32_t> decorated((count + PassabilityRun - 1) / PassabilityRun);
    for (size_t run = 0; run < decorated.size(); ++run) {
        const size_t first = run * PassabilityRun;
        decorated[run] = LayGround(cells + first, std::min(PassabilityRun, count - first), grid.Cells() + first);
    }
    StampPassability(world, decorated);
}

void StampPassability(World& world, const std::vector<uint32_t>& decorated)
{
    CharGrid& grid = world.Passability();
    const uint32_t* const cells = world.Cells();
    const GameObjectDatabase* database = Services().database;
    if (!grid.HasCells() || !cells || !database || grid.Width() != world.Width() || grid.Height() != world.Height())
        return;
    const size_t count = static_cast<size_t>(grid.CellCount());
    const size_t runs = std::min(decorated.size(), (count + PassabilityRun - 1) / PassabilityRun);
    for (size_t run = 0; run < runs; ++run)
        for (uint32_t bits = decorated[run]; bits != 0; bits &= bits - 1) {
            const size_t i = run * PassabilityRun + static_cast<size_t>(std::countr_zero(bits));
            if (i < count)
                StampDecoration(grid, *database, cells[i], i);
        }

    const AvatarList& avatars = database->avatars;
    for (const auto& site : world.Constructions())
        StampTemplate(grid, avatars, &site->Template(), site->Position());
    for (const auto& ownable : world.UnownedOwnables())
        StampTemplate(grid, avatars, ConstructionTemplate(*ownable), ownable->Position());
    for (const auto& castle : world.UnownedCastles())
        StampTemplate(grid, avatars, ConstructionTemplate(*castle), castle->Position());
    for (int p = 0; p < world.PlayerCount(); ++p) {
        const Player& player = *world.PlayerAt(p);
        for (int i = 0; i < player.OwnedCount(); ++i)
            StampTemplate(grid, avatars, ConstructionTemplate(*player.OwnedAt(i)), player.OwnedAt(i)->Position());
        for (int i = 0; i < player.CastleCount(); ++i)
            StampTemplate(grid, avatars, ConstructionTemplate(*player.CastleAt(i)), player.CastleAt(i)->Position());
    }
}

MapEntity* GetCellDescription(const World& world, MapPoint cell, String& text)
{
    if (MapEntity* object = world.ObjectAt(cell.x, cell.y))
        return object;
    const uint32_t value = world.CellAt(cell.x, cell.y);
    const uint16_t decoration = CellDecorationOf(value);
    if (const GameObjectDatabase* database = Services().database; database && decoration != NoDecoration) {
        if (decoration >= PathElementDecoration) {
            const size_t kind = decoration - PathElementDecoration;
            if (kind < database->pathElementKinds.size()) {
                text = UiText(database->pathElementKinds[kind].nameTextId);
                return nullptr;
            }
        } else if (const Avatar* avatar = database->avatars.At(decoration)) {
            text = UiText(avatar->nameTextId);
            return nullptr;
        }
    }
    // Bare ground, or a decoration the database does not know: the terrain's name.
    const int lowest = LowestCornerKind(value);
    const int highest = HighestCornerKind(value);
    if (lowest != WaterTerrain || highest == WaterTerrain)
        text = UiText(TerrainNameText(highest));
    else
        text = UiText(CoastNameText);
    return nullptr;
}

bool IsClearGround(const World& world, MapPoint cell)
{
    if (!world.Contains(cell.x, cell.y))
        return false;
    const uint32_t value = world.CellAt(cell.x, cell.y);
    if (LowestCornerKind(value) == WaterTerrain)
        return false;
    if (world.Passability().Get(cell.x, cell.y, -1) <= 0)
        return false;
    if (CellDecorationOf(value) != NoDecoration)
        return false;
    const MapEntity* object = world.ObjectAt(cell.x, cell.y);
    if (!object)
        return true;
    if (object->IsConstruction())
        return false;
    if (const Hero* hero = QueryAs<Hero>(object))
        return hero->ObjectUnder() == nullptr;
    return true;
}

bool DigAt(World& world, MapPoint cell)
{
    if (!world.Contains(cell.x, cell.y))
        return false;
    const uint32_t value = world.CellAt(cell.x, cell.y);
    int hole = -1;
    const uint16_t sprite = TerrainHoleSprite(HighestCornerKind(value));
    if (const GameObjectDatabase* database = Services().database; database && sprite != NoHoleSprite)
        hole = database->avatars.FindBySprite(sprite);
    // An avatar index at or above the path elements' range cannot be stored as a decoration.
    const uint16_t decoration = hole >= 0 && hole < PathElementDecoration ? static_cast<uint16_t>(hole) : NoDecoration;
    world.SetCell(cell.x, cell.y, WithDecoration(value, decoration));
    if (world.ultimateFound == 0 && cell == world.ultimateCell) {
        world.ultimateFound = 1;
        return true;
    }
    return false;
}
