/*
 * Lays out a kingdom's starting land on a MapBuilder from the fixed tables of HomeLandContent, and
 * paints the ground of a whole map. Table offsets are turned by the home's facing in At, and
 * objects are tested with Clear before they are added, because adding one takes its cells. The
 * calls need an order: PaintPatchwork writes every cell and would wipe a home's patches, so it
 * comes first, and PaintHomeLand follows AddHomeLand, since its decorations close the cells they
 * stand on.
 */
#include "tools/builder/HomeLand.h"

#include "game/model/mapobjects/MapGuard.h"
#include "game/model/mapobjects/MapItem.h"
#include "game/model/world/Terrain.h"
#include "tools/builder/HomeLandContent.h"
#include "tools/builder/ObjectsContent.h"

#include <array>
#include <cstdio>

namespace {

namespace H = HomeLandContent;

inline constexpr uint32_t NoDecoration = 0xFFFF;

// Repeats the kind in the four low nibbles and puts the decoration in the high half: kind 3 gives
// 0xFFFF3333. The kind has to fit four bits, or the nibbles run into each other.
uint32_t Plain(int kind, uint32_t decoration = NoDecoration)
{
    const uint32_t k = static_cast<uint32_t>(kind);
    return k | k << 4 | k << 8 | k << 12 | decoration << 16;
}

MapPoint At(MapPoint gate, Facing facing, H::Offset offset)
{
    return facing.From(gate, offset.dx, offset.dy);
}

// The cells an object covers are open, and so are the cells around them that lead in.
bool Clear(const MapBuilder& map, MapPoint cell, int32_t margin, const char* what)
{
    // A margin of 2 tests 25 cells, a margin of 0 the cell alone. Cells off the map are not open,
    // so an object too near the edge fails here too.
    for (int32_t dy = -margin; dy <= margin; ++dy)
        for (int32_t dx = -margin; dx <= margin; ++dx)
            if (!map.IsOpen(cell.x + dx, cell.y + dy)) {
                std::fprintf(stderr, "sample maps: the %s at (%d, %d) finds (%d, %d) taken\n", what, cell.x, cell.y,
                             cell.x + dx, cell.y + dy);
                return false;
            }
    return true;
}

Army Guards(CreatureId creature, int32_t count)
{
    Army army;
    army.SetSlot(0, creature, count);
    return army;
}

bool AddMines(MapBuilder& map, const TemplateCatalogue& c, MapPoint gate, Facing facing, HomeExtras extras)
{
    bool ok = true;
    auto add = [&](const H::MineSpot& mine) {
        const OwnableTemplate* t = c.Ownable(ObjectsContent::MineTemplates + static_cast<size_t>(mine.resource));
        const MapPoint cell = At(gate, facing, mine.at);
        // ok stands last so that one failed mine does not keep the next from being tried and
        // reported. A missing template fails without a message.
        ok = t && Clear(map, cell, 2, "mine") && map.AddOwnable(*t, cell, -1, Guards(mine.guard, mine.count)) && ok;
    };
    for (const H::MineSpot& mine : H::Mines)
        add(mine);
    if (extras.goldMine)
        add(H::GoldMine);
    return ok;
}

bool AddSites(MapBuilder& map, const TemplateCatalogue& c, MapPoint gate, Facing facing)
{
    bool ok = true;
    for (const H::SiteSpot& site : H::Sites) {
        const VisitableTemplate* t = c.Visitable(site.kind, site.nth);
        const MapPoint cell = At(gate, facing, site.at);
        ok = t && Clear(map, cell, 1, "site") && map.AddVisitable(*t, cell, Army{}, String()) && ok;
    }
    const VisitableTemplate* den = c.DwellingOf(H::FreeDwellingCreature);
    const MapPoint denCell = At(gate, facing, H::FreeDwelling);
    return den && Clear(map, denCell, 1, "dwelling") && map.AddVisitable(*den, denCell, Army{}, String()) && ok;
}

// Nothing here is tested with a margin: the group at (8, 9) stands right beside the chest at (8,
// 8), which is taken by then.
bool AddTreasures(MapBuilder& map, MapPoint gate, Facing facing)
{
    bool ok = true;
    for (const H::PileSpot& pile : H::Piles) {
        const MapPoint cell = At(gate, facing, pile.at);
        ok = Clear(map, cell, 0, "pile") && map.AddItem(ResourcePile(cell, pile.resource, pile.amount)) && ok;
    }
    const MapPoint chest = At(gate, facing, H::Chest);
    ok = Clear(map, chest, 0, "chest") && map.AddItem(TreasureChest(chest, H::ChestValue)) && ok;
    const MapPoint fire = At(gate, facing, H::Campfire);
    ok = Clear(map, fire, 0, "campfire") && map.AddItem(Campfire(fire, 400, Ore, 4)) && ok;
    const MapPoint group = At(gate, facing, H::Group);
    ok = Clear(map, group, 0, "group") &&
        map.AddGuard(
            MapGuard(group, H::GroupCreature, H::GroupCount, H::GroupJoinValue, MapGuardDisposition::MayJoin, false)) &&
        ok;
    return ok;
}

uint32_t Mix(uint32_t v)
{
    v ^= v >> 16;
    v *= 0x7feb352du;
    v ^= v >> 15;
    v *= 0x846ca68bu;
    v ^= v >> 16;
    return v;
}

}  // namespace

