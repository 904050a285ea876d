// The map's cells held once: a game read from a file keeps its cells where they lie in the kept body, its
// saves leave them there, and whatever else writes or frees the body gives them back first. The saved
// bytes are those of a body written into a fresh stream whatever the timed events' length.

#include "tests/support/ModelTestSupport.h"

#include "game/media/DataCipher.h"
#include "game/media/LzBlock.h"
#include "game/model/files/ScenarioOpener.h"
#include "game/model/files/WorldFileBuffers.h"
#include "game/model/world/FogMap.h"
#include "game/model/world/ScenarioInfo.h"
#include "vuvoz/base/GridCells.h"
#include "vuvoz/io/FileStream.h"
#include "vuvoz/io/MemoryStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// A few timed events with a message of `letters` letters each.
struct Events {
    size_t count;
    size_t letters;
};

// Shapes of the timed events whose lengths leave the cells at every offset from a 4-byte boundary that
// the records can give: their count and fields come in whole 16-bit units, so the offset is 0 or 2.
constexpr Events EventShapes[] = {{0, 0}, {1, 0}, {1, 1}, {2, 1}, {1, 2}, {3, 1}, {1, 3}, {2, 3}};

std::vector<TimedEvent> MakeEvents(const Events& shape)
{
    std::vector<TimedEvent> events(shape.count);
    for (size_t i = 0; i < events.size(); ++i) {
        events[i].message = String(std::string(shape.letters, static_cast<char>('a' + i)).c_str());
        events[i].firstDay = static_cast<uint32_t>(2 + i);
        events[i].amounts[0] = static_cast<int32_t>(100 * i);
    }
    return events;
}

uint32_t EventsLength(const std::vector<TimedEvent>& events)
{
    MemoryStream counter;
    counter.Measure();
    EXPECT_TRUE(WriteTimedEvents(counter, events));
    return counter.Size();
}

bool InKeptBody(const uint32_t* cells)
{
    const MemoryStream& body = KeptWorldFileBuffers().body;
    const auto* at = reinterpret_cast<const uint8_t*>(cells);
    return body.Data() != nullptr && at >= body.Data() && at < body.Data() + body.Capacity();
}

bool Aligned(const uint32_t* cells)
{
    return reinterpret_cast<uintptr_t>(cells) % alignof(uint32_t) == 0;
}

// The body as a save into a fresh stream writes it: every cell copied.
Bytes CopiedBody(const World& world)
{
    MemoryStream fresh(0, World::SaveBlockSize());
    EXPECT_TRUE(world.SaveBody(fresh));
    return Bytes(fresh.Data(), fresh.Data() + fresh.Size());
}

// The body as the game's saves write it, into the kept buffers.
Bytes KeptBody(const World& world)
{
    EXPECT_TRUE(world.SaveKeptBody());
    const WorldFileBuffers& kept = KeptWorldFileBuffers();
    return Bytes(kept.BodyBytes(), kept.BodyBytes() + kept.BodyLength());
}

class KeptBodyTest : public ::testing::Test {
protected:
    KeptBodyTest() : m(40, 30, 4242)
    {
        m.database.ResetPools();
        for (int32_t y = 0; y < m.world.Height(); ++y)
            for (int32_t x = 0; x < m.world.Width(); ++x)
                m.world.SetCell(x, y, (x * 7 + y) % 3 == 0 ? 0x1234u | (0xFFFFu << 16) : 0x3333u | (0xFFFFu << 16));
        m.world.CreatePlayer(0, 2, 1, Player::KindHuman);
        m.world.CreatePlayer(1, 5, 2, Player::KindComputer);
        m_cells = Cells();
    }
    ~KeptBodyTest() override
    {
        ::unlink(m_path.c_str());
        m.database.ReleasePools();
    }

    std::vector<uint32_t> Cells() const
    {
        return std::vector<uint32_t>(m.world.Cells(), m.world.Cells() + m.world.Width() * m.world.Height());
    }

