// The body of scenario maps and saved games: timed events, cells, each player's puzzle and fog, the
// visitable, capturable and castle constructions, the ultimate artifact, items, events, wandering groups,
// the heroes on the map and the hero pool, packed and enciphered after the plain header.
//
// A file is untrusted. The body is read into a World of its own, with a hero pool and castle names of its
// own installed in the database for the time of the read; any short read, unknown kind, index, count or
// size out of range refuses the whole file and the running game is untouched. Only a body read to its end
// takes the place of the current game.
//
// The players' puzzle and fog records go by ascending colour, as the header of a saved game lists its
// slots: a reload that builds the players in another order (humans first) still gives each its own.

#include "game/model/world/World.h"

#include "device/Clock.h"
#include "game/media/DataCipher.h"
#include "game/media/LzBlock.h"
#include "game/model/castles/Castle.h"
#include "game/model/files/GameObjectDatabase.h"
#include "game/model/files/RecordFields.h"
#include "game/model/files/WorldFileBuffers.h"
#include "game/model/heroes/Hero.h"
#include "game/model/heroes/HeroRecord.h"
#include "game/model/heroes/Player.h"
#include "game/model/heroes/StartingResources.h"
#include "game/model/mapobjects/MapEvent.h"
#include "game/model/mapobjects/MapGuard.h"
#include "game/model/mapobjects/MapItem.h"
#include "game/model/mapobjects/OwnableConstruction.h"
#include "game/model/mapobjects/TravelGate.h"
#include "game/model/mapobjects/VisitableConstruction.h"
#include "game/model/program/GameServices.h"
#include "game/model/world/FogMap.h"
#include "game/model/world/Passability.h"
#include "game/model/world/PlayerVisibility.h"
#include "game/model/world/ScenarioInfo.h"
#include "game/model/world/Terrain.h"
#include "vuvoz/io/FileStream.h"
#include "vuvoz/io/MemoryStream.h"
#include "vuvoz/io/StreamRecords.h"

#include <algorithm>
#include <bit>
#include <new>
#include <utility>