void PaintHomeLand(MapBuilder& map, MapPoint gate, Facing facing)
{
    for (const H::Patch& patch : H::Patches) {
        const MapPoint centre = At(gate, facing, patch.centre);
        // The added r in the test below rounds the disc: radius 2 allows up to 6, so (2, 1) with 5
        // is in and (2, 2) with 8 is out, while radius 1 fills its whole 3 by 3 square.
        const int32_t r = patch.radius;
        for (int32_t dy = -r; dy <= r; ++dy)
            for (int32_t dx = -r; dx <= r; ++dx)
                if (dx * dx + dy * dy <= r * r + r)
                    map.SetCell(centre.x + dx, centre.y + dy, Plain(patch.kind));
    }
    for (const H::DecorationSpot& spot : H::Decorations) {
        const MapPoint cell = At(gate, facing, spot.at);
        bool open = true;
        for (int32_t dy = -1; dy <= 1; ++dy)
            for (int32_t dx = -1; dx <= 1; ++dx)
                open = open && map.IsOpen(cell.x + dx, cell.y + dy);
        // The low half keeps the ground: avatar 6 on grass turns 0xFFFF3333 into 0x00063333. A
        // spot that is not open is passed over silently.
        if (open)
            map.SetCell(cell.x, cell.y, (map.Cell(cell.x, cell.y) & 0xFFFFu) | uint32_t{spot.avatar} << 16);
    }
}

bool AddHomeLand(MapBuilder& map, const TemplateCatalogue& catalogue, MapPoint gate, Facing facing, HomeExtras extras)
{
    // Mines go first: the gold mine's margin of 2 around (10, 10) reaches the chest, the group,
    // the gold pile and the campfire, and would find them taken.
    bool ok = AddMines(map, catalogue, gate, facing, extras);
    ok = AddSites(map, catalogue, gate, facing) && ok;
    ok = AddTreasures(map, gate, facing) && ok;
    return ok;
}

// The block size divides the coordinates, so it must be above zero.
void PaintPatchwork(MapBuilder& map, int32_t block, uint32_t salt, Halves halves)
{
    // Repeats are weights: kind 3 fills three of the twelve places, kind 2 two.
    static constexpr std::array<int, 12> kinds = {2, 3, 3, 4, 5, 6, 7, 8, 11, 1, 2, 3};
    const int32_t w = map.Width();
    const int32_t h = map.Height();
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            // The cell and its counterpart take their kind from whichever of them comes first.
            const int32_t mx = w - 1 - x;
            const int32_t my = halves == Halves::Turned ? h - 1 - y : y;
            // On a turned map of 10 by 10, (7, 8) takes its kind from its counterpart (2, 1).
            // Where y equals my, as in every row of a mirrored map, x decides.
            const bool own = y < my || (y == my && x <= mx);
            const uint32_t bx = static_cast<uint32_t>((own ? x : mx) / block);
            const uint32_t by = static_cast<uint32_t>((own ? y : my) / block);
            const uint32_t pick = Mix(bx * 73856093u ^ by * 19349663u ^ salt);
            map.SetCell(x, y, Plain(kinds[pick % kinds.size()]));
        }
}