    // Saves the game to the file and reads it back as the game does.
    bool SaveAndReload(ScenarioInfo* info = nullptr)
    {
        {
            FileStreamRef file(FileStream::Create(String(m_path.c_str())));
            if (!file || !m.world.Save(*file))
                return false;
        }
        return Reload(info);
    }
    bool Reload(ScenarioInfo* info = nullptr)
    {
        MemoryStream image;
        return ReadWholeFile(String(m_path.c_str()), image) && ReadScenario(m.world, image, {}, info);
    }

    // The world's cells live in the body, aligned, and are the game's.
    void ExpectTenant(const char* what)
    {
        EXPECT_NE(KeptWorldFileBuffers().cells.Tenant(), nullptr) << what;
        EXPECT_TRUE(InKeptBody(m.world.Cells())) << what;
        EXPECT_TRUE(Aligned(m.world.Cells())) << what;
        EXPECT_EQ(Cells(), m_cells) << what;
    }

    ModelWorld m;
    std::vector<uint32_t> m_cells;
    std::string m_path = "/tmp/zv_kept_body_test_" + std::to_string(::getpid()) + ".zvs";
};

}  // namespace

// Whatever the timed events' length, a game read back keeps its cells in the body on a 4-byte boundary,
// and its saves write the bytes a fresh stream gets without moving or copying them.
TEST_F(KeptBodyTest, AReadGameKeepsItsCellsInTheBodyAndSavesTheSameBytes)
{
    std::set<uint32_t> offsets;
    for (const Events& shape : EventShapes) {
        SCOPED_TRACE(testing::Message() << shape.count << " events of " << shape.letters << " letters");
        m.world.timedEvents = MakeEvents(shape);
        offsets.insert(EventsLength(m.world.timedEvents) % 4);
        ASSERT_TRUE(SaveAndReload());
        ExpectTenant("read");
        ASSERT_EQ(m.world.timedEvents, MakeEvents(shape));
        const uint32_t* const cells = m.world.Cells();
        const Bytes copied = CopiedBody(m.world);
        for (int save = 0; save < 2; ++save) {
            EXPECT_EQ(KeptBody(m.world), copied) << "save " << save;
            EXPECT_EQ(m.world.Cells(), cells) << "save " << save;
        }
        // The file the game writes holds that body, packed.
        ASSERT_TRUE(SaveAndReload());
        MemoryStream file;
        ASSERT_TRUE(ReadWholeFile(String(m_path.c_str()), file));
        MemoryStream block;
        ASSERT_GT(PackDataBody(DataFileKind::SavedGame, copied.data(), static_cast<uint32_t>(copied.size()), block),
                  0u);
        ASSERT_GT(file.Size(), block.Size());
        EXPECT_EQ(0, std::memcmp(file.Data() + file.Size() - block.Size(), block.Data(), block.Size()));
        ExpectTenant("read again");
    }
    EXPECT_EQ(offsets, (std::set<uint32_t>{0, 2}));
}

// Timed events of another length between saves: the cells move to where the save puts them, stay in the
// body and aligned, and the bytes are still those of a fresh stream.
TEST_F(KeptBodyTest, TimedEventsOfAnotherLengthMoveTheCellsIntact)
{
    ASSERT_TRUE(SaveAndReload());
    for (const Events& shape : EventShapes) {
        SCOPED_TRACE(testing::Message() << shape.count << " events of " << shape.letters << " letters");
        m.world.timedEvents = MakeEvents(shape);
        EXPECT_EQ(KeptBody(m.world), CopiedBody(m.world));
        ExpectTenant("saved");
    }
    for (const Events& shape : {EventShapes[7], EventShapes[0], EventShapes[2]}) {
        m.world.timedEvents = MakeEvents(shape);
        ASSERT_TRUE(SaveAndReload());
        ExpectTenant("read");
    }
}

