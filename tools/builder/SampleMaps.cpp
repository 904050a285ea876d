#include "tools/builder/SampleMaps.h"

#include "device/FileSystem.h"
#include "game/model/armies/CreatureTable.h"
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
#include <optional>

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

// The map picture of an artifact laid on the ground; 0 for an id the database does not hold.
uint32_t ArtifactSprite(const MapBuilder& map, uint16_t id)
{
    const GameObjectDatabase& db = map.Database();
    return db.artifacts.Count() > id ? db.artifacts.templates[id]->spriteId : 0;
}

// A row of items of every kind from the cell on, to the right (step 1) or to the left (step -1).
bool AddItemsOfEveryKind(MapBuilder& map, const TemplateCatalogue& catalogue, int32_t y, int32_t x = 2,
                         int32_t step = 1)
{
    const uint16_t fixed = catalogue.ArtifactOfLevel(3);
    const auto at = [x, y, step](int32_t nth) { return MapPoint{x + step * nth, y}; };
    bool ok = map.AddItem(ResourcePile(at(0), -1, 0));
    ok = map.AddItem(ResourcePile(at(1), 0, 750)) && ok;
    ok = map.AddItem(ManaCrystal(at(2), 0)) && ok;
    ok = map.AddItem(Campfire(at(3), -1, -1, -1)) && ok;
    ok = map.AddItem(TreasureChest(at(4), -1)) && ok;
    ok = map.AddItem(ArtifactItem(at(5), RandomArtifactBase, 0)) && ok;
    ok = map.AddItem(ArtifactItem(at(6), RandomArtifactBase + 2, 0)) && ok;
    ok = map.AddItem(ArtifactItem(at(7), fixed, ArtifactSprite(map, fixed))) && ok;
    ok = map.AddItem(SpellScrollItem(at(8), 3)) && ok;
    ok = map.AddItem(Lamp(at(9), -1)) && ok;
    KeyGuard border(at(10), 2);
    border.Guards() = Guards(10, 0);
    border.SetMessage(u"Only the holders of the key may pass.");
    ok = map.AddItem(border) && ok;
    return ok;
}

// Events and groups of every kind from the cell on, to the right (step 1) or to the left (step -1).
bool AddEventsAndGroups(MapBuilder& map, int32_t y, int32_t x = 2, int32_t step = 1)
{
    bool ok = true;
    const uint8_t flags[] = {MapEvent::ForHumans, MapEvent::ForComputers, MapEvent::ForHumans | MapEvent::Stays,
                             MapEvent::ForHumans | MapEvent::ForComputers};
    for (int i = 0; i < 4; ++i) {
        MapEvent event({x + step * 2 * i, y});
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
        MapGuard group({x + step * 2 * level, y + 2}, 0, 1, -1, MapGuardDisposition::MayJoin, level == 6);
        group.Stack() = {static_cast<CreatureId>(AnyCreatureSpec + level), 0};
        ok = map.AddGuard(group) && ok;
    }
    MapGuard named({x + step * 14, y + 2}, 7, 20, 10, MapGuardDisposition::Hostile, false);
    named.SetMessage(u"These will not move.");
    ok = map.AddGuard(named) && ok;
    return ok;
}

// The tax falls on the kingdoms of the mask.
void AddTimedEvents(MapBuilder& map, uint8_t taxed = 0x03)
{
    TimedEvent once;
    once.message = u"A merchant caravan arrives.";
    once.firstDay = 2;
    once.amounts[0] = 1000;
    map.AddTimedEvent(once);
    TimedEvent tax;
    tax.message = u"The crown collects its tax.";
    tax.playerMask = taxed;
    tax.firstDay = 7;
    tax.periodIndex = 7;
    tax.amounts[0] = -250;
    tax.amounts[1] = -2;
    map.AddTimedEvent(tax);
}

void LayRoad(MapBuilder& map, MapPoint from, MapPoint to);

