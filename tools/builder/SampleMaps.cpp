#include "tools/builder/SampleMaps.h"

#include "device/FileSystem.h"
#include "game/model/castles/Castle.h"
#include "game/model/heroes/Hero.h"
#include "game/model/mapobjects/MapEvent.h"
#include "game/model/mapobjects/MapGuard.h"
#include "game/model/mapobjects/MapItem.h"
#include "game/model/mapobjects/ObjectTemplate.h"
#include "game/model/program/GameServices.h"
#include "game/model/world/Terrain.h"
#include "game/model/world/World.h"
#include "tools/builder/HomeLand.h"
#include "tools/builder/MapBuilder.h"
#include "tools/builder/ObjectsBuilder.h"
#include "tools/builder/ObjectsContent.h"
#include "tools/builder/TemplateCatalogue.h"
#include "vuvoz/base/String.h"
#include "vuvoz/io/FileStream.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

inline constexpr uint32_t NoDecoration = 0xFFFF;
inline constexpr uint32_t RoadKind = 0;
inline constexpr uint32_t RiverKind = 1;

uint32_t CellOf(int corner0, int corner1, int corner2, int corner3, uint32_t decoration = NoDecoration)
{
    return static_cast<uint32_t>(corner0) | static_cast<uint32_t>(corner1) << 4 | static_cast<uint32_t>(corner2) << 8 |
        static_cast<uint32_t>(corner3) << 12 | decoration << 16;
}

uint32_t Plain(int kind, uint32_t decoration = NoDecoration)
{
    return CellOf(kind, kind, kind, kind, decoration);
}

PlayerSlot Slot(int32_t colour, int32_t race, int32_t control, int32_t typeByte = 0)
{
    PlayerSlot slot;
    slot.colour = colour;
    slot.race = race;
    slot.control = control;
    slot.typeByte = typeByte;
    slot.resources = {{5000, 10, 10, 5, 5, 5, 5}};
    return slot;
}

ScenarioInfo Header(const char16_t* name, const char16_t* description, int32_t side, int32_t sizeClass, uint32_t seed,
                    std::vector<PlayerSlot> slots)
{
    ScenarioInfo info;
    info.kind = 0;
    info.name = name;
    info.description = description;
    info.author = u"ZorVane";
    info.mapSizeClass = sizeClass;
    info.seed = seed;
    info.width = side;
    info.height = side;
    info.difficulty = 1;
    info.slots = std::move(slots);
    return info;
}

// Terrain of every kind in bands, a lake with its coast, a road across and a river down the map, and
// decorations, one of them reaching over the top edge.
void PaintTerrain(MapBuilder& map, const TemplateCatalogue& catalogue)
{
    const int32_t w = map.Width();
    const int32_t h = map.Height();
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const int band = 1 + static_cast<int>((int64_t{x} * (TerrainKindCount - 1)) / w);
            map.SetCell(x, y, Plain(band));
        }
    // A lake in the lower right quarter; its rim cells mix water and land corners (the coast).
    const int32_t cx = w * 3 / 4;
    const int32_t cy = h * 3 / 4;
    const int32_t r = std::max(2, w / 12);
    for (int32_t y = cy - r - 1; y <= cy + r + 1; ++y)
        for (int32_t x = cx - r - 1; x <= cx + r + 1; ++x) {
            const int64_t d = int64_t{x - cx} * (x - cx) + int64_t{y - cy} * (y - cy);
            if (d <= int64_t{r} * r)
                map.SetCell(x, y, Plain(WaterTerrain));
            else if (d <= int64_t{r + 1} * (r + 1))
                map.SetCell(x, y, CellOf(WaterTerrain, 1, WaterTerrain, 1));
        }
    for (int32_t x = 0; x < w; ++x)
        map.SetCell(x, h / 2, Plain(DirtTerrain, 0xFF00 + RoadKind));
    for (int32_t y = 0; y < h / 2; ++y)
        map.SetCell(w / 2, y, Plain(3, 0xFF00 + RiverKind));
    const int small = catalogue.Decoration(1);
    const int large = catalogue.Decoration(10);
    if (small >= 0)
        for (int32_t x = 2; x < w - 2; x += 7)
            map.SetCell(x, h - 2, Plain(3, static_cast<uint32_t>(small)));
    if (large >= 0) {
        map.SetCell(1, 0, Plain(3, static_cast<uint32_t>(large)));
        map.SetCell(w - 1, h - 1, Plain(3, static_cast<uint32_t>(large)));
    }
}