// A file refused after its body was unpacked into the kept buffer (a damaged cell, a body cut short in
// or after its cells) leaves the running game's cells as they were, in memory of its own.
TEST_F(KeptBodyTest, ARefusedLoadLeavesTheRunningCellsIntact)
{
    m.world.timedEvents = MakeEvents({1, 1});
    ScenarioInfo info;
    ASSERT_TRUE(SaveAndReload(&info));
    ExpectTenant("read");
    const Bytes body = CopiedBody(m.world);
    const uint32_t cellsAt = EventsLength(m.world.timedEvents);
    const uint32_t cellBytes = static_cast<uint32_t>(m_cells.size() * 4);
    struct Case {
        const char* what;
        uint32_t damagedAt;  // a cell's byte set to 0xFF (corner kind 15), or the length of the body
        bool cut;
    };
    const Case cases[] = {
        {"the first cell damaged", cellsAt + 1, false},
        {"the last cell damaged", cellsAt + cellBytes - 3, false},
        {"cut inside the cells", cellsAt + cellBytes / 2, true},
        {"cut after the cells", cellsAt + cellBytes + 3, true},
        {"cut at the end", static_cast<uint32_t>(body.size()) - 1, true},
    };
    DataFileKind kind;
    ASSERT_TRUE(DataFileKindForScenario(info.kind, kind));
    for (const Case& c : cases) {
        Bytes bad = body;
        if (c.cut)
            bad.resize(c.damagedAt);
        else
            bad[c.damagedAt] = 0xFF;
        MemoryStream packed;
        ASSERT_GT(PackDataBody(kind, bad.data(), static_cast<uint32_t>(bad.size()), packed), 0u) << c.what;
        EXPECT_FALSE(m.world.LoadPacked(info, packed.MutableData(), packed.Size())) << c.what;
        EXPECT_EQ(Cells(), m_cells) << c.what;
        EXPECT_FALSE(InKeptBody(m.world.Cells())) << c.what;
        EXPECT_EQ(KeptWorldFileBuffers().cells.Tenant(), nullptr) << c.what;
        EXPECT_EQ(KeptBody(m.world), body) << c.what;
    }
    // The sound body still reads, and lives in the body again.
    MemoryStream packed;
    ASSERT_GT(PackDataBody(kind, body.data(), static_cast<uint32_t>(body.size()), packed), 0u);
    ASSERT_TRUE(m.world.LoadPacked(info, packed.MutableData(), packed.Size()));
    ExpectTenant("read again");
}

// Whatever else uses the body, or ends the world's cells, ends the tenancy: the cells are copied out
// first where the world keeps them, and no grid is left pointing into the body.
TEST_F(KeptBodyTest, OtherUsesOfTheBodyEndTheTenancy)
{
    struct Case {
        const char* what;
        bool cellsKept;
        std::function<void(World&)> use;
    };
    const Case cases[] = {
        {"a save of another world", true,
         [](World&) {
             World other;
             ASSERT_TRUE(other.Reset(9, 7));
             other.SetCell(8, 6, 0x2222u | (0xFFFFu << 16));
             EXPECT_EQ(KeptBody(other), CopiedBody(other));
         }},
        {"a save into the kept body from its start", true,
         [](World& world) {
             MemoryStream& body = KeptWorldFileBuffers().body;
             body.Empty();
             ASSERT_TRUE(world.SaveBody(body));
             EXPECT_EQ(Bytes(body.Data(), body.Data() + body.Size()), CopiedBody(world));
         }},
        {"the buffers freed", true,
         [](World&) {
             FreeWorldFileBuffers();
             EXPECT_EQ(KeptWorldFileBuffers().body.Data(), nullptr);
         }},
        {"the world cleared", false, [](World& world) { world.Clear(); }},
        {"a new map", false, [](World& world) { ASSERT_TRUE(world.Reset(12, 12)); }},
        {"the cells swapped into a world that goes", false,
         [](World& world) {
             World other;
             world.Swap(other);
             ASSERT_NE(KeptWorldFileBuffers().cells.Tenant(), nullptr);
             EXPECT_EQ(KeptWorldFileBuffers().cells.Tenant()->Cells(), other.Cells());
             EXPECT_EQ(world.Cells(), nullptr);
         }},
    };
    ASSERT_TRUE(SaveAndReload());
    for (const Case& c : cases) {
        ASSERT_TRUE(Reload()) << c.what;
        ExpectTenant(c.what);
        c.use(m.world);
        EXPECT_EQ(KeptWorldFileBuffers().cells.Tenant(), nullptr) << c.what;
        EXPECT_FALSE(InKeptBody(m.world.Cells())) << c.what;
        if (!c.cellsKept)
            continue;
        EXPECT_EQ(Cells(), m_cells) << c.what;
        EXPECT_EQ(KeptBody(m.world), CopiedBody(m.world)) << c.what;
        // Saves copy the cells now: the world keeps its own.
        EXPECT_FALSE(InKeptBody(m.world.Cells())) << c.what;
    }
}

