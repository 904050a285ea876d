#pragma once

// The buffers of saving and loading a game, kept from one save or load to the next: the unpacked body
// (the largest map's is megabytes) and the packed block. Memory fresh from the system costs more to touch
// than the body costs to write, so a save writes into pages the last save or load touched, and the first
// save of a game into those its load touched. One set a thread; each use empties them first.
//
// The body holds the map's cells, laid out as the world's cell grid holds them, so the world loaded from
// it keeps its cells there rather than in a copy (KeptCells): the same megabytes are not held twice all
// game long, and that world's saves find its cells already where they go. Whatever else writes or frees
// the body (a load of another file, a save of another world, FreeWorldFileBuffers) first has that world
// copy its cells into memory of its own. The body's bytes start `lead` bytes into its room, so that the
// cells that follow the timed events lie on a 4-byte boundary whatever the events' length.

#include "vuvoz/base/Grid.h"
#include "vuvoz/io/MemoryStream.h"

#include <cstdint>

// Lends the body's room to the one grid whose cells live in it (its tenant), and takes it back.
class KeptCells final : public Grid<uint32_t>::Lender {
public:
    Grid<uint32_t>* Tenant() const { return m_tenant; }
    // The tenant's cells copied into memory of its own, so that the body can be used for anything else;
    // false (the tenant stays) when that memory cannot be had.
    bool Evict() { return m_tenant == nullptr || m_tenant->Own(); }

    void HeldBy(Grid<uint32_t>& grid) override { m_tenant = &grid; }
    void Returned() override { m_tenant = nullptr; }

private:
    Grid<uint32_t>* m_tenant = nullptr;
};

struct WorldFileBuffers {
    MemoryStream body;
    MemoryStream packed;
    KeptCells cells;
    // Where the body's bytes start in its room (0 to 3).
    uint32_t lead = 0;
    uint64_t expected = 0;
    uint64_t expectedWritten = 0;
    // Touched ahead up to this offset of the room at touchedRoom (another room is touched from its start).
    uint64_t touched = 0;
    const uint8_t* touchedRoom = nullptr;

    WorldFileBuffers(MemoryStream keptBody, MemoryStream keptPacked);
    WorldFileBuffers(const WorldFileBuffers&) = delete;
    WorldFileBuffers& operator=(const WorldFileBuffers&) = delete;
    // The buffers go at their thread's end, after which nothing on it saves or loads again: a world still
    // living in the body then (the program's own, which outlives the thread's objects) is at its end too,
    // and gives its cells up rather than copy megabytes that nothing will read.
    ~WorldFileBuffers();

    // While the body is read: its held bytes moved `by` bytes on in its room, the position and the lead
    // with them (a load aligning the cells). False, nothing moved, when the room cannot grow by that.
    bool MoveBodyOn(uint32_t by);
    // Before a save of the tenant's world: its cells laid where that save puts them, after
    // `eventsLength` bytes of timed events that start `lead` bytes into the room, the lead chosen anew to
    // align them; moved there when they lie elsewhere (the events changed length since). False, with
    // nothing moved, when there is no tenant or the room cannot hold the cells there and the `bulk` bytes
    // the save reserves after the events.
    bool PlaceCells(uint32_t eventsLength, uint64_t bulk);

    // The room the body's next use is expected to take (a load of the map being chosen, the saves of the
    // world loaded), and how much of it, from its start, that use will certainly write: that much is faulted
    // in ahead, a few pages in each of the frames before it (TouchAhead), so that the load's or the first
    // save's own frame does not meet a fault for every page. Asked again for less than a room that has no
    // world living in it, the room is given back first, so that the memory held follows the map chosen
    // last. A room of 0 expects nothing.
    void Expect(uint64_t room, uint64_t written);
    // Up to `pages` more pages of what is expected to be written faulted in, the room taken first when it
    // is not there yet and no world lives in the body; false when nothing was left to touch.
    bool TouchAhead(uint32_t pages);
    // The body's room given back, down to a block, and what was touched of it forgotten (the next room may
    // be mapped where this one was, and is touched from its start); for a body no world lives in.
    void GiveRoomBack();
    uint64_t Expected() const { return expected; }
    uint64_t ExpectedWritten() const { return expectedWritten; }
    // How far into the body's room the expected room is resident.
    uint64_t TouchedAhead() const { return body.Data() == touchedRoom ? touched : 0; }

    // The body's bytes (null when there are none) and their length.
    const uint8_t* BodyBytes() const { return body.Data() != nullptr ? body.Data() + lead : nullptr; }
    uint32_t BodyLength() const { return body.Size() > lead ? body.Size() - lead : 0; }
};

WorldFileBuffers& KeptWorldFileBuffers();
// Gives their memory back (a test or benchmark that meets memory as a fresh process does), the tenant's
// cells copied out first; they are kept when that copy cannot be made.
void FreeWorldFileBuffers();