namespace {

inline constexpr uint32_t VisitableMinBytes = 2 + 4 + 7 * 6 + 4 + 2 + 1;
inline constexpr uint32_t OwnableMinBytes = 2 + 1 + 4 + 7 * 6;
inline constexpr uint32_t CastleMinBytes = 2 + 4 + 1 + 4 + 1;
inline constexpr uint32_t ItemMinBytes = 1 + 4 + 7 * 6 + 4;
inline constexpr uint32_t EventMinBytes = 4 + 7 * 6 + 4 + 4 + 4 + 2 + 1;
inline constexpr uint32_t GuardMinBytes = 6 + 3 + 4 + 4;
inline constexpr uint32_t HeroMinBytes = 2 + 1 + 4 + 1 + 4 + 4 + 4 + 4;
inline constexpr uint32_t MapSaveTimeDivisor = 600000000u;

// The players in ascending colour: the order of their puzzle and fog records.
std::vector<Player*> PlayersByColour(const World& world)
{
    std::vector<Player*> players;
    for (int i = 0; i < world.PlayerCount(); ++i)
        players.push_back(world.PlayerAt(i));
    std::sort(players.begin(), players.end(),
              [](const Player* a, const Player* b) { return a->Colour() < b->Colour(); });
    return players;
}

uint32_t SaveTimeNow()
{
    uint64_t fileTime = 0;
    if (!device::LocalTimeToFileTime(device::GetLocalTime(), fileTime))
        return 0;
    return static_cast<uint32_t>(fileTime / MapSaveTimeDivisor);
}

bool ValidArmy(const Army& army)
{
    for (const CreatureStack& stack : army.slots)
        if (stack.type < NoCreature || stack.type >= CreatureCount || stack.count < 0)
            return false;
    return true;
}

// Reads a section's u16 count and checks that the records can be there at all.
bool ReadCount(MemoryStream& stream, uint32_t minRecordBytes, size_t& count)
{
    RecordReader r(stream);
    return r.CountOnly<uint16_t>(count, minRecordBytes) && RecordDone(r);
}

// Writes a section's u16 count; false for more records than it can hold.
bool WriteCount(MemoryStream& stream, size_t count)
{
    RecordWriter w(stream);
    return w.CountOnly<uint16_t>(count, 0) && RecordDone(w);
}

// The ultimate artifact's section. The cell is fixed once a game starts, so a saved game keeps no
// search square.
struct UltimateRecord {
    uint16_t obelisks = 0;
    MapPoint cell;
    uint8_t searchHalfSize = 0;
    uint8_t found = 0;
};

template <typename Archive>
void TransferUltimate(Archive& a, RecordRef<Archive, UltimateRecord> ultimate)
{
    a.template As<uint16_t>(ultimate.obelisks);
    TransferPoint(a, ultimate.cell);
    a.template As<uint8_t>(ultimate.searchHalfSize);
    a.template As<uint8_t>(ultimate.found);
}

// A counted list of records, each read whole by readOne and handed to addOne; false at the first that
// fails.
template <typename ReadOne, typename AddOne>
bool ReadRecordList(MemoryStream& stream, uint32_t minRecordBytes, ReadOne readOne, AddOne addOne)
{
    size_t count = 0;
    if (!ReadCount(stream, minRecordBytes, count))
        return false;
    for (size_t i = 0; i < count; ++i) {
        auto record = readOne(stream);
        if (!record)
            return false;
        addOne(std::move(record));
    }
    return true;
}

// The hero pool and castle names the read draws from, in the database for the life of the object; the
// running game's are put back unless the read is kept.
class PoolExchange {
public:
    explicit PoolExchange(GameObjectDatabase& database) : m_database(database)
    {
        std::swap(m_database.heroPool, m_pool);
        std::swap(m_database.castleNamePool, m_names);
        std::swap(m_database.heroPoolFilled, m_filled);
    }
    ~PoolExchange()
    {
        if (!m_kept)
            Exchange();
    }
    void Exchange()
    {
        std::swap(m_database.heroPool, m_pool);
        std::swap(m_database.castleNamePool, m_names);
        std::swap(m_database.heroPoolFilled, m_filled);
    }
    // The read pools stay; the running game's are freed with this object.
    void Keep() { m_kept = true; }

private:
    GameObjectDatabase& m_database;
    HeroPool m_pool;
    CastleNamePool m_names;
    bool m_filled = false;
    bool m_kept = false;
};

// The services a body is read under: the world being read, the tables and the computer players that
// make its players, and for every other slot (the game, its screens, dialogs and feedback) the headless
// stand-in. The installed services come back when the read ends, accepted or refused.
class ReadingServices {
public:
    explicit ReadingServices(World& read) : m_saved(Services())
    {
        ModelServices reading;
        reading.world = &read;
        reading.database = m_saved.database;
        reading.settings = m_saved.settings;
        reading.computers = m_saved.computers;
        reading.spells = m_saved.spells;
        Services() = reading;
    }
    ~ReadingServices() { Restore(); }
    ReadingServices(const ReadingServices&) = delete;
    ReadingServices& operator=(const ReadingServices&) = delete;
    void Restore() { Services() = m_saved; }

private:
    const ModelServices m_saved;
};

// Where a visitable construction stands, before its own record.
struct VisitablePlace {
    uint16_t templateIndex = 0;
    MapPoint cell;
};

template <typename Archive>
void TransferVisitablePlace(Archive& a, RecordRef<Archive, VisitablePlace> place)
{
    a.template As<uint16_t>(place.templateIndex);
    TransferPoint(a, place.cell);
}

struct LoadedHero {
    Hero* hero;
    MapPoint destination;
};

// Reads the body into a World that holds nothing yet, one section at a time in the order World::SaveBody
// writes them; each reader is false at the first damaged record.
class BodyReader {
public:
    BodyReader(World& world, const ScenarioInfo& info, MemoryStream& in, GameObjectDatabase& database,
               std::vector<LoadedHero>& walks, std::vector<uint32_t>& decorated)
        : m_world(world), m_info(info), m_in(in), m_database(database), m_walks(walks), m_decorated(decorated)
    { }

    bool Read()
    {
        TakeHeaderFacts();
        return ReadTimedEvents(m_in, m_world.timedEvents) && ReadCells() && CreatePlayers() && ReadPuzzlesAndFog() &&
            ReadVisitables() && ReadOwnables() && ReadCastles() && ReadUltimate() && ReadItemsEventsAndGroups() &&
            ReadMapHeroes() && ReadHeroPool() && m_in.Ok() && Finish();
    }

private:
    void TakeHeaderFacts()
    {
        m_world.SetGameMode(m_info.gameMode);
        m_world.SetDifficulty(m_info.difficulty);
        m_world.SetMapSizeClass(m_info.mapSizeClass);
        m_world.name = m_info.name;
        m_world.description = m_info.description;
        m_world.thirdText = m_info.thirdText;
        m_world.author = m_info.author;
        m_world.SetDay(m_info.day);
        m_world.SetWeekNews(WeekInfo{0, WeekKind::Ordinary, -1, 0});
        m_world.timedEvents.clear();
    }

