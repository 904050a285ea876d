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

// Reads the section's u16 count and checks that the records can be there at all.
bool ReadCount(MemoryStream& stream, uint32_t minRecordBytes, uint16_t& count)
{
    if (!stream.ReadU16(count))
        return false;
    if (uint64_t{count} * minRecordBytes > stream.Remaining()) {
        stream.MarkFailed();
        return false;
    }
    return true;
}

// A counted list of records, each read whole by readOne and handed to addOne; false at the first that
// fails.
template <typename ReadOne, typename AddOne>
bool ReadRecordList(MemoryStream& stream, uint32_t minRecordBytes, ReadOne readOne, AddOne addOne)
{
    uint16_t count = 0;
    if (!ReadCount(stream, minRecordBytes, count))
        return false;
    for (uint16_t i = 0; i < count; ++i) {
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
        return m_world.ResetWithCells(m_info.width, m_info.height, m_in.Data() + m_in.Position(),
                                      static_cast<uint32_t>(m_database.avatars.avatars.size()),
                                      static_cast<uint32_t>(m_database.pathElementKinds.size()), &m_decorated) &&
            m_in.Skip(static_cast<uint32_t>(cellBytes));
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
        uint16_t count = 0;
        if (!ReadCount(m_in, VisitableMinBytes, count))
            return false;
        const auto& templates = m_database.visitableTemplates;
        for (uint16_t i = 0; i < count; ++i) {
            uint16_t index = 0;
            MapPoint cell;
            m_in.ReadU16(index);
            ReadPoint(m_in, cell);
            if (!m_in.Ok() || index >= templates.size() || !templates[index])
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
        uint16_t count = 0;
        if (!ReadCount(m_in, OwnableMinBytes, count))
            return false;
        for (uint16_t i = 0; i < count; ++i) {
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
        uint16_t count = 0;
        if (!ReadCount(m_in, CastleMinBytes, count))
            return false;
        for (uint16_t i = 0; i < count; ++i) {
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
        uint16_t obelisks = 0;
        MapPoint ultimate;
        m_in.ReadU16(obelisks);
        ReadPoint(m_in, ultimate);
        m_in.ReadU8(m_world.ultimateSearchHalfSize);
        m_in.ReadU8(m_world.ultimateFound);
        if (!m_in.Ok())
            return false;
        m_world.SetObeliskCount(obelisks);
        m_world.ultimateCell = ultimate;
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

    // A hero record: its template index, the hero taken from the pool, then its own record.
    std::unique_ptr<Hero> ReadHero(bool onMap, HeroPlacement& placement)
    {
        uint16_t index = 0;
        if (!m_in.ReadU16(index))
            return nullptr;
        std::unique_ptr<Hero> hero = m_database.heroPool.Take(index);
        // No such template, or that hero is on the map already.
        if (!hero || !hero->Load(m_in, onMap, placement))
            return nullptr;
        return hero;
    }

    // 11. Heroes on the map, each taken from the pool and put into its cell.
    bool ReadMapHeroes()
    {
        uint16_t count = 0;
        if (!ReadCount(m_in, HeroMinBytes, count))
            return false;
        for (uint16_t i = 0; i < count; ++i) {
            HeroPlacement placement;
            std::unique_ptr<Hero> hero = ReadHero(true, placement);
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
        uint16_t count = 0;
        if (!ReadCount(m_in, HeroMinBytes, count))
            return false;
        for (uint16_t i = 0; i < count; ++i) {
            HeroPlacement placement;
            std::unique_ptr<Hero> hero = ReadHero(false, placement);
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

// ---- Loading.

bool World::Load(const ScenarioInfo& info, FileStream& file)
{
    const uint32_t start = file.Tell();
    const uint32_t size = file.GetSize();
    if (start == FileStream::SeekFailed || size <= start)
        return false;
    const uint32_t length = size - start;
    MemoryStream packed(length);
    if (packed.Capacity() != length || file.Read(packed.MutableData(), length) != length)
        return false;
    return LoadPacked(info, packed.MutableData(), length);
}

bool World::LoadPacked(const ScenarioInfo& info, uint8_t* packed, uint32_t length)
{
    DataFileKind kind;
    if (packed == nullptr || length == 0 || !DataFileKindForScenario(info.kind, kind))
        return false;
    MemoryStream body;
    if (UnpackDataBody(kind, packed, length, body) == 0)
        return false;
    body.Rewind();
    return LoadBody(info, body);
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
    Services().world = fresh.get();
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
            Services().world = installed;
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

// The body's cells and every player's fog, a byte a cell each.
uint64_t BulkBytes(const World& world)
{
    const uint64_t cells = uint64_t(world.Width()) * uint64_t(world.Height());
    return cells * (4 + uint64_t(world.PlayerCount()));
}

}  // namespace

uint32_t World::SaveBlockSize()
{
    return LzBlockMaxUnpackedSize / 16;
}

bool World::SaveBody(MemoryStream& out) const
{
    const GameObjectDatabase* database = Services().database;
    bool ok = true;
    // 1. Timed events.
    ok = WriteTimedEvents(out, timedEvents) && ok;
    // 2. Cells. The cells and every player's fog that follow are reserved at once: a stream of small
    // blocks would otherwise copy a large map again for every block it grows by.
    const uint64_t bulk = BulkBytes(*this);
    if (bulk < UINT32_MAX)
        out.Reserve(static_cast<uint32_t>(bulk));
    // The body holds them row-major as little-endian words, as the grid does on a little-endian host.
    const uint32_t cellCount = static_cast<uint32_t>(Width()) * static_cast<uint32_t>(Height());
    if constexpr (std::endian::native == std::endian::little) {
        if (cellCount > 0)
            ok = out.Write(Cells(), cellCount, 4) == cellCount && ok;
    } else {
        for (uint32_t i = 0; i < cellCount; ++i)
            ok = out.WriteU32(Cells()[i]) && ok;
    }
    // 3. Puzzle and fog, by ascending colour.
    for (const Player* player : PlayersByColour(*this))
        ok = SavePlayerMapState(*player, out) && ok;
    // 4. Visitable constructions.
    if (m_visitables.size() > 0xFFFF)
        return false;
    ok = out.WriteU16(static_cast<uint16_t>(m_visitables.size())) && ok;
    for (const auto& construction : m_visitables) {
        ok = out.WriteU16(construction->Template().templateIndex) && ok;
        WritePoint(out, construction->Position());
        ok = construction->Save(out) && ok;
    }
    // 5. Capturable constructions and 6. castles.
    auto writeConstructions = [&](auto&& unowned, auto ownedCount, auto ownedAt, auto save) {
        size_t total = unowned.size();
        for (int i = 0; i < PlayerCount(); ++i)
            total += static_cast<size_t>(ownedCount(*PlayerAt(i)));
        if (total > 0xFFFF)
            return false;
        bool written = out.WriteU16(static_cast<uint16_t>(total));
        for (const auto& construction : unowned)
            written = save(*construction) && written;
        for (int i = 0; i < PlayerCount(); ++i)
            for (int k = 0; k < ownedCount(*PlayerAt(i)); ++k)
                written = save(*ownedAt(*PlayerAt(i), k)) && written;
        return written;
    };
    ok = writeConstructions(
             m_unownedOwnables, [](const Player& p) { return p.OwnedCount(); },
             [](const Player& p, int k) { return p.OwnedAt(k); },
             [&](const OwnableConstruction& ownable) { return ownable.Save(out); }) &&
        ok;
    ok = writeConstructions(
             m_unownedCastles, [](const Player& p) { return p.CastleCount(); },
             [](const Player& p, int k) { return p.CastleAt(k); },
             [&](const Castle& castle) { return castle.Save(out); }) &&
        ok;
    // 7. The ultimate artifact; the cell is fixed by now, so the search square is not kept.
    ok = out.WriteU16(m_obeliskCount) && ok;
    WritePoint(out, ultimateCell);
    ok = out.WriteU8(0) && ok;
    ok = out.WriteU8(ultimateFound) && ok;
    // 8. Items, 9. events, 10. wandering groups.
    if (m_items.size() > 0xFFFF || m_events.size() > 0xFFFF || m_guards.size() > 0xFFFF)
        return false;
    ok = out.WriteU16(static_cast<uint16_t>(m_items.size())) && ok;
    for (const auto& item : m_items)
        ok = SaveMapItemRecord(out, *item) && ok;
    ok = out.WriteU16(static_cast<uint16_t>(m_events.size())) && ok;
    for (const auto& event : m_events)
        ok = event->Save(out) && ok;
    ok = out.WriteU16(static_cast<uint16_t>(m_guards.size())) && ok;
    for (const auto& guard : m_guards)
        ok = guard->Save(out) && ok;
    // 11. Heroes on the map, 12. the hero pool.
    size_t heroes = 0;
    for (int i = 0; i < PlayerCount(); ++i)
        heroes += static_cast<size_t>(PlayerAt(i)->HeroCount());
    if (heroes > 0xFFFF)
        return false;
    ok = out.WriteU16(static_cast<uint16_t>(heroes)) && ok;
    for (int i = 0; i < PlayerCount(); ++i)
        for (int k = 0; k < PlayerAt(i)->HeroCount(); ++k)
            ok = PlayerAt(i)->HeroAt(k)->Save(out) && ok;
    const int pooled = database ? database->heroPool.Count() : 0;
    ok = out.WriteU16(static_cast<uint16_t>(pooled)) && ok;
    for (int i = 0; i < pooled; ++i)
        ok = database->heroPool.At(i)->Save(out) && ok;
    return ok && out.Ok();
}

bool World::Save(FileStream& file)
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

    MemoryStream stream(0, MemoryStream::DefaultBlockSize);
    if (!header.Write(stream))
        return false;
    if (file.Write(stream.Data(), stream.Size()) != stream.Size())
        return false;
    MemoryStream body(0, SaveBlockSize());
    if (!SaveBody(body))
        return false;
    MemoryStream packed;
    if (PackDataBody(DataFileKind::SavedGame, body.Data(), body.Size(), packed) == 0)
        return false;
    return file.Write(packed.Data(), packed.Size()) == packed.Size();
}