Army Guards(CreatureId creature, int32_t count)
{
    Army army;
    army.SetSlot(0, creature, count);
    return army;
}

// A hero with every primary stat set, at the cell.
std::unique_ptr<Hero> MakeHero(const HeroTemplate& t, MapPoint cell)
{
    auto hero = std::make_unique<Hero>(t);
    hero->BaseStats()[StatAttack] = 2 + static_cast<int32_t>(t.heroClass % 3);
    hero->BaseStats()[StatDefence] = 2;
    hero->BaseStats()[StatSpellPower] = 1 + static_cast<int32_t>(t.heroClass % 2);
    hero->BaseStats()[StatKnowledge] = 2;
    hero->SetPosition(cell);
    return hero;
}

bool AddItemsOfEveryKind(MapBuilder& map, const TemplateCatalogue& catalogue, int32_t y)
{
    const uint16_t fixed = catalogue.ArtifactOfLevel(3);
    const GameObjectDatabase& db = map.Database();
    const uint32_t sprite = db.artifacts.Count() > fixed ? db.artifacts.templates[fixed]->spriteId : 0;
    bool ok = map.AddItem(ResourcePile({2, y}, -1, 0));
    ok = map.AddItem(ResourcePile({3, y}, 0, 750)) && ok;
    ok = map.AddItem(ManaCrystal({4, y}, 0)) && ok;
    ok = map.AddItem(Campfire({5, y}, -1, -1, -1)) && ok;
    ok = map.AddItem(TreasureChest({6, y}, -1)) && ok;
    ok = map.AddItem(ArtifactItem({7, y}, RandomArtifactBase, 0)) && ok;
    ok = map.AddItem(ArtifactItem({8, y}, RandomArtifactBase + 2, 0)) && ok;
    ok = map.AddItem(ArtifactItem({9, y}, fixed, sprite)) && ok;
    ok = map.AddItem(SpellScrollItem({10, y}, 3)) && ok;
    ok = map.AddItem(Lamp({11, y}, -1)) && ok;
    KeyGuard border({12, y}, 2);
    border.Guards() = Guards(10, 0);
    border.SetMessage(u"Only the holders of the key may pass.");
    ok = map.AddItem(border) && ok;
    return ok;
}

bool AddEventsAndGroups(MapBuilder& map, int32_t y, int32_t x = 2)
{
    bool ok = true;
    const uint8_t flags[] = {MapEvent::ForHumans, MapEvent::ForComputers, MapEvent::ForHumans | MapEvent::Stays,
                             MapEvent::ForHumans | MapEvent::ForComputers};
    for (int i = 0; i < 4; ++i) {
        MapEvent event({x + 2 * i, y});
        event.SetFlags(flags[i]);
        event.SetPlayerMask(i == 0 ? 63u : (1u << i) | 1u);
        event.SetMessage(u"Something stirs.");
        event.SetRewardText(u"You find a purse.");
        event.Rewards() = {{RewardKind::Resource, Gold, 500}, {RewardKind::Experience, 0, 250}};
        if (i == 3)
            event.Guards() = Guards(4, 0);
        ok = map.AddEvent(event) && ok;
    }
    // Groups of every creature level, joining by chance, and one named creature.
    for (int level = 1; level <= 6; ++level) {
        MapGuard group({x + 2 * level, y + 2}, 0, 1, -1, MapGuardDisposition::MayJoin, level == 6);
        group.Stack() = {static_cast<CreatureId>(AnyCreatureSpec + level), 0};
        ok = map.AddGuard(group) && ok;
    }
    MapGuard named({x + 14, y + 2}, 7, 20, 10, MapGuardDisposition::Hostile, false);
    named.SetMessage(u"These will not move.");
    ok = map.AddGuard(named) && ok;
    return ok;
}