    // 2. Cells, read and checked in one pass over the block, which lays the ground of the passability.
    bool ReadCells()
    {
        if (m_info.width <= 0 || m_info.height <= 0)
            return false;
        const uint64_t cellBytes =
            uint64_t{static_cast<uint32_t>(m_info.width)} * static_cast<uint32_t>(m_info.height) * 4;
        if (cellBytes > m_in.Remaining())
            return false;
        if (uint32_t* const cells = CellsToLend())
            return m_world.ResetWithLentCells(m_info.width, m_info.height, cells, KeptWorldFileBuffers().cells,
                                              static_cast<uint32_t>(m_database.avatars.avatars.size()),
                                              static_cast<uint32_t>(m_database.pathElementKinds.size()),
                                              &m_decorated) &&
                m_in.Skip(static_cast<uint32_t>(cellBytes));
        return m_world.ResetWithCells(m_info.width, m_info.height, m_in.Data() + m_in.Position(),
                                      static_cast<uint32_t>(m_database.avatars.avatars.size()),
                                      static_cast<uint32_t>(m_database.pathElementKinds.size()), &m_decorated) &&
            m_in.Skip(static_cast<uint32_t>(cellBytes));
    }

    // The cells where they lie in the kept body, for the world to keep them there: on a little-endian host
    // (they are the grid's words as they stand), the body moved on by the few bytes that align them when
    // the timed events before them left them off a 4-byte boundary. Null when they are read from another
    // stream or the body has no room to move on.
    uint32_t* CellsToLend()
    {
        WorldFileBuffers& kept = KeptWorldFileBuffers();
        if (std::endian::native != std::endian::little || &m_in != &kept.body || kept.body.MutableData() == nullptr)
            return nullptr;
        const uintptr_t at = reinterpret_cast<uintptr_t>(kept.body.MutableData() + m_in.Position());
        if (at % alignof(uint32_t) != 0 &&
            !kept.MoveBodyOn(static_cast<uint32_t>(alignof(uint32_t) - at % alignof(uint32_t))))
            return nullptr;
        return reinterpret_cast<uint32_t*>(kept.body.MutableData() + m_in.Position());
    }

    // Players, one per slot in slot order. Their fog follows in the body, so it is not cleared first.
    bool CreatePlayers()
    {
        const bool fromMap = m_info.isMap != 0;
        m_world.SetPlayersFogFollows(true);
        for (const PlayerSlot& slot : m_info.slots) {
            if (slot.race < 0 || slot.race > PlayerSlot::RandomRace)
                return false;
            const int32_t faction =
                slot.race == PlayerSlot::RandomRace ? m_world.Random().Random(FactionCount) : slot.race;
            Player* player = m_world.CreatePlayer(slot.typeByte, slot.colour, faction + 1, slot.control);
            if (!player)
                return false;
            player->SetKeyMask(slot.keys);
            const bool computer = slot.control == PlayerSlot::ControlComputer;
            player->Resources() = fromMap ? StartingResources(m_info.difficulty, computer) : slot.resources;
        }
        return m_world.PlayerCount() != 0;
    }

    // 3. Each player's puzzle and fog, by ascending colour.
    bool ReadPuzzlesAndFog()
    {
        for (Player* player : PlayersByColour(m_world))
            if (!LoadPlayerMapState(*player, m_in, m_world.Random()))
                return false;
        m_world.SetPlayersFogFollows(false);
        return true;
    }

    // 4. Visitable constructions.
    bool ReadVisitables()
    {
        size_t count = 0;
        if (!ReadCount(m_in, VisitableMinBytes, count))
            return false;
        const auto& templates = m_database.visitableTemplates;
        for (size_t i = 0; i < count; ++i) {
            VisitablePlace place;
            RecordReader r(m_in);
            TransferVisitablePlace(r, place);
            const uint16_t index = place.templateIndex;
            const MapPoint cell = place.cell;
            if (!RecordDone(r) || index >= templates.size() || !templates[index])
                return false;
            std::unique_ptr<VisitableConstruction> construction = templates[index]->CreateInstance(cell);
            uint8_t state = 0;
            if (!construction || !construction->Load(m_in, state) || !ValidArmy(construction->Guards()))
                return false;
            m_world.AddConstruction(std::move(construction));
        }
        return true;
    }