// Timed events of any length before the cells, odd ones included: a save lays the cells after them on a
// 4-byte boundary, with the lead before the events that takes, the cells intact and still the body's.
TEST_F(KeptBodyTest, CellsAreLaidAlignedAfterEventsOfAnyLength)
{
    ASSERT_TRUE(SaveAndReload());
    WorldFileBuffers& kept = KeptWorldFileBuffers();
    const uint64_t bulk = m_cells.size() * 4;
    for (const uint32_t eventsLength : {2u, 3u, 4u, 5u, 6u, 7u, 46u, 1u, 0u, 2u}) {
        SCOPED_TRACE(eventsLength);
        ASSERT_TRUE(kept.PlaceCells(eventsLength, bulk));
        EXPECT_LT(kept.lead, 4u);
        EXPECT_EQ(reinterpret_cast<const uint8_t*>(m.world.Cells()), kept.body.Data() + kept.lead + eventsLength);
        ExpectTenant("laid");
    }
    // No room for the cells and the save after them: nothing moves.
    const uint32_t* const cells = m.world.Cells();
    const uint32_t lead = kept.lead;
    EXPECT_FALSE(kept.PlaceCells(9, kept.body.Capacity()));
    EXPECT_EQ(m.world.Cells(), cells);
    EXPECT_EQ(kept.lead, lead);
    ExpectTenant("not laid");
}

// A body moved on in its room while it is read keeps its bytes, its position and its end, and the lead
// counts the bytes before it.
TEST(KeptBodyBuffers, ABodyMovedOnKeepsItsBytes)
{
    WorldFileBuffers buffers{MemoryStream(0, 64), MemoryStream()};
    Bytes bytes(100);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 + 1);
    ASSERT_EQ(buffers.body.Write(bytes.data(), 100, 1), 100u);
    uint32_t lead = 0;
    for (const uint32_t by : {3u, 1u, 2u}) {
        buffers.body.SetPosition(10);
        ASSERT_TRUE(buffers.MoveBodyOn(by));
        lead += by;
        EXPECT_EQ(buffers.lead, lead);
        EXPECT_EQ(buffers.body.Position(), 10 + by);
        EXPECT_EQ(buffers.body.Size(), 100 + lead);
        EXPECT_EQ(Bytes(buffers.BodyBytes(), buffers.BodyBytes() + buffers.BodyLength()), bytes);
    }
}