void AddTimedEvents(MapBuilder& map)
{
    TimedEvent once;
    once.message = u"A merchant caravan arrives.";
    once.firstDay = 2;
    once.amounts[0] = 1000;
    map.AddTimedEvent(once);
    TimedEvent tax;
    tax.message = u"The crown collects its tax.";
    tax.playerMask = 0x03;
    tax.firstDay = 7;
    tax.periodIndex = 7;
    tax.amounts[0] = -250;
    tax.amounts[1] = -2;
    map.AddTimedEvent(tax);
}

// The main map's castles stand in rows of seven, the four kingdoms' first.
MapPoint CastleSpot(int placed)
{
    return {5 + 6 * (placed % 7), 6 + 7 * (placed / 7)};
}

// Below each kingdom's castle, between it and the next row of castles: an ore pit to the left of the way
// down and a sawmill to the right, each a few steps from the gate behind a few weak creatures.
bool AddKingdomsWoodAndOre(const TemplateCatalogue& c, MapBuilder& map)
{
    const OwnableTemplate* ore = c.Ownable(ObjectsContent::MineTemplates + Ore);
    const OwnableTemplate* wood = c.Ownable(ObjectsContent::MineTemplates + Wood);
    if (!ore || !wood)
        return false;
    bool ok = true;
    for (int kingdom = 0; kingdom < 4; ++kingdom) {
        const MapPoint gate = CastleSpot(kingdom);
        ok = map.AddOwnable(*ore, {gate.x - 1, gate.y + 3}, -1, Guards(0, 15)) && ok;
        ok = map.AddOwnable(*wood, {gate.x + 2, gate.y + 3}, -1, Guards(6, 10)) && ok;
    }
    return ok;
}

// Castles of every race and size, owned by the four players and by nobody; two of random race; one
// written as the game saves it.
bool AddEveryCastle(const TemplateCatalogue& c, MapBuilder& map)
{
    bool ok = true;
    int placed = 0;
    for (uint32_t size = 1; size <= 3; ++size)
        for (uint32_t race = 0; race < 6; ++race) {
            const CastleTemplate* t = c.Castle(race, size);
            if (!t)
                return false;
            const MapPoint at = CastleSpot(placed);
            MapCastleRecord record;
            record.templateIndex = t->templateIndex;
            record.position = at;
            record.owner = placed < 4 ? placed : -1;
            if (placed % 3 == 0)
                record.name = u"Stonehold";
            if (placed % 2 == 0)
                record.garrison = Guards(static_cast<CreatureId>(6 * race), 0);
            record.buildingVersion = static_cast<uint8_t>(placed % 2);
            if (record.buildingVersion == 1)
                record.builtIndices = {0, 1};
            if (placed == 0)
                record.flags = MapCastleRecord::PlaceHeroFlag;
            ok = map.AddCastle(record) && ok;
            ++placed;
        }
    // Random-race castles: one taking its owner's race, one drawn.
    for (int i = 0; i < 2; ++i) {
        const CastleTemplate* t = c.Castle(RandomCastleRace, 1 + static_cast<uint32_t>(i));
        if (!t)
            return false;
        MapCastleRecord record;
        record.templateIndex = t->templateIndex;
        record.position = CastleSpot(placed);
        record.owner = i == 0 ? 1 : -1;
        record.flags = i == 0 ? MapCastleRecord::OwnerRaceFlag : 0;
        ok = map.AddCastle(record) && ok;
        ++placed;
    }
    // A castle written as the game saves it: every building of its list in the record.
    {
        const CastleTemplate* t = c.Castle(2, 2);
        if (!t)
            return false;
        Castle saved(*t, {44, 27}, String(u"Old Tower"), false);
        saved.Garrison() = Guards(12, 8);
        ok = map.AddSavedCastle(saved, 0) && ok;
    }
    return ok;
}