    // 5. Capturable constructions: unowned first, then each player's.
    bool ReadOwnables()
    {
        size_t count = 0;
        if (!ReadCount(m_in, OwnableMinBytes, count))
            return false;
        for (size_t i = 0; i < count; ++i) {
            std::unique_ptr<OwnableConstruction> construction = ReadOwnableRecord(m_in, m_database.ownableTemplates);
            if (!construction || !OwnerKnown(construction->Owner()))
                return false;
            m_world.AddOwnableConstruction(std::move(construction), false);
        }
        return true;
    }

    // 6. Castles, in the same order.
    bool ReadCastles()
    {
        size_t count = 0;
        if (!ReadCount(m_in, CastleMinBytes, count))
            return false;
        for (size_t i = 0; i < count; ++i) {
            std::unique_ptr<Castle> castle = ReadCastleRecord(m_in, m_database.castleTemplates);
            if (!castle || !OwnerKnown(castle->Owner()))
                return false;
            m_castles.push_back(castle.get());
            m_world.AddCastle(std::move(castle), false);
        }
        return true;
    }

    bool OwnerKnown(int32_t owner) const { return owner == NoOwner || m_world.FindPlayer(owner); }

    // 7. The ultimate artifact.
    bool ReadUltimate()
    {
        UltimateRecord ultimate;
        if (!ReadRecord(m_in, ultimate, [](auto& a, auto& fields) { TransferUltimate(a, fields); }))
            return false;
        m_world.SetObeliskCount(ultimate.obelisks);
        m_world.ultimateCell = ultimate.cell;
        m_world.ultimateSearchHalfSize = ultimate.searchHalfSize;
        m_world.ultimateFound = ultimate.found;
        return true;
    }

    // 8. Items, 9. events, 10. wandering groups.
    bool ReadItemsEventsAndGroups()
    {
        World& world = m_world;
        return ReadRecordList(m_in, ItemMinBytes, ReadMapItemRecord,
                              [&world](std::unique_ptr<MapItem> item) { world.AddMapItem(std::move(item)); }) &&
            ReadRecordList(m_in, EventMinBytes, ReadMapEventRecord,
                           [&world](std::unique_ptr<MapEvent> event) { world.AddMapEvent(std::move(event)); }) &&
            ReadRecordList(m_in, GuardMinBytes, ReadMapGuardRecord,
                           [&world](std::unique_ptr<MapGuard> guard) { world.AddGuard(std::move(guard)); });
    }

    // 11. Heroes on the map, each taken from the pool and put into its cell.
    bool ReadMapHeroes()
    {
        size_t count = 0;
        if (!ReadCount(m_in, HeroMinBytes, count))
            return false;
        for (size_t i = 0; i < count; ++i) {
            HeroPlacement placement;
            std::unique_ptr<Hero> hero = ReadHeroRecord(m_in, m_database.heroPool, true, placement);
            if (!hero)
                return false;
            Player* owner = placement.owner == NoOwner ? nullptr : m_world.FindPlayer(placement.owner);
            const MapPoint cell = placement.position;
            if (!owner || !m_world.Contains(cell.x, cell.y))
                return false;
            // A hero stands on open ground or on a construction, never on a second hero, an item or a group.
            if (const MapEntity* present = m_world.ObjectAt(cell.x, cell.y); present && !present->IsConstruction())
                return false;
            Hero* placed = hero.get();
            if (!m_world.AddHero(hero, *owner, cell, placement.facing, false))
                return false;
            m_walks.push_back({placed, placement.destination});
        }
        return true;
    }

    // 12. The hero pool.
    bool ReadHeroPool()
    {
        size_t count = 0;
        if (!ReadCount(m_in, HeroMinBytes, count))
            return false;
        for (size_t i = 0; i < count; ++i) {
            HeroPlacement placement;
            std::unique_ptr<Hero> hero = ReadHeroRecord(m_in, m_database.heroPool, false, placement);
            if (!hero)
                return false;
            hero->ReturnToPool(false);
            m_database.heroPool.Add(std::move(hero));
        }
        return true;
    }