// ---- Twin Rivers: four kingdoms, one in each corner on a home mirrored into its own quarter of the map,
// and between them the castles of every race and size, the sites of every kind, items, events and groups.
// What stands in one quarter stands at the mirrored place in the other three, so that no kingdom's
// start is worth more than another's; the few things there is one of stand in the middle.

// The cell of the first quarter mirrored into quarter k (bit 0 across, bit 1 down). An object reaching
// `depth` cells up and to the left is mirrored as a whole, so that it covers the mirrored cells.
MapPoint InQuarter(const MapBuilder& map, MapPoint cell, int k, int32_t depth = 0)
{
    return {k & 1 ? map.Width() - 1 - cell.x + depth : cell.x, k & 2 ? map.Height() - 1 - cell.y + depth : cell.y};
}

Facing QuarterFacing(int k)
{
    return {k & 1 ? -1 : 1, k & 2 ? -1 : 1};
}

inline constexpr MapPoint TwinGate = {5, 5};

// Ground of every kind but water in blocks of six cells, the same in every quarter; a lake at the middle
// of each side, its shore mixing water and land; and the two rivers side by side down the middle.
void PaintTwinLand(MapBuilder& map)
{
    const int32_t w = map.Width();
    const int32_t h = map.Height();
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const int32_t bx = std::min(x, w - 1 - x) / 6;
            const int32_t by = std::min(y, h - 1 - y) / 6;
            map.SetCell(x, y, Plain(1 + (bx + 4 * by + 3) % (TerrainKindCount - 1)));
        }
    for (int32_t y = h / 2 - 3; y <= h / 2 + 2; ++y)
        for (int32_t x = 0; x < 4; ++x) {
            const bool shore = x == 3 || y == h / 2 - 3 || y == h / 2 + 2;
            map.SetCell(x, y, shore ? CellOf(WaterTerrain, 1, WaterTerrain, 1) : Plain(WaterTerrain));
            map.SetCell(w - 1 - x, y, shore ? CellOf(WaterTerrain, 1, WaterTerrain, 1) : Plain(WaterTerrain));
        }
}

void PaintTwinRivers(MapBuilder& map)
{
    for (int32_t y = 0; y < map.Height(); ++y)
        for (int32_t x = map.Width() / 2 - 1; x <= map.Width() / 2; ++x)
            if (map.IsOpen(x, y))
                map.SetCell(x, y, (map.Cell(x, y) & 0xFFFFu) | (0xFF00u + RiverKind) << 16);
}

// A castle nobody owns at the same place in every quarter, under the same garrison; between them the
// quarters hold the castles of every race and size that no kingdom starts with, and the drawn one. The
// second place's last two quarters take the large castles left over.
struct NeutralCastleSpot {
    MapPoint at;
    int32_t depth = 0;  // how far the largest castle of the place reaches back
    CreatureId guard = 0;
    int16_t count = 0;
    std::array<uint32_t, 4> races{};  // by quarter
    std::array<uint32_t, 4> sizes{};
};
inline constexpr std::array<NeutralCastleSpot, 4> NeutralCastles = {{
    {{9, 21}, 4, 9, 8, {{0, 1, 2, 3}}, {{3, 3, 3, 3}}},  // ogres
    {{18, 21}, 4, 8, 12, {{4, 5, 4, 5}}, {{2, 2, 3, 3}}},  // warg riders
    {{22, 5}, 3, 7, 15, {{0, 1, 2, 3}}, {{2, 2, 2, 2}}},  // orcs
    {{22, 15}, 2, 1, 25, {{1, 2, 4, RandomCastleRace}}, {{1, 1, 1, 1}}},  // archers
}};