// Every visitable template in rows; three gates of one group and three obelisks.
bool AddEveryVisitable(const TemplateCatalogue& c, MapBuilder& map)
{
    bool ok = true;
    int32_t x = 2;
    int32_t y = 29;
    auto next = [&]() {
        const MapPoint at{x, y};
        x += 3;
        if (x >= map.Width() - 2) {
            x = 2;
            y += 2;
        }
        return at;
    };
    for (const auto& t : map.Database().visitableTemplates) {
        if (!t || t->kind == VisitableKind::TravelGate || t->kind == VisitableKind::Obelisk)
            continue;
        const bool guarded = t->kind == VisitableKind::Dwelling || t->kind == VisitableKind::Treasury;
        ok = map.AddVisitable(*t, next(), guarded ? Guards(3, 0) : Army{}, String()) && ok;
    }
    const VisitableTemplate* gate = c.Gate(1);
    const VisitableTemplate* obelisk = c.Visitable(VisitableKind::Obelisk);
    if (!gate || !obelisk)
        return false;
    for (int i = 0; i < 3; ++i) {
        ok = map.AddVisitable(*gate, next(), Army{}, String()) && ok;
        ok = map.AddVisitable(*obelisk, next(), Army{}, i == 0 ? String(u"Ancient runes.") : String()) && ok;
    }
    return ok;
}

// The main map: four players, every castle, every construction template, items, events and groups.
bool BuildMainMap(const TemplateCatalogue& c, MapBuilder& map)
{
    PaintTerrain(map, c);
    AddTimedEvents(map);
    bool ok = true;
    ok = AddEveryCastle(c, map) && ok;
    ok = AddEveryVisitable(c, map) && ok;

    // Mines: the first two owned, the rest free, every guard's count left to chance.
    for (size_t i = 0; i < map.Database().ownableTemplates.size(); ++i) {
        const OwnableTemplate* t = c.Ownable(i);
        ok = map.AddOwnable(*t, {static_cast<int32_t>(3 + 5 * i), 44}, i < 2 ? static_cast<int32_t>(i) : -1,
                            Guards(static_cast<CreatureId>(i), 0)) &&
            ok;
    }

    ok = AddItemsOfEveryKind(map, c, 26) && ok;
    ok = AddEventsAndGroups(map, 22) && ok;
    ok = AddKingdomsWoodAndOre(c, map) && ok;

    // Heroes: one per player, the human's named and carrying an artifact; one waits in the pool.
    for (int colour = 0; colour < 4; ++colour) {
        const HeroTemplate* t = c.HeroOfClass(static_cast<uint32_t>(colour));
        if (!t)
            return false;
        std::unique_ptr<Hero> hero = MakeHero(*t, {4 + 6 * colour, 3});
        if (colour == 0) {
            hero->SetName(u"Aldric");
            hero->Artifacts().PutInSlot(c.ArtifactOfLevel(1), 0);
        }
        ok = map.AddHero(*hero, colour) && ok;
    }
    const HeroTemplate* waiting = c.HeroOfClass(5, 1);
    if (!waiting)
        return false;
    std::unique_ptr<Hero> pooled = MakeHero(*waiting, InvalidMapPoint);
    pooled->SetName(u"Morwen");
    ok = map.AddPooledHero(*pooled) && ok;
    map.SetUltimate({20, 20}, 6);
    return ok;
}