    // After reading: castles set up in read order, taverns, the selected heroes, the gates paired.
    bool Finish()
    {
        for (Castle* castle : m_castles)
            castle->InitAfterLoad();
        for (int i = 0; i < m_world.PlayerCount(); ++i) {
            Player* player = m_world.PlayerAt(i);
            player->PickTavernHero(nullptr);
            if (player->Kind() != Player::KindHuman)
                continue;
            for (const PlayerSlot& slot : m_info.slots)
                if (slot.colour == player->Colour() && slot.heroId != PlayerSlot::NoHero)
                    player->SelectHeroById(slot.heroId);
        }
        PairTravelGates(m_world);
        return !m_world.ObjectGridOverflowed();
    }

    World& m_world;
    const ScenarioInfo& m_info;
    MemoryStream& m_in;
    GameObjectDatabase& m_database;
    std::vector<LoadedHero>& m_walks;
    std::vector<uint32_t>& m_decorated;
    std::vector<Castle*> m_castles;
};

}  // namespace

// ---- Swapping.

// World adds no member of its own: every piece of state is in WorldState, which is exchanged whole.
static_assert(sizeof(World) == sizeof(CellMap) + sizeof(WorldState), "a World's state belongs in WorldState");

void World::Swap(World& other)
{
    std::swap(m_cells, other.m_cells);
    // A player vanquished in its own turn is still alive until the next tick: it belongs to its game, so
    // goes with the rest of the record.
    std::swap(static_cast<WorldState&>(*this), static_cast<WorldState&>(other));
    // What the players worked out from either map holds for neither now.
    NotePassabilityChanged();
    other.NotePassabilityChanged();
}

namespace {

// The body's cells and every player's fog grid, a byte a point each, which every save of the game writes.
uint64_t GridBytes(int32_t width, int32_t height, uint64_t players)
{
    const uint64_t cells = uint64_t(width > 0 ? width : 0) * uint64_t(height > 0 ? height : 0);
    const uint64_t fog = (uint64_t(width > 0 ? width : 0) + 2 * FogMap::Border) *
        (uint64_t(height > 0 ? height : 0) + 2 * FogMap::Border);
    return cells * 4 + fog * players;
}

// Those grids and a block for the records around them: room for a whole save, so that the body does not
// grow (and move) as the last fog is written.
uint64_t BulkBytes(int32_t width, int32_t height, uint64_t players)
{
    return GridBytes(width, height, players) + World::SaveBlockSize();
}

}  // namespace

void World::ExpectLoadOf(const ScenarioInfo& info)
{
    const uint64_t bytes = BulkBytes(info.width, info.height, info.slots.size());
    KeptWorldFileBuffers().Expect(bytes < LzBlockMaxUnpackedSize ? bytes : 0,
                                  GridBytes(info.width, info.height, info.slots.size()));
}

// ---- Loading.

bool World::LoadPacked(const ScenarioInfo& info, uint8_t* packed, uint32_t length)
{
    DataFileKind kind;
    if (packed == nullptr || length == 0 || !DataFileKindForScenario(info.kind, kind))
        return false;
    // The body is unpacked over: the world living in it takes its cells back first, and so stays whole
    // when this file is refused.
    WorldFileBuffers& kept = KeptWorldFileBuffers();
    if (!kept.cells.Evict())
        return false;
    // Unpacked into the kept body, which the next save writes into again: the room that save needs is
    // taken now, uncleared, so that it does not move the body into fresh memory at the first End Turn.
    // A large map's is laid on huge pages: the unpacking and the first save's fog, which a map's body
    // does not hold, then fault a few huge pages in rather than a page every 4 KB. The world read from it
    // keeps its cells there (BodyReader::CellsToLend).
    MemoryStream& body = kept.body;
    body.Empty();
    kept.lead = 0;
    // Expected first, so that a larger room expected before is given back before this one is taken, not
    // after; what the unpacking leaves of the room (the first save's fog) is faulted in before that save.
    ExpectLoadOf(info);
    const uint64_t saveBytes = BulkBytes(info.width, info.height, info.slots.size());
    if (saveBytes < LzBlockMaxUnpackedSize)
        body.ReserveWhole(static_cast<uint32_t>(saveBytes));
    if (UnpackDataBodyReusing(kind, packed, length, body) == 0)
        return false;
    const bool loaded = LoadBody(info, body);
    body.Empty();
    return loaded;
}

