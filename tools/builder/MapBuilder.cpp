/*
 * Collects a map in memory and writes it out as a scenario file. The ground is one array of cells,
 * while each kind of object has its count and one or two streams of finished records. Adding an
 * object appends its record, raises the count and, for what stands on the map, takes cells, which
 * IsOpen then reports as closed. The adding methods do not test for overlap themselves, so callers
 * ask IsOpen first. WriteBody joins the cells, counts and streams, and WriteFile puts that body
 * together with the header.
 */
#include "tools/builder/MapBuilder.h"

#include "game/model/castles/Castle.h"
#include "game/model/files/GameStreamRecords.h"
#include "game/model/heroes/Hero.h"
#include "game/model/mapobjects/MapEvent.h"
#include "game/model/mapobjects/MapGuard.h"
#include "game/model/mapobjects/MapItem.h"
#include "game/model/mapobjects/OwnableConstruction.h"
#include "game/model/mapobjects/VisitableConstruction.h"
#include "game/model/world/World.h"

namespace {

inline constexpr uint32_t EmptyCell = 0x3333u | (0xFFFFu << 16);  // grass, nothing on it

// A kind with no records leaves an empty stream, which counts as written.
bool Append(MemoryStream& to, const MemoryStream& from)
{
    return from.Size() == 0 || to.Write(from.Data(), from.Size(), 1) == from.Size();
}

}  // namespace

// m_taken gets its size from m_cells, so m_cells has to be declared before it in the class.
MapBuilder::MapBuilder(const GameObjectDatabase& database, const ScenarioInfo& header)
    : m_database(database),
      m_header(header),
      m_cells(static_cast<size_t>(header.width) * static_cast<size_t>(header.height), EmptyCell),
      m_taken(m_cells.size(), 0)
{ }

void MapBuilder::SetCell(int32_t x, int32_t y, uint32_t value)
{
    if (x >= 0 && y >= 0 && x < Width() && y < Height())
        m_cells[static_cast<size_t>(y) * static_cast<size_t>(Width()) + static_cast<size_t>(x)] = value;
}

// Off the map gives 0, which a cell could also hold, so test IsOpen or the bounds first.
uint32_t MapBuilder::Cell(int32_t x, int32_t y) const
{
    if (x < 0 || y < 0 || x >= Width() || y >= Height())
        return 0;
    return m_cells[static_cast<size_t>(y) * static_cast<size_t>(Width()) + static_cast<size_t>(x)];
}

// Two things close a cell on the map: an object that took it, or a high half below 0xFF00. So
// 0xFFFF3333 can be open, but 0x00063333 cannot.
bool MapBuilder::IsOpen(int32_t x, int32_t y) const
{
    if (x < 0 || y < 0 || x >= Width() || y >= Height())
        return false;
    const size_t at = static_cast<size_t>(y) * static_cast<size_t>(Width()) + static_cast<size_t>(x);
    return m_taken[at] == 0 && (m_cells[at] >> 16) >= 0xFF00u;
}

void MapBuilder::Take(int32_t x, int32_t y)
{
    if (x >= 0 && y >= 0 && x < Width() && y < Height())
        m_taken[static_cast<size_t>(y) * static_cast<size_t>(Width()) + static_cast<size_t>(x)] = 1;
}

// The object's own cell is taken even when the footprint does not list it; offsets past the edge
// are dropped by Take.
void MapBuilder::TakeFootprint(const ObjectTemplate& site, MapPoint cell)
{
    Take(cell.x, cell.y);
    for (const CellOffset& offset : site.footprint)
        Take(cell.x + offset.dx, cell.y + offset.dy);
}

bool MapBuilder::AddVisitable(const VisitableTemplate& site, MapPoint cell, const Army& guards, const String& message)
{
    std::unique_ptr<VisitableConstruction> construction = site.CreateInstance(cell);
    if (!construction)
        return false;
    construction->Guards() = guards;
    construction->SetMessage(message);
    // The cells and counts change after the record is written, so a failed write leaves them as
    // they were.
    if (!WriteMapVisitableRecord(m_visitables, *construction))
        return false;
    if (site.kind == VisitableKind::Obelisk)
        ++m_obelisks;
    TakeFootprint(site, cell);
    ++m_visitableCount;
    return true;
}