// The room a chosen scenario's load and its saves write into, faulted in ahead a few pages at a time: the
// touching goes through the expected room once and stops, the load then unpacks into that very room and
// the world keeps its cells there, and the first save writes the bytes of a fresh stream without moving it.
TEST_F(KeptBodyTest, TheExpectedRoomIsTouchedAheadAndTheLoadAndSaveUseIt)
{
    m.world.timedEvents = MakeEvents({2, 3});
    ScenarioInfo info;
    ASSERT_TRUE(SaveAndReload(&info));
    const Bytes body = CopiedBody(m.world);
    m.world.Clear();
    FreeWorldFileBuffers();
    WorldFileBuffers& kept = KeptWorldFileBuffers();
    EXPECT_FALSE(kept.TouchAhead(8)) << "nothing expected";

    World::ExpectLoadOf(info);
    const uint64_t expected = kept.Expected();
    const uint64_t written = kept.ExpectedWritten();
    // The cells and both players' fog, which every save writes; not the block after them.
    ASSERT_EQ(written, uint64_t{40} * 30 * 4 + uint64_t{2} * (40 + 2 * FogMap::Border) * (30 + 2 * FogMap::Border));
    ASSERT_LT(written, expected);
    uint64_t last = 0;
    int frames = 0;
    while (kept.TouchAhead(8)) {
        ASSERT_GT(kept.TouchedAhead(), last) << "frame " << frames;
        ASSERT_LE(kept.TouchedAhead() - last, 8 * SmallPageBytes) << "frame " << frames;
        last = kept.TouchedAhead();
        ASSERT_LT(++frames, 100000);
    }
    EXPECT_EQ(kept.TouchedAhead(), written);
    EXPECT_GE(kept.body.Capacity(), expected);
    EXPECT_LE(frames, static_cast<int>((written + 8 * SmallPageBytes - 1) / (8 * SmallPageBytes)) + 1);
    const uint8_t* const room = kept.body.Data();

    ASSERT_TRUE(Reload());
    EXPECT_EQ(kept.body.Data(), room) << "the load took other memory";
    ExpectTenant("read");
    EXPECT_EQ(kept.Expected(), expected);
    EXPECT_FALSE(kept.TouchAhead(8)) << "the room was touched already";
    EXPECT_EQ(KeptBody(m.world), body);
    EXPECT_EQ(kept.body.Data(), room) << "the save took other memory";
}

// While a world lives in the body, touching ahead never moves or changes the room, however much is
// expected; with none living there, a smaller expectation gives the larger room back.
TEST_F(KeptBodyTest, TouchingAheadLeavesALivingWorldsCellsWhereAndAsTheyAre)
{
    ASSERT_TRUE(SaveAndReload());
    ExpectTenant("read");
    WorldFileBuffers& kept = KeptWorldFileBuffers();
    const uint8_t* const room = kept.body.Data();
    const uint32_t* const cells = m.world.Cells();
    const Bytes body = CopiedBody(m.world);
    const uint64_t more = uint64_t{kept.body.Capacity()} + (uint64_t{8} << 20);
    kept.Expect(more, more);
    for (int frame = 0; frame < 4096 && kept.TouchAhead(64); ++frame) { }
    EXPECT_EQ(kept.body.Data(), room);
    EXPECT_EQ(m.world.Cells(), cells);
    ExpectTenant("touched ahead");
    EXPECT_EQ(kept.TouchedAhead(), kept.body.Capacity());
    EXPECT_EQ(KeptBody(m.world), body);

    // A smaller expectation while the world lives there keeps the room.
    kept.Expect(SmallPageBytes, SmallPageBytes);
    EXPECT_EQ(kept.body.Data(), room);
    ExpectTenant("expected less");

    // With the world gone, the room touched for a large map goes when a small one is chosen, and the next
    // touch takes only what that one needs.
    m.world.Clear();
    kept.body.Empty();  // as the game's save leaves it once the body is packed
    kept.Expect(uint64_t{8} << 20, uint64_t{8} << 20);
    for (int frame = 0; frame < 4096 && kept.TouchAhead(64); ++frame) { }
    ASSERT_GE(kept.body.Capacity(), uint64_t{8} << 20);
    kept.Expect(3 * SmallPageBytes, 5 * SmallPageBytes);
    EXPECT_LT(kept.body.Capacity(), uint64_t{8} << 20);
    EXPECT_TRUE(kept.TouchAhead(64));
    EXPECT_EQ(kept.TouchedAhead(), 3 * SmallPageBytes);
    EXPECT_GE(kept.body.Capacity(), 3 * SmallPageBytes);
    EXPECT_FALSE(kept.TouchAhead(64));
    kept.Expect(0, 0);
}
