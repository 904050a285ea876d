#include "game/model/world/Passability.h"

#include "game/media/UiText.h"
#include "game/model/castles/Castle.h"
#include "game/model/files/GameObjectDatabase.h"
#include "game/model/program/GameServices.h"
#include "game/model/heroes/Hero.h"
#include "game/model/mapobjects/OwnableConstruction.h"
#include "game/model/heroes/Player.h"
#include "game/model/world/Terrain.h"
#include "game/model/mapobjects/VisitableConstruction.h"
#include "game/model/world/World.h"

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

void ComputePassability(World& world)
{
    CharGrid& grid = world.Passability();
    if (!grid.HasCells())
        return;
    const GameObjectDatabase* database = Services().database;
    const int32_t width = grid.Width();
    const int32_t height = grid.Height();

    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            grid.At(x, y) = TerrainStepCost(LowestCornerKind(world.CellAt(x, y)));
    if (!database)
        return;

    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const uint16_t decoration = CellDecorationOf(world.CellAt(x, y));
            if (decoration == NoDecoration)
                continue;
            if (decoration >= PathElementDecoration) {
                const size_t kind = decoration - PathElementDecoration;
                if (kind < database->pathElementKinds.size()) {
                    const int8_t value = database->pathElementKinds[kind].passabilityOverride;
                    if (value != 0)
                        grid.At(x, y) = value;
                }
            } else {
                StampAvatar(grid, database->avatars, decoration, x, y);
            }
        }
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
    const uint16_t decoration =
        hole >= 0 && hole < PathElementDecoration ? static_cast<uint16_t>(hole) : NoDecoration;
    world.SetCell(cell.x, cell.y, WithDecoration(value, decoration));
    if (world.ultimateFound == 0 && cell == world.ultimateCell) {
        world.ultimateFound = 1;
        return true;
    }
    return false;
}