bool World::LoadBody(const ScenarioInfo& chosen, MemoryStream& body)
{
    GameObjectDatabase* database = Services().database;
    if (!database || chosen.kind > ScenarioInfo::KindSavedGame)
        return false;
    // A map that leaves the difficulty to the player and was started without a choice is played, and
    // saved, at normal difficulty: a saved game must name one, or it would not load again.
    ScenarioInfo info = chosen;
    if (info.difficulty == ScenarioInfo::DifficultyOpen)
        info.difficulty = ScenarioInfo::DifficultyNormal;
    std::unique_ptr<World> fresh(new (std::nothrow) World());
    if (!fresh)
        return false;
    World* const installed = Services().world;
    // The read and the swap run with none of the game's screens and dialogs told: until the file is
    // accepted, nothing shown may follow the world being read, and a refusal has nothing to put back.
    ReadingServices reading(*fresh);
    fresh->SetSeed(info.seed != 0 ? info.seed : device::TickCount());
    fresh->SetDifficulty(info.difficulty);

    bool ok = false;
    std::vector<LoadedHero> walks;
    std::vector<uint32_t> decorated;
    {
        PoolExchange pools(*database);
        database->BuildHeroPool();
        database->castleNamePool.Reset();
        database->heroPoolFilled = true;
        ok = BodyReader(*fresh, info, body, *database, walks, decorated).Read() && body.Ok();
        if (!ok) {
            // Torn down with the read pools in place: its tavern heroes go back to them, not to the game's.
            fresh.reset();
            return false;
        }
        // The running game leaves with its own pools, so none of its heroes lands in the new pool.
        Swap(*fresh);
        pools.Exchange();
        Services().world = fresh.get();
        fresh.reset();
        pools.Exchange();
        pools.Keep();
    }
    reading.Restore();

    // Saved walks are planned once passability and every object exist. The cells are as read, and the
    // read laid their ground: only the decorations and constructions are stamped.
    Services().world = this;
    StampPassability(*this, decorated);
    for (const LoadedHero& walk : walks)
        if (!(walk.destination == walk.hero->Position()) && Contains(walk.destination.x, walk.destination.y))
            walk.hero->SetTargetAndMove(walk.destination);
    Services().world = installed;
    return true;
}

// ---- Saving.

namespace {

// Writes the body of a saved game, section by section as BodyReader reads it; each writer is false when
// its section cannot be written (more records than its count holds, a record that does not fit).
class BodyWriter {
public:
    BodyWriter(const World& world, MemoryStream& out, const GameObjectDatabase* database)
        : m_world(world), m_out(out), m_database(database)
    { }

    // 1. Timed events.
    bool WriteTimedEvents() { return ::WriteTimedEvents(m_out, m_world.timedEvents); }

    bool WriteRest()
    {
        return WriteCells() && WritePuzzlesAndFog() && WriteVisitables() && WriteOwnables() && WriteCastles() &&
            WriteUltimate() && WriteItemsEventsAndGroups() && WriteMapHeroes() && WriteHeroPool();
    }

private:
    // 2. Cells, row-major as little-endian words, as the grid holds them on a little-endian host.
    bool WriteCells()
    {
        const uint32_t cellCount = static_cast<uint32_t>(m_world.Width()) * static_cast<uint32_t>(m_world.Height());
        if constexpr (std::endian::native == std::endian::little) {
            // Cells that live in the body where they go (SaveKeptBody) are counted as written, not copied
            // onto themselves.
            const uint8_t* const at = m_out.MutableData() ? m_out.MutableData() + m_out.Position() : nullptr;
            if (cellCount != 0 && at == reinterpret_cast<const uint8_t*>(m_world.Cells()) &&
                m_out.Reserve(cellCount * 4)) {
                m_out.Commit(cellCount * 4);
                return true;
            }
            return cellCount == 0 || m_out.Write(m_world.Cells(), cellCount, 4) == cellCount;
        } else {
            bool ok = true;
            for (uint32_t i = 0; i < cellCount; ++i)
                ok = m_out.WriteU32(m_world.Cells()[i]) && ok;
            return ok;
        }
    }