bool AddNeutralCastles(const TemplateCatalogue& c, MapBuilder& map)
{
    bool ok = true;
    for (size_t spot = 0; spot < NeutralCastles.size(); ++spot)
        for (int k = 0; k < 4; ++k) {
            const NeutralCastleSpot& n = NeutralCastles[spot];
            const size_t i = static_cast<size_t>(k);
            const CastleTemplate* t = c.Castle(n.races[i], n.sizes[i]);
            if (!t)
                return false;
            MapCastleRecord record;
            record.templateIndex = t->templateIndex;
            record.position = InQuarter(map, n.at, k, n.depth);
            record.owner = -1;
            record.garrison = Guards(n.guard, n.count);
            if (spot == 0)
                record.name = u"Stonehold";
            if (spot == 2) {
                record.buildingVersion = 1;
                record.builtIndices = {0, 1};
            }
            ok = map.AddCastle(record) && ok;
        }
    // In the middle, a castle written as the game saves it: every building of its list in the record.
    const CastleTemplate* t = c.Castle(2, 2);
    if (!t)
        return false;
    Castle saved(*t, {map.Width() / 2 + 1, map.Height() / 2 + 1}, String(u"Old Tower"), false);
    saved.Garrison() = Guards(12, 8);
    return map.AddSavedCastle(saved, 0) && ok;
}

// The sites of every quarter, at the same places: what a kingdom finds beyond its home.
struct QuarterSite {
    VisitableKind kind = VisitableKind::Plain;
    int8_t nth = 0;  // -1: the quarter's own of the kind's first four
    MapPoint at;
    bool guarded = false;
};
inline constexpr std::array<QuarterSite, 9> QuarterSites = {{
    {VisitableKind::Plain, 0, {1, 1}},
    {VisitableKind::ExperienceSite, 0, {8, 1}},
    {VisitableKind::PrimarySkillSite, -1, {11, 1}},
    {VisitableKind::Shrine, 1, {14, 1}},
    {VisitableKind::WitchHut, 0, {1, 8}},
    {VisitableKind::Obelisk, 0, {18, 8}},
    {VisitableKind::LevelUpSite, 0, {21, 10}},
    {VisitableKind::Treasury, 0, {12, 20}, true},
    {VisitableKind::WeeklyResourceSite, 0, {20, 19}},
}};
inline constexpr MapPoint QuarterWatchtower = {5, 1};
inline constexpr MapPoint QuarterLighthouse = {4, 22};
// The mine each kingdom owns from the start, beside its castle.
inline constexpr MapPoint OwnedOrePit = {9, 4};

bool AddQuarterSites(const TemplateCatalogue& c, MapBuilder& map)
{
    bool ok = true;
    const OwnableTemplate* tower = c.Ownable(ObjectsContent::WatchtowerTemplate);
    const OwnableTemplate* light = c.Ownable(ObjectsContent::LighthouseTemplate);
    if (!tower || !light)
        return false;
    for (int k = 0; k < 4; ++k) {
        for (const QuarterSite& site : QuarterSites) {
            const VisitableTemplate* t = c.Visitable(site.kind, site.nth < 0 ? k : site.nth);
            ok = t &&
                map.AddVisitable(*t, InQuarter(map, site.at, k), site.guarded ? Guards(3, 20) : Army{},
                                 site.kind == VisitableKind::Obelisk && k == 0 ? String(u"Ancient runes.")
                                                                               : String()) &&
                ok;
        }
        ok = map.AddOwnable(*tower, InQuarter(map, QuarterWatchtower, k), -1, Guards(1, 10)) && ok;
        ok = map.AddOwnable(*light, InQuarter(map, QuarterLighthouse, k), -1, Guards(2, 10)) && ok;
    }
    return ok;
}