// Owned and unowned records go to separate streams under one shared count, so that the unowned
// come first in the body whatever the order of the calls.
bool MapBuilder::AddOwnable(const OwnableTemplate& site, MapPoint cell, int32_t owner, const Army& guards)
{
    std::unique_ptr<OwnableConstruction> construction = site.CreateInstance(cell);
    if (!construction)
        return false;
    construction->Guards() = guards;
    // The owner is stored, not applied: the map's kingdoms do not exist here.
    if (!construction->Save(owner < 0 ? m_unownedOwnables : m_ownedOwnables, owner))
        return false;
    TakeFootprint(site, cell);
    ++m_ownableCount;
    return true;
}

bool MapBuilder::AddCastle(const MapCastleRecord& record)
{
    MemoryStream& to = record.owner < 0 ? m_unownedCastles : m_ownedCastles;
    if (!WriteMapCastleRecord(to, record))
        return false;
    // An index without a template still gets its record and count, but takes no cells.
    if (record.templateIndex < m_database.castleTemplates.size() && m_database.castleTemplates[record.templateIndex])
        TakeFootprint(*m_database.castleTemplates[record.templateIndex], record.position);
    ++m_castleCount;
    return true;
}

bool MapBuilder::AddSavedCastle(const Castle& castle, uint8_t flags)
{
    MemoryStream& to = castle.Owner() < 0 ? m_unownedCastles : m_ownedCastles;
    if (!WriteCastleRecordWithFlags(to, castle, flags))
        return false;
    TakeFootprint(castle.Template(), castle.Position());
    ++m_castleCount;
    return true;
}

bool MapBuilder::AddItem(const MapItem& item)
{
    ++m_itemCount;
    Take(item.Position().x, item.Position().y);
    return SaveMapItemRecord(m_items, item);
}

bool MapBuilder::AddEvent(const MapEvent& event)
{
    ++m_eventCount;
    Take(event.Position().x, event.Position().y);
    return event.Save(m_events);
}

bool MapBuilder::AddGuard(const MapGuard& guard)
{
    ++m_guardCount;
    Take(guard.Position().x, guard.Position().y);
    return guard.Save(m_guards);
}

bool MapBuilder::AddHero(const Hero& hero, int32_t owner)
{
    if (!hero.Save(m_heroes, owner))
        return false;
    Take(hero.Position().x, hero.Position().y);
    ++m_heroCount;
    return true;
}

// A pooled hero has no place on the map, so no cell is taken and no owner is passed.
bool MapBuilder::AddPooledHero(const Hero& hero)
{
    ++m_poolCount;
    return hero.Save(m_pool);
}

// The order of the writes is the file's layout. Each step is tried before ok is looked at, so an
// early failure is remembered while the later steps still run.
bool MapBuilder::WriteBody(MemoryStream& b) const
{
    bool ok = WriteTimedEvents(b, m_timedEvents);
    // Cells go out row by row: on a map 36 wide, cell (2, 1) is number 38, counted from 0.
    for (uint32_t cell : m_cells)
        ok = b.WriteU32(cell) && ok;
    for (size_t i = 0; i < m_header.slots.size(); ++i)
        ok = WriteMapPlayerRecord(b) && ok;
    ok = b.WriteU16(m_visitableCount) && Append(b, m_visitables) && ok;
    ok = b.WriteU16(m_ownableCount) && Append(b, m_unownedOwnables) && Append(b, m_ownedOwnables) && ok;
    ok = b.WriteU16(m_castleCount) && Append(b, m_unownedCastles) && Append(b, m_ownedCastles) && ok;
    ok = b.WriteU16(static_cast<uint16_t>(m_obelisks)) && ok;
    WritePoint(b, m_ultimate);
    ok = b.WriteU8(m_halfSize) && ok;
    ok = b.WriteU8(0) && ok;
    ok = b.WriteU16(m_itemCount) && Append(b, m_items) && ok;
    ok = b.WriteU16(m_eventCount) && Append(b, m_events) && ok;
    ok = b.WriteU16(m_guardCount) && Append(b, m_guards) && ok;
    ok = b.WriteU16(m_heroCount) && Append(b, m_heroes) && ok;
    ok = b.WriteU16(m_poolCount) && Append(b, m_pool) && ok;
    // WritePoint's result is not gathered above, so the stream's own state is asked as well.
    return ok && b.Ok();
}

bool MapBuilder::WriteFile(MemoryStream& file) const
{
    // The largest map's body is megabytes: grown by small blocks, it would be copied thousands of times.
    MemoryStream body(0, World::SaveBlockSize());
    // The body is finished first, so a failure in it leaves the file stream untouched.
    return WriteBody(body) && WriteScenarioFile(file, m_header, body);
}