    // 3. Each player's puzzle and fog, by ascending colour.
    bool WritePuzzlesAndFog()
    {
        bool ok = true;
        for (const Player* player : PlayersByColour(m_world))
            ok = SavePlayerMapState(*player, m_out) && ok;
        return ok;
    }

    // 4. Visitable constructions.
    bool WriteVisitables()
    {
        const auto& constructions = m_world.Constructions();
        bool ok = WriteCount(m_out, constructions.size());
        for (size_t i = 0; ok && i < constructions.size(); ++i) {
            const VisitableConstruction& construction = *constructions[i];
            RecordWriter w(m_out);
            TransferVisitablePlace(w, VisitablePlace{construction.Template().templateIndex, construction.Position()});
            ok = RecordDone(w) && construction.Save(m_out);
        }
        return ok;
    }

    // 5. Capturable constructions: unowned first, then each player's.
    bool WriteOwnables()
    {
        return WriteConstructions(
            m_world.UnownedOwnables(), [](const Player& p) { return p.OwnedCount(); },
            [](const Player& p, int k) { return p.OwnedAt(k); },
            [this](const OwnableConstruction& ownable) { return ownable.Save(m_out); });
    }

    // 6. Castles, in the same order.
    bool WriteCastles()
    {
        return WriteConstructions(
            m_world.UnownedCastles(), [](const Player& p) { return p.CastleCount(); },
            [](const Player& p, int k) { return p.CastleAt(k); },
            [this](const Castle& castle) { return castle.Save(m_out); });
    }

    template <typename Unowned, typename OwnedCount, typename OwnedAt, typename Save>
    bool WriteConstructions(const Unowned& unowned, OwnedCount ownedCount, OwnedAt ownedAt, Save save)
    {
        size_t total = unowned.size();
        for (int i = 0; i < m_world.PlayerCount(); ++i)
            total += static_cast<size_t>(ownedCount(*m_world.PlayerAt(i)));
        bool ok = WriteCount(m_out, total);
        for (size_t i = 0; ok && i < unowned.size(); ++i)
            ok = save(*unowned[i]);
        for (int i = 0; ok && i < m_world.PlayerCount(); ++i)
            for (int k = 0; ok && k < ownedCount(*m_world.PlayerAt(i)); ++k)
                ok = save(*ownedAt(*m_world.PlayerAt(i), k));
        return ok;
    }

    // 7. The ultimate artifact.
    bool WriteUltimate()
    {
        const UltimateRecord ultimate{m_world.ObeliskCount(), m_world.ultimateCell, 0, m_world.ultimateFound};
        return WriteRecord(m_out, ultimate, [](auto& a, auto& fields) { TransferUltimate(a, fields); });
    }

    // 8. Items, 9. events, 10. wandering groups.
    bool WriteItemsEventsAndGroups()
    {
        return WriteRecordList(m_world.MapItems(),
                               [this](const MapItem& item) { return SaveMapItemRecord(m_out, item); }) &&
            WriteRecordList(m_world.MapEvents(), [this](const MapEvent& event) { return event.Save(m_out); }) &&
            WriteCount(m_out, m_world.MapGuards().size()) && SaveMapGuardRecords(m_out, m_world.MapGuards());
    }

    template <typename List, typename Save>
    bool WriteRecordList(const List& records, Save save)
    {
        bool ok = WriteCount(m_out, records.size());
        for (size_t i = 0; ok && i < records.size(); ++i)
            ok = save(*records[i]);
        return ok;
    }

    // 11. Heroes on the map, by player.
    bool WriteMapHeroes()
    {
        size_t heroes = 0;
        for (int i = 0; i < m_world.PlayerCount(); ++i)
            heroes += static_cast<size_t>(m_world.PlayerAt(i)->HeroCount());
        bool ok = WriteCount(m_out, heroes);
        for (int i = 0; ok && i < m_world.PlayerCount(); ++i)
            for (int k = 0; ok && k < m_world.PlayerAt(i)->HeroCount(); ++k)
                ok = m_world.PlayerAt(i)->HeroAt(k)->Save(m_out);
        return ok;
    }

    // 12. The hero pool.
    bool WriteHeroPool()
    {
        const int pooled = m_database ? m_database->heroPool.Count() : 0;
        bool ok = WriteCount(m_out, static_cast<size_t>(pooled));
        for (int i = 0; ok && i < pooled; ++i)
            ok = m_database->heroPool.At(i)->Save(m_out);
        return ok;
    }