// The middle of the map: the three gates of one group, the ruins, a cache and a keymaster's tent.
bool AddMiddleSites(const TemplateCatalogue& c, MapBuilder& map)
{
    const VisitableTemplate* gate = c.Gate(1);
    const VisitableTemplate* ruins = c.Visitable(VisitableKind::PlainSite);
    const VisitableTemplate* cache = c.Visitable(VisitableKind::ResourceCache);
    const VisitableTemplate* tent = c.Visitable(VisitableKind::KeymasterTent, 2);
    if (!gate || !ruins || !cache || !tent)
        return false;
    // The two side gates turned half round about the centre from each other, as far from every kingdom.
    bool ok = map.AddVisitable(*gate, {6, 24}, Army{}, String());
    ok = map.AddVisitable(*gate, {map.Width() - 1 - 6, map.Height() - 1 - 24}, Army{}, String()) && ok;
    ok = map.AddVisitable(*gate, {23, 20}, Army{}, String()) && ok;
    ok = map.AddVisitable(*ruins, {20, 26}, Army{}, String()) && ok;
    ok = map.AddVisitable(*cache, {27, 26}, Army{}, String()) && ok;
    ok = map.AddVisitable(*tent, {23, 28}, Army{}, String()) && ok;
    return ok;
}

// The castle record of the slot's kingdom at the gate, of the size: of the race the slot names, or, where
// the slot leaves the race open, a castle that takes the race its player picks. Null without a template.
std::optional<MapCastleRecord> KingdomCastleRecord(const TemplateCatalogue& c, const MapBuilder& map, size_t slot,
                                                   uint32_t size, MapPoint gate)
{
    const PlayerSlot& owner = map.Header().slots[slot];
    const bool open = owner.race == PlayerSlot::RandomRace;
    const CastleTemplate* t = c.Castle(open ? RandomCastleRace : static_cast<uint32_t>(owner.race), size);
    if (!t)
        return std::nullopt;
    MapCastleRecord record;
    record.templateIndex = t->templateIndex;
    record.owner = owner.colour;
    record.position = gate;
    record.flags = open ? MapCastleRecord::OwnerRaceFlag : 0;
    return record;
}

// An army of the race's first two creatures worth about the amount: two of the second, the rest of the
// worth in the first, so that armies of every race are worth alike.
Army ArmyOfWorth(uint32_t race, uint32_t worth)
{
    const CreatureId first = static_cast<CreatureId>(6 * race);
    const CreatureId second = static_cast<CreatureId>(6 * race + 1);
    const uint32_t firstValue = CreatureOf(first).value;
    const uint32_t rest = worth - std::min<uint32_t>(worth, 2 * CreatureOf(second).value);
    Army army;
    army.SetSlot(0, first, static_cast<int32_t>((rest + firstValue / 2) / firstValue));
    army.SetSlot(1, second, 2);
    return army;
}

// What each Twin Rivers hero of a chosen race leads out: the two of a kingdom together are worth what the
// army of a castle's starting hero is on the mean over the six races, so that a kingdom of a chosen race
// starts as strong as one whose race is drawn.
inline constexpr uint32_t TwinArmyWorth = 700;