// North of the duel's red castle, off the computer's road: the places that ask the player something, a
// dwelling of free goblins, a group that joins, one too weak to stay, and a border guard with its
// keymaster's tent. Every count and join value is fixed: nothing here draws from the generator, so the
// maps built after this one come out as before.
bool AddVisitQuestions(const TemplateCatalogue& c, MapBuilder& map)
{
    const VisitableTemplate* goblins = c.DwellingOf(6);
    const VisitableTemplate* greenTent = c.Visitable(VisitableKind::KeymasterTent, 1);
    if (!goblins || !greenTent || greenTent->fields.keyColour != 1)
        return false;
    bool ok = map.AddVisitable(*goblins, {8, 6}, Army{}, String());
    ok = map.AddGuard(MapGuard({9, 4}, 18, 4, 0, MapGuardDisposition::AlwaysJoins, true)) && ok;
    ok = map.AddItem(KeyGuard({7, 2}, 1)) && ok;
    ok = map.AddVisitable(*greenTent, {9, 2}, Army{}, String()) && ok;
    // A join value no diplomacy reaches: the group never offers itself, it only flees.
    ok = map.AddGuard(MapGuard({6, 1}, 30, 2, 99, MapGuardDisposition::MayJoin, true)) && ok;
    return ok;
}

// A road of cells from one cell to another, a diagonal step where both coordinates still differ, over
// every open cell on the way (what stands on the way keeps its ground).
void LayRoad(MapBuilder& map, MapPoint from, MapPoint to)
{
    MapPoint at = from;
    while (true) {
        if (map.IsOpen(at.x, at.y))
            map.SetCell(at.x, at.y, Plain(DirtTerrain, 0xFF00 + RoadKind));
        if (at.x == to.x && at.y == to.y)
            break;
        at.x += at.x < to.x ? 1 : at.x > to.x ? -1 : 0;
        at.y += at.y < to.y ? 1 : at.y > to.y ? -1 : 0;
    }
}

// A castle of the race and size for the colour, with the map's starting hero at its gate.
bool AddKingdomCastle(const TemplateCatalogue& c, MapBuilder& map, uint32_t race, uint32_t size, int32_t colour,
                      MapPoint gate)
{
    const CastleTemplate* t = c.Castle(race, size);
    if (!t)
        return false;
    MapCastleRecord record;
    record.templateIndex = t->templateIndex;
    record.owner = colour;
    record.position = gate;
    record.flags = MapCastleRecord::PlaceHeroFlag;
    return map.AddCastle(record);
}

// The duel keeps its first layout: the scripted games played on it follow its castles, heroes and mines.
bool BuildDuel(const TemplateCatalogue& c, MapBuilder& map)
{
    PaintTerrain(map, c);
    bool ok = true;
    for (int colour = 0; colour < 2; ++colour) {
        const CastleTemplate* t = c.Castle(static_cast<uint32_t>(colour * 5), 2);
        if (!t)
            return false;
        MapCastleRecord record;
        record.templateIndex = t->templateIndex;
        record.owner = map.Header().slots[static_cast<size_t>(colour)].colour;
        record.position = {colour == 0 ? 6 : 30, colour == 0 ? 8 : 30};
        record.flags = MapCastleRecord::PlaceHeroFlag;
        ok = map.AddCastle(record) && ok;
    }
    const OwnableTemplate* mine = c.Ownable(0);
    ok = map.AddOwnable(*mine, {18, 10}, -1, Guards(2, 0)) && ok;
    ok = map.AddOwnable(*mine, {18, 26}, -1, Guards(2, 0)) && ok;
    ok = AddItemsOfEveryKind(map, c, 14) && ok;
    ok = AddVisitQuestions(c, map) && ok;
    map.SetUltimate({-1, -1}, 0);
    return ok;
}

