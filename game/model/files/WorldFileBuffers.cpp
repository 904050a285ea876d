/*
 * Manages the room of a per-thread pair of save and load buffers, in which a world's cell grid may
 * live. MoveBodyOn and PlaceCells shift bytes within that room so that the cells can lie aligned,
 * and both keep `lead` in step. Expect records what the next use needs, and repeated TouchAhead
 * calls take that room and fault it in by steps. Both replace the room only while it is empty and
 * has no tenant, because a tenant's cells lie inside it.
 */
#include "game/model/files/WorldFileBuffers.h"

#include "game/model/world/World.h"
#include "vuvoz/base/GridCells.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

WorldFileBuffers::WorldFileBuffers(MemoryStream keptBody, MemoryStream keptPacked)
    : body(std::move(keptBody)), packed(std::move(keptPacked))
{ }

WorldFileBuffers::~WorldFileBuffers()
{
    // This runs before the members are destroyed, so the grid lets go of its cells while the room
    // and its lender still exist.
    if (Grid<uint32_t>* const tenant = cells.Tenant())
        tenant->Free();
}

bool WorldFileBuffers::MoveBodyOn(uint32_t by)
{
    const uint32_t size = body.Size();
    const uint32_t position = body.Position();
    // With the position at the end, the `by` bytes are asked for beyond the held ones; the
    // reader's position is restored whether or not that succeeds.
    body.SetPosition(size);
    const bool room = body.Reserve(by);
    body.SetPosition(position);
    if (!room || body.MutableData() == nullptr)
        return false;
    // The ranges overlap when `by` is less than the size. With 100 bytes, `by` 3 and position 40,
    // bytes 0-99 go to 3-102 and the position becomes 43.
    std::memmove(body.MutableData() + by, body.MutableData(), size);
    body.SetSize(size + by);
    body.SetPosition(position + by);
    lead += by;
    return true;
}

bool WorldFileBuffers::PlaceCells(uint32_t eventsLength, uint64_t bulk)
{
    Grid<uint32_t>* const tenant = cells.Tenant();
    uint8_t* const room = body.MutableData();
    if (tenant == nullptr || room == nullptr)
        return false;
    const uintptr_t afterEvents = reinterpret_cast<uintptr_t>(room) + eventsLength;
    // For a room on a 4-byte boundary and 10 bytes of events, 10 % 4 is 2, so the lead is 2 and
    // the cells start at 12. The outer remainder turns a lead of 4 into 0.
    const auto newLead =
        static_cast<uint32_t>((alignof(uint32_t) - afterEvents % alignof(uint32_t)) % alignof(uint32_t));
    const uint64_t at = uint64_t{newLead} + eventsLength;
    const uint64_t cellBytes = static_cast<uint64_t>(tenant->CellCount()) * sizeof(uint32_t);
    // The cells and the bulk bytes start at the same offset, so the larger of them decides.
    if (at + std::max(bulk, cellBytes) > body.Capacity())
        return false;
    auto* const target = reinterpret_cast<uint32_t*>(room + at);
    if (target != tenant->Cells()) {
        const int32_t width = tenant->Width();
        const int32_t height = tenant->Height();
        std::memmove(target, tenant->Cells(), static_cast<size_t>(cellBytes));
        if (!tenant->Borrow(width, height, target, cells))
            return false;
    }
    lead = newLead;
    return true;
}

void WorldFileBuffers::Expect(uint64_t room, uint64_t written)
{
    // With 8 MB expected and 6 MB touched, a request for 2 MB gives the room back; with 1 MB
    // touched it is kept.
    if (room < expected && TouchedAhead() > room && cells.Tenant() == nullptr && body.Size() == 0)
        GiveRoomBack();
    expected = room;
    expectedWritten = std::min(room, written);
}

void WorldFileBuffers::GiveRoomBack()
{
    body.Reallocate(0, World::SaveBlockSize());
    lead = 0;
    touched = 0;
    touchedRoom = nullptr;
}

bool WorldFileBuffers::TouchAhead(uint32_t pages)
{
    if (expected == 0)
        return false;
    // Only an empty room that lends no world its cells may be taken anew (moved).
    if (expected > body.Capacity() && cells.Tenant() == nullptr && body.Size() == 0) {
        body.Empty();
        lead = 0;
        if (!body.ReserveWhole(static_cast<uint32_t>(std::min<uint64_t>(expected, UINT32_MAX)))) {
            // Clearing this stops later calls from retrying the allocation until Expect is called
            // again.
            expected = 0;
            return false;
        }
    }
    uint8_t* const room = body.MutableData();
    if (room != touchedRoom) {
        touchedRoom = room;
        touched = 0;
    }
    // The room can be smaller than expected while a tenant keeps it from being replaced.
    const uint64_t end = std::min<uint64_t>(expectedWritten, body.Capacity());
    if (room == nullptr || touched >= end)
        return false;
    touched = TouchPagesAhead(room, static_cast<size_t>(touched), static_cast<size_t>(end), pages);
    return true;
}

WorldFileBuffers& KeptWorldFileBuffers()
{
    // The body grows in the large blocks of a save, so that a large map's is not copied for every block.
    thread_local WorldFileBuffers buffers{MemoryStream(0, World::SaveBlockSize()), MemoryStream()};
    return buffers;
}

void FreeWorldFileBuffers()
{
    WorldFileBuffers& buffers = KeptWorldFileBuffers();
    buffers.packed.Free();
    if (!buffers.cells.Evict())
        return;
    buffers.GiveRoomBack();
    // Without this, the next TouchAhead would take the room again.
    buffers.expected = 0;
    buffers.expectedWritten = 0;
}