// Each kingdom's castle of its race with heroes of the race at its gate, the ore pit it owns beside it,
// and its home. A kingdom of a chosen race has two heroes placed by the map, the first carrying an
// artifact; the castle of a kingdom whose race is drawn when the game starts receives a starting hero of
// that race, as every such castle does, and the artifact lies on the ground by its gate.
bool AddTwinKingdoms(const TemplateCatalogue& c, MapBuilder& map)
{
    const OwnableTemplate* ore = c.Ownable(ObjectsContent::MineTemplates + Ore);
    if (!ore)
        return false;
    const uint16_t artifact = c.ArtifactOfLevel(1);
    bool ok = true;
    for (int k = 0; k < 4; ++k) {
        const size_t i = static_cast<size_t>(k);
        const MapPoint gate = InQuarter(map, TwinGate, k);
        std::optional<MapCastleRecord> record = KingdomCastleRecord(c, map, i, 1, gate);
        if (!record || record->owner != k)
            return false;
        // Out of the gate, which opens downwards whichever way the home faces, two rows down: a cell
        // straight below the gate would stand the leader's figure right under the other hero's, and the
        // two would read as one.
        const MapPoint outside{gate.x + QuarterFacing(k).sx, gate.y + 2};
        const int32_t race = map.Header().slots[i].race;
        if (race == PlayerSlot::RandomRace) {
            record->flags = static_cast<uint8_t>(record->flags | MapCastleRecord::PlaceHeroFlag);
            ok = map.AddCastle(*record) && ok;
            ok = map.AddItem(ArtifactItem(outside, artifact, ArtifactSprite(map, artifact))) && ok;
            continue;
        }
        const HeroTemplate* first = c.HeroOfClass(static_cast<uint32_t>(race));
        const HeroTemplate* second = c.HeroOfClass(static_cast<uint32_t>(race), 3);
        if (!first || !second)
            return false;
        ok = map.AddCastle(*record) && ok;
        std::unique_ptr<Hero> leader = MakeHero(*first, outside);
        if (k == 0)
            leader->SetName(u"Aldric");
        leader->Artifacts().PutInSlot(artifact, 0);
        leader->GetArmy() = ArmyOfWorth(static_cast<uint32_t>(race), TwinArmyWorth);
        ok = map.AddHero(*leader, k) && ok;
        std::unique_ptr<Hero> follower = MakeHero(*second, gate);
        follower->GetArmy() = ArmyOfWorth(static_cast<uint32_t>(race), TwinArmyWorth);
        ok = map.AddHero(*follower, k) && ok;
    }
    for (int k = 0; k < 4; ++k)
        ok = AddHomeLand(map, c, InQuarter(map, TwinGate, k), QuarterFacing(k)) && ok;
    for (int k = 0; k < 4; ++k)
        ok = map.AddOwnable(*ore, InQuarter(map, OwnedOrePit, k), k, Guards(0, 10)) && ok;
    return ok;
}