// Three kingdoms in three corners, each home turned to face the land between them; the fourth corner
// holds the events and groups of every kind.
bool BuildHotSeat(const TemplateCatalogue& c, MapBuilder& map)
{
    const int32_t far = map.Width() - 6;
    const std::array<MapPoint, 3> gates = {{{5, 5}, {far, 5}, {5, far}}};
    const std::array<Facing, 3> facings = {{{1, 1}, {-1, 1}, {1, -1}}};
    PaintPatchwork(map, 5, 4040);
    bool ok = true;
    for (int colour = 0; colour < 3; ++colour) {
        const size_t k = static_cast<size_t>(colour);
        const CastleTemplate* t = c.Castle(static_cast<uint32_t>(colour + 1), 1);
        const HeroTemplate* h = c.HeroOfClass(static_cast<uint32_t>(colour + 1));
        if (!t || !h)
            return false;
        MapCastleRecord record;
        record.templateIndex = t->templateIndex;
        record.owner = colour;
        record.position = gates[k];
        ok = map.AddCastle(record) && ok;
        std::unique_ptr<Hero> hero = MakeHero(*h, facings[k].From(gates[k], 1, 1));
        ok = map.AddHero(*hero, colour) && ok;
    }
    ok = AddEventsAndGroups(map, far - 8, far - 12) && ok;
    for (size_t k = 0; k < gates.size(); ++k)
        ok = AddHomeLand(map, c, gates[k], facings[k]) && ok;
    for (size_t k = 0; k < gates.size(); ++k)
        PaintHomeLand(map, gates[k], facings[k]);
    AddTimedEvents(map);
    map.SetUltimate({far - 3, far - 1}, 0);
    return ok;
}

// Wells and wandering groups over the whole plain, wherever the ground is open.
bool AddWilderness(const TemplateCatalogue& c, MapBuilder& map)
{
    bool ok = true;
    const VisitableTemplate* well = c.Visitable(VisitableKind::ManaSource);
    for (int32_t y = 20; y < map.Height() - 20 && well; y += 48)
        for (int32_t x = 20; x < map.Width() - 20; x += 48) {
            bool open = true;
            for (int32_t dy = -2; dy <= 6; ++dy)
                for (int32_t dx = -2; dx <= 6; ++dx)
                    open = open && map.IsOpen(x + dx, y + dy);
            if (!open)
                continue;
            ok = map.AddVisitable(*well, {x, y}, Army{}, String()) && ok;
            MapGuard group({x + 5, y + 5}, 0, 1, -1, MapGuardDisposition::MayJoin, false);
            group.Stack() = {static_cast<CreatureId>(AnyCreatureSpec + 1 + (x / 48) % 6), 0};
            ok = map.AddGuard(group) && ok;
        }
    return ok;
}

// A lake around a square valley, three cells wide, its shores mixing water and land.
void RingValley(MapBuilder& map, int32_t low, int32_t high)
{
    for (int32_t y = low - 4; y <= high + 4; ++y)
        for (int32_t x = low - 4; x <= high + 4; ++x) {
            const int32_t inside = std::min({x - low, y - low, high - x, high - y});
            if (inside == -1 || inside == -5)
                map.SetCell(x, y, CellOf(WaterTerrain, 3, WaterTerrain, 3));
            else if (inside < -1 && inside > -5)
                map.SetCell(x, y, Plain(WaterTerrain));
        }
}

// Two kingdoms a few days' ride apart in a valley in the middle of the plain, their homes facing each
// other across a road, the valley ringed by a lake so that a kingdom's heroes can neither lose nor be
// lost in the plain beyond, which is wild land as far as the eye can see.
bool BuildLargest(const TemplateCatalogue& c, MapBuilder& map)
{
    const int32_t centre = map.Width() / 2;
    const MapPoint first{centre - 20, centre - 20};
    const MapPoint second{map.Width() - first.x, map.Height() - first.y};
    PaintPatchwork(map, 24, 768768);
    RingValley(map, centre - 80, map.Width() - 1 - (centre - 80));
    bool ok = true;
    for (int k = 0; k < 2; ++k)
        ok = AddKingdomCastle(c, map, static_cast<uint32_t>(k), 3, map.Header().slots[static_cast<size_t>(k)].colour,
                              k == 0 ? first : second) &&
            ok;
    ok = AddHomeLand(map, c, first, Facing{1, 1}) && ok;
    ok = AddHomeLand(map, c, second, Facing{-1, -1}) && ok;
    PaintHomeLand(map, first, Facing{1, 1});
    PaintHomeLand(map, second, Facing{-1, -1});
    LayRoad(map, {first.x + 1, first.y + 1}, {second.x - 5, second.y + 1});
    ok = AddWilderness(c, map) && ok;
    map.SetUltimate({-1, -1}, 0);
    return ok;
}