    const World& m_world;
    MemoryStream& m_out;
    const GameObjectDatabase* m_database;
};

}  // namespace

uint32_t World::SaveBlockSize()
{
    return LzBlockMaxUnpackedSize / 16;
}

namespace {

bool WriteBody(const World& world, MemoryStream& out)
{
    BodyWriter writer(world, out, Services().database);
    const bool timed = writer.WriteTimedEvents();
    // 2. Cells. The cells and every player's fog that follow are reserved at once: a stream of small
    // blocks would otherwise copy a large map again for every block it grows by.
    const uint64_t bulk = BulkBytes(world.Width(), world.Height(), uint64_t(world.PlayerCount()));
    if (bulk < UINT32_MAX)
        out.ReserveWhole(static_cast<uint32_t>(bulk));
    return timed && writer.WriteRest() && out.Ok();
}

// The length of the timed events, the body's first section; false when they cannot be written.
bool TimedEventsLength(const World& world, uint32_t& length)
{
    MemoryStream counter;
    counter.Measure();
    if (!WriteTimedEvents(counter, world.timedEvents))
        return false;
    length = counter.Size();
    return true;
}

}  // namespace

bool World::SaveBody(MemoryStream& out) const
{
    WorldFileBuffers& kept = KeptWorldFileBuffers();
    if (&out == &kept.body && !kept.cells.Evict())
        return false;
    return WriteBody(*this, out);
}

bool World::SaveKeptBody() const
{
    WorldFileBuffers& kept = KeptWorldFileBuffers();
    MemoryStream& body = kept.body;
    body.Empty();
    uint32_t eventsLength = 0;
    if (kept.cells.Tenant() == &m_cells && TimedEventsLength(*this, eventsLength) &&
        kept.PlaceCells(eventsLength, BulkBytes(Width(), Height(), uint64_t(PlayerCount())))) {
        // The body cannot grow (and move) under the cells: a body that outgrows its room is written again
        // below, from a copy.
        body.SetPosition(kept.lead);
        body.Pin(true);
        const bool saved = WriteBody(*this, body);
        body.Pin(false);
        if (saved)
            return true;
        body.Empty();
    }
    if (!kept.cells.Evict())
        return false;
    kept.lead = 0;
    return WriteBody(*this, body);
}

bool World::MeasureBody(uint64_t& size) const
{
    MemoryStream counter;
    counter.Measure();
    if (!SaveBody(counter))
        return false;
    size = counter.Size();
    return true;
}

bool World::Save(FileStream& file)
{
    MemoryStream image;
    return SaveImage(image) && file.Write(image.Data(), image.Size()) == image.Size();
}

bool World::SaveImage(MemoryStream& image)
{
    ScenarioInfo header;
    header.kind = ScenarioInfo::KindSavedGame;
    header.saveTime = SaveTimeNow();
    header.seed = Seed();
    header.mapSizeClass = m_mapSizeClass;
    header.name = name;
    header.description = description;
    header.thirdText = thirdText;
    header.author = author;
    header.day = m_day;
    header.gameMode = m_gameMode;
    header.difficulty = m_difficulty;
    for (const Player* player : PlayersByColour(*this)) {
        PlayerSlot slot;
        slot.colour = player->Colour();
        slot.race = player->Faction() - 1;
        slot.typeByte = player->SlotType();
        slot.control = player->Kind();
        slot.resources = player->Resources();
        slot.heroId = player->CurrentHero() ? player->CurrentHero()->TemplateId() : PlayerSlot::NoHero;
        slot.reserved = 0xFFFF;
        slot.keys = player->KeyMask();
        header.slots.push_back(slot);
    }
    header.currentPlayer = m_currentPlayer ? m_currentPlayer->Colour() : -1;
    header.width = Width();
    header.height = Height();

    if (!header.Write(image))
        return false;
    // The body and its packed block go into the buffers kept from the last save or load.
    WorldFileBuffers& buffers = KeptWorldFileBuffers();
    buffers.packed.Empty();
    const bool packed = SaveKeptBody() &&
        PackDataBody(DataFileKind::SavedGame, buffers.BodyBytes(), buffers.BodyLength(), buffers.packed) != 0;
    buffers.body.Empty();
    return packed && image.Write(buffers.packed.Data(), buffers.packed.Size(), 1) == buffers.packed.Size();
}