// The main map: four kingdoms, every castle, every kind of site, items, events and groups.
bool BuildMainMap(const TemplateCatalogue& c, MapBuilder& map)
{
    PaintTwinLand(map);
    AddTimedEvents(map, 0x0F);
    bool ok = AddTwinKingdoms(c, map);
    ok = AddNeutralCastles(c, map) && ok;
    ok = AddQuarterSites(c, map) && ok;
    ok = AddMiddleSites(c, map) && ok;
    // The items on the left, the events and groups on the right, and each mirrored across the rivers.
    ok = AddItemsOfEveryKind(map, c, 23, 8) && ok;
    ok = AddItemsOfEveryKind(map, c, 23, map.Width() - 1 - 8, -1) && ok;
    ok = AddEventsAndGroups(map, 22, 28) && ok;
    ok = AddEventsAndGroups(map, 22, map.Width() - 1 - 28, -1) && ok;
    const HeroTemplate* waiting = c.HeroOfClass(5, 1);
    if (!waiting)
        return false;
    std::unique_ptr<Hero> pooled = MakeHero(*waiting, InvalidMapPoint);
    pooled->SetName(u"Morwen");
    ok = map.AddPooledHero(*pooled) && ok;
    for (int k = 0; k < 4; ++k)
        PaintHomeLand(map, InQuarter(map, TwinGate, k), QuarterFacing(k));
    for (int k = 0; k < 4; ++k)
        LayRoad(map, InQuarter(map, {6, 6}, k), InQuarter(map, {16, 23}, k));
    PaintTwinRivers(map);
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

// The slot's castle with the map's starting hero at its gate.
bool AddKingdomCastle(const TemplateCatalogue& c, MapBuilder& map, size_t slot, uint32_t size, MapPoint gate)
{
    std::optional<MapCastleRecord> record = KingdomCastleRecord(c, map, slot, size, gate);
    if (!record)
        return false;
    record->flags = static_cast<uint8_t>(record->flags | MapCastleRecord::PlaceHeroFlag);
    return map.AddCastle(*record);
}

// What lies north of the red castle, the other way round south of the purple one, worth the same to the
// computer's lord: free goblins, centaurs that join and a group that only flees; and items as good as
// those of the red row, every value fixed.
bool AddPurpleCounterparts(const TemplateCatalogue& c, MapBuilder& map, int32_t y)
{
    const VisitableTemplate* goblins = c.DwellingOf(6);
    if (!goblins)
        return false;
    const int32_t w = map.Width();
    bool ok = map.AddVisitable(*goblins, {w - 8, map.Height() - 6}, Army{}, String());
    ok = map.AddGuard(MapGuard({w - 9, map.Height() - 4}, 18, 4, 0, MapGuardDisposition::AlwaysJoins, true)) && ok;
    ok = map.AddGuard(MapGuard({w - 6, map.Height() - 1}, 30, 2, 99, MapGuardDisposition::MayJoin, true)) && ok;
    const uint16_t fixed = c.ArtifactOfLevel(3);
    const auto sprite = [&map](uint16_t id) { return ArtifactSprite(map, id); };
    const uint16_t first = c.ArtifactOfLevel(1);
    const uint16_t second = c.ArtifactOfLevel(2);
    ok = map.AddItem(ResourcePile({w - 2, y}, Ore, 5)) && ok;
    ok = map.AddItem(ResourcePile({w - 3, y}, Gold, 750)) && ok;
    ok = map.AddItem(ManaCrystal({w - 4, y}, 10)) && ok;
    ok = map.AddItem(Campfire({w - 5, y}, 500, Wood, 5)) && ok;
    ok = map.AddItem(TreasureChest({w - 6, y}, 1000)) && ok;
    ok = map.AddItem(ArtifactItem({w - 7, y}, first, sprite(first))) && ok;
    ok = map.AddItem(ArtifactItem({w - 8, y}, second, sprite(second))) && ok;
    ok = map.AddItem(ArtifactItem({w - 9, y}, fixed, sprite(fixed))) && ok;
    ok = map.AddItem(SpellScrollItem({w - 10, y}, 3)) && ok;
    ok = map.AddItem(Lamp({w - 11, y}, 2)) && ok;
    return ok;
}

// Two kingdoms whose lands turn about the valley's centre: each castle's gate, its home and its gold
// mine stand where the other's stand turned half round.
bool BuildDuel(const TemplateCatalogue& c, MapBuilder& map)
{
    const MapPoint red{6, 8};
    const MapPoint purple{map.Width() - red.x, map.Height() - red.y};
    PaintPatchwork(map, 6, 3636);
    bool ok = AddKingdomCastle(c, map, 0, 2, red);
    ok = AddKingdomCastle(c, map, 1, 2, purple) && ok;
    const OwnableTemplate* mine = c.Ownable(0);
    ok = map.AddOwnable(*mine, {18, 10}, -1, Guards(2, 8)) && ok;
    ok = map.AddOwnable(*mine, {18, 26}, -1, Guards(2, 8)) && ok;
    ok = AddItemsOfEveryKind(map, c, 14) && ok;
    ok = AddVisitQuestions(c, map) && ok;
    ok = AddPurpleCounterparts(c, map, map.Height() - 14) && ok;
    ok = AddHomeLand(map, c, red, Facing{1, 1}, HomeExtras{false}) && ok;
    ok = AddHomeLand(map, c, purple, Facing{-1, -1}, HomeExtras{false}) && ok;
    PaintHomeLand(map, red, Facing{1, 1});
    PaintHomeLand(map, purple, Facing{-1, -1});
    LayRoad(map, {red.x + 1, red.y + 1}, {purple.x - 1, purple.y + 1});
    map.SetUltimate({-1, -1}, 0);
    return ok;
}

// The army each Three Crowns lord leads out: the first two creatures of his class's race, of one worth
// (about a thousand) for every kingdom, so that no start draws more than another's.
struct StartingArmy {
    uint16_t first;
    int32_t firstCount;
    uint16_t second;
    int32_t secondCount;
};
constexpr std::array<StartingArmy, 3> HotSeatArmies = {{
    {6, 19, 7, 2},  // goblins and orcs: 627 + 310
    {12, 17, 13, 2},  // young mages and white wolves: 697 + 298
    {18, 14, 19, 2},  // centaurs and gargoyles: 658 + 350
}};

// Three kingdoms in three corners, each home turned to face the land between them. Red, who moves first
// every day, holds a corner beside only one of the others: green, last but one, holds the corner between
// the two. The fourth corner holds the events and groups of every kind, and the crown taxes all three
// kingdoms alike.
bool BuildHotSeat(const TemplateCatalogue& c, MapBuilder& map)
{
    const int32_t far = map.Width() - 6;
    const std::array<MapPoint, 3> gates = {{{far, 5}, {5, 5}, {5, far}}};
    const std::array<Facing, 3> facings = {{{-1, 1}, {1, 1}, {1, -1}}};
    PaintPatchwork(map, 5, 4040);
    bool ok = true;
    for (int colour = 0; colour < 3; ++colour) {
        const size_t k = static_cast<size_t>(colour);
        const std::optional<MapCastleRecord> record = KingdomCastleRecord(c, map, k, 1, gates[k]);
        const HeroTemplate* h = c.HeroOfClass(static_cast<uint32_t>(colour + 1));
        if (!record || record->owner != colour || !h)
            return false;
        ok = map.AddCastle(*record) && ok;
        std::unique_ptr<Hero> hero = MakeHero(*h, facings[k].From(gates[k], 1, 1));
        const StartingArmy& army = HotSeatArmies[k];
        hero->GetArmy().Clear();
        hero->GetArmy().AddCreatures(army.first, army.firstCount);
        hero->GetArmy().AddCreatures(army.second, army.secondCount);
        ok = map.AddHero(*hero, colour) && ok;
    }
    // Beyond the homes, the row of groups centred on the diagonal between red's gate and blue's.
    ok = AddEventsAndGroups(map, far - 7, far - 13) && ok;
    // The homes go down from the top left corner on, the order in which their mines keep clear of the
    // neighbour's.
    static constexpr std::array<size_t, 3> cornerOrder = {1, 0, 2};
    for (size_t k : cornerOrder)
        ok = AddHomeLand(map, c, gates[k], facings[k]) && ok;
    for (size_t k : cornerOrder)
        PaintHomeLand(map, gates[k], facings[k]);
    AddTimedEvents(map, 0x07);
    map.SetUltimate({far - 3, far - 1}, 0);
    return ok;
}

// Wells and wandering groups over the whole plain, wherever the ground is open, those of the right half
// mirrored from the left's.
bool AddWilderness(const TemplateCatalogue& c, MapBuilder& map)
{
    const VisitableTemplate* well = c.Visitable(VisitableKind::ManaSource);
    if (!well)
        return false;
    const int32_t w = map.Width();
    // A well at the cell and its group five cells on across (the way the side goes) and five down.
    auto place = [&](MapPoint at, int32_t across, CreatureId creature) {
        for (int32_t dy = -2; dy <= 6; ++dy)
            for (int32_t dx = -2; dx <= 6; ++dx)
                if (!map.IsOpen(at.x + across * dx, at.y + dy))
                    return true;
        MapGuard group({at.x + 5 * across, at.y + 5}, 0, 1, -1, MapGuardDisposition::MayJoin, false);
        group.Stack() = {creature, 0};
        return map.AddVisitable(*well, at, Army{}, String()) && map.AddGuard(group);
    };
    bool ok = true;
    for (int32_t y = 20; y < map.Height() - 20; y += 48)
        for (int32_t x = 20; x + 6 < w / 2; x += 48) {
            const CreatureId creature = static_cast<CreatureId>(AnyCreatureSpec + 1 + (x / 48) % 6);
            ok = place({x, y}, 1, creature) && ok;
            ok = place({w - 1 - x, y}, -1, creature) && ok;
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

// The lord each Endless Plains kingdom starts with at its gate: the hero of its class the map names, as the
// pool makes him, leading the first two creatures of his race to one worth for both kingdoms (about the
// mean of an army a castle's starting hero draws). Which of the class's heroes matters as much as the
// worth: the first wizard (Magic Arrow and Air Magic) won three games in four at equal worth, whichever
// sorceress she met; the second of each class (Haste, and Bless with a point of attack) wins as often on
// either side.
inline constexpr int PlainsLordOfClass = 1;
inline constexpr uint32_t PlainsArmyWorth = 1400;

bool AddPlainsKingdom(const TemplateCatalogue& c, MapBuilder& map, size_t slot, MapPoint gate)
{
    const std::optional<MapCastleRecord> record = KingdomCastleRecord(c, map, slot, 3, gate);
    const uint32_t race = static_cast<uint32_t>(map.Header().slots[slot].race);
    const HeroTemplate* lord = c.HeroOfClass(race, PlainsLordOfClass);
    if (!record || !lord)
        return false;
    auto hero = std::make_unique<Hero>(*lord);
    hero->SetPosition(gate);
    hero->GetArmy() = ArmyOfWorth(race, PlainsArmyWorth);
    return map.AddCastle(*record) && map.AddHero(*hero, record->owner);
}

// Two kingdoms a few days' ride apart in a valley in the middle of the plain, their lands mirrored across
// its middle column and their homes facing each other across a road from gate to gate, the valley ringed
// by a lake so that a kingdom's heroes can neither lose nor be lost in the plain beyond, which is wild
// land as far as the eye can see.
bool BuildLargest(const TemplateCatalogue& c, MapBuilder& map)
{
    const int32_t centre = map.Width() / 2;
    const MapPoint first{centre - 20, centre - 10};
    const MapPoint second{map.Width() - 1 - first.x, first.y};
    PaintPatchwork(map, 24, 768768, Halves::Mirrored);
    RingValley(map, centre - 80, map.Width() - 1 - (centre - 80));
    bool ok = true;
    for (size_t k = 0; k < 2; ++k)
        ok = AddPlainsKingdom(c, map, k, k == 0 ? first : second) && ok;
    ok = AddHomeLand(map, c, first, Facing{1, 1}) && ok;
    ok = AddHomeLand(map, c, second, Facing{-1, 1}) && ok;
    PaintHomeLand(map, first, Facing{1, 1});
    PaintHomeLand(map, second, Facing{-1, 1});
    LayRoad(map, {first.x + 1, first.y + 1}, {second.x - 1, second.y + 1});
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
    MapBuilder duel(
        database,
        Header(u"Duel", u"Two lords, one valley.", 36, 0, 3636,
               {Slot(0, PlayerSlot::RandomRace, PlayerSlot::ControlHuman),
                Slot(4, PlayerSlot::RandomRace, PlayerSlot::ControlComputer, PlayerSlot::AllowedComputer)}));
    MapBuilder hotSeat(database,
                       Header(u"Three Crowns", u"Three players at one table.", 40, 1, 4040,
                              {Slot(0, 1, PlayerSlot::ControlHuman), Slot(1, 2, PlayerSlot::ControlHuman, 2),
                               Slot(2, 3, PlayerSlot::ControlHuman)}));
    // The seed of a game begun from the menu: one whose first month, in the days a player passes walking
    // east (scripts/human-days.sh, the benchmarks' sessions), is a month of a creature, the heaviest month
    // the largest map has, and whose walker keeps ahead of the computer's heroes for a hundred days.
    MapBuilder largest(database,
                       Header(u"Endless Plains", u"As far as the eye can see.", LargestSampleMapSide, 3, 768777,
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