bool Finish(const MapBuilder& map, const char* fileName, std::vector<SampleMapFile>& maps)
{
    MemoryStream file;
    if (!map.WriteFile(file))
        return false;
    maps.push_back({fileName, std::vector<uint8_t>(file.Data(), file.Data() + file.Size())});
    return true;
}

}  // namespace

bool BuildSampleMaps(GameObjectDatabase& database, std::vector<SampleMapFile>& maps)
{
    // The objects are the game's own classes; their constructors draw from a generator of this build's
    // own, so the maps come out the same every time.
    World scratch;
    scratch.SetSeed(20240611);
    ModelServices services;
    services.world = &scratch;
    services.database = &database;
    ScopedServices installed(services);
    const TemplateCatalogue catalogue(database);

    ScenarioInfo mainHeader =
        Header(u"Twin Rivers", u"Four kingdoms share a land of every kind.", 48, 1, 48101,
               {Slot(0, 0, PlayerSlot::ControlOpen, 0), Slot(1, PlayerSlot::RandomRace, 2, 1),
                Slot(2, 3, PlayerSlot::ControlComputer, 1), Slot(3, 5, PlayerSlot::ControlOpen, 1)});
    const HeroTemplate* named = catalogue.HeroOfClass(0);
    if (!named)
        return false;
    mainHeader.slots[0].heroId = named->templateIndex;
    MapBuilder main(database, mainHeader);
    MapBuilder duel(database,
                    Header(u"Duel", u"Two lords, one valley.", 36, 0, 3636,
                           {Slot(0, PlayerSlot::RandomRace, PlayerSlot::ControlHuman),
                            Slot(4, 4, PlayerSlot::ControlComputer, PlayerSlot::AllowedComputer)}));
    MapBuilder hotSeat(database,
                       Header(u"Three Crowns", u"Three players at one table.", 40, 1, 4040,
                              {Slot(0, 1, PlayerSlot::ControlHuman), Slot(1, 2, PlayerSlot::ControlHuman, 2),
                               Slot(2, 3, PlayerSlot::ControlHuman)}));
    MapBuilder largest(database,
                       Header(u"Endless Plains", u"As far as the eye can see.", LargestSampleMapSide, 3, 768768,
                              {Slot(2, 2, PlayerSlot::ControlHuman),
                               Slot(5, 4, PlayerSlot::ControlComputer, PlayerSlot::AllowedComputer)}));
    return BuildMainMap(catalogue, main) && Finish(main, "twinrivers.zvm", maps) && BuildDuel(catalogue, duel) &&
        Finish(duel, "duel.zvm", maps) && BuildHotSeat(catalogue, hotSeat) &&
        Finish(hotSeat, "threecrowns.zvm", maps) && BuildLargest(catalogue, largest) &&
        Finish(largest, "endless.zvm", maps);
}

bool BuildSampleMapFiles(const std::string& mapsFolder)
{
    GameObjectDatabase database;
    BuildSampleObjects(database);
    std::vector<SampleMapFile> maps;
    if (!BuildSampleMaps(database, maps)) {
        std::fprintf(stderr, "sample maps: a template is missing or a record does not fit\n");
        return false;
    }
    device::FileSystem::CreateDirectory(device::GamePath(mapsFolder));
    for (const SampleMapFile& map : maps) {
        const String path(device::GamePath(mapsFolder + map.fileName).c_str());
        if (!ReplaceWholeFile(path, map.image.data(), static_cast<uint32_t>(map.image.size()))) {
            std::fprintf(stderr, "sample maps: cannot write %s%s\n", mapsFolder.c_str(), map.fileName.c_str());
            return false;
        }
    }
    return true;
}
