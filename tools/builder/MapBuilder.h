#pragma once
// A scenario map put together record by record and written in the game's own layout: each object is made
// as the game's class (or, for what only a map holds, through the game's map-form writers) and written
// with the game's record writer; the body is packed and enciphered with the game's key for the header's
// kind. The builder never writes a layout of its own.

#include "game/model/files/GameObjectDatabase.h"
#include "game/model/files/MapFile.h"
#include "game/model/world/ScenarioInfo.h"
#include "game/model/world/TimedEvent.h"
#include "vuvoz/io/MemoryStream.h"

#include <cstdint>
#include <vector>

class Castle;
class Hero;
class MapEvent;
class MapGuard;
class MapItem;

class MapBuilder {
public:
    // The header gives the size and the player slots (in the order the file lists them).
    MapBuilder(const GameObjectDatabase& database, const ScenarioInfo& header);

    const ScenarioInfo& Header() const { return m_header; }
    const GameObjectDatabase& Database() const { return m_database; }
    int32_t Width() const { return m_header.width; }
    int32_t Height() const { return m_header.height; }

    // ---- The terrain: four corner kinds and a decoration (0xFFFF none, 0xFF00 + n a road or river kind).
    void SetCell(int32_t x, int32_t y, uint32_t value);
    uint32_t Cell(int32_t x, int32_t y) const;

    void AddTimedEvent(const TimedEvent& event) { m_timedEvents.push_back(event); }

    // Whether the cell lies on the map and nothing placed so far covers it: no construction's footprint,
    // item, event, group or hero, and no decoration on the ground.
    bool IsOpen(int32_t x, int32_t y) const;

    // ---- Objects; false when a record cannot be written.
    bool AddVisitable(const VisitableTemplate& site, MapPoint cell, const Army& guards, const String& message);
    bool AddOwnable(const OwnableTemplate& site, MapPoint cell, int32_t owner, const Army& guards);
    bool AddCastle(const MapCastleRecord& record);
    // A castle as the game saves it (its whole building list), with map flags.
    bool AddSavedCastle(const Castle& castle, uint8_t flags);
    bool AddItem(const MapItem& item);
    bool AddEvent(const MapEvent& event);
    bool AddGuard(const MapGuard& guard);
    // The hero's record with the owner's colour (-1 for a hero that waits in the pool).
    bool AddHero(const Hero& hero, int32_t owner);
    bool AddPooledHero(const Hero& hero);
    void SetUltimate(MapPoint cell, uint8_t searchHalfSize)
    {
        m_ultimate = cell;
        m_halfSize = searchHalfSize;
    }
    // The obelisk count is the number of obelisks placed.
    int ObeliskCount() const { return m_obelisks; }

    // The unpacked body, and the whole file.
    bool WriteBody(MemoryStream& body) const;
    bool WriteFile(MemoryStream& file) const;

private:
    void Take(int32_t x, int32_t y);
    void TakeFootprint(const ObjectTemplate& site, MapPoint cell);

    const GameObjectDatabase& m_database;
    ScenarioInfo m_header;
    std::vector<uint32_t> m_cells;
    std::vector<uint8_t> m_taken;  // one a cell: something placed covers it
    std::vector<TimedEvent> m_timedEvents;
    MemoryStream m_visitables, m_unownedOwnables, m_ownedOwnables, m_unownedCastles, m_ownedCastles, m_items, m_events,
        m_guards, m_heroes, m_pool;
    uint16_t m_visitableCount = 0, m_ownableCount = 0, m_castleCount = 0, m_itemCount = 0, m_eventCount = 0,
             m_guardCount = 0, m_heroCount = 0, m_poolCount = 0;
    int m_obelisks = 0;
    MapPoint m_ultimate{-1, -1};
    uint8_t m_halfSize = 0;
};
