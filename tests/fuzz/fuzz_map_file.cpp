// The body of a scenario map or saved game, deciphered and unpacked, read into the World over a small
// object database, at the fixture's own 16 x 12 and at every size the generated sample maps have, the
// largest included. Whatever the bytes, the reader either refuses them with the running game untouched or
// builds a game whose every index is one the game may use, and which saves again.
//
// The input: one byte picks the size, then the body as the file holds it except for its cells, which come
// as a u16 count n and n cells that are repeated row by row over the whole map. A large map's cells thus
// take a few bytes of input, and the readers after them still see every cell of the size. An input that
// ends inside its cells, or whose timed events do not read, is handed to the reader as it stands.
#include "game/media/LzBlock.h"
#include "game/model/files/GameObjectDatabase.h"
#include "game/model/heroes/Hero.h"
#include "game/model/heroes/Player.h"
#include "game/model/mapobjects/ObjectTemplate.h"
#include "game/model/mapobjects/TravelGate.h"
#include "game/model/mapobjects/VisitableConstruction.h"
#include "game/model/program/GameServices.h"
#include "game/model/world/ScenarioInfo.h"
#include "game/model/world/TimedEvent.h"
#include "game/model/world/World.h"
#include "tests/fuzz/FuzzComputers.h"
#include "tests/fuzz/LargestInput.h"
#include "tests/fuzz/PreferQuickInputs.h"
#include "tests/fuzz/SavedBody.h"
#include "vuvoz/io/MemoryStream.h"

#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// The database of the seed map (tests/fuzz/seeds/map_file): a plain site and two gate templates, a mine,
// a castle of every race and a random-race one, three artifacts, two road kinds and six heroes.
struct Fixture {
    Fixture()
    {
        for (uint32_t kind : {0u, 12u, 12u}) {
            std::unique_ptr<VisitableTemplate> t = MakeVisitableTemplate(kind);
            t->templateIndex = static_cast<uint16_t>(database.visitableTemplates.size());
            t->footprint = {{0, 0}};
            t->fields.gateGroup = 3;
            t->fields.gateFlags = TravelGate::TwoWayFlag;
            database.visitableTemplates.push_back(std::move(t));
        }
        auto mine = std::make_unique<BonusOwnableTemplate>();
        mine->kind = 1;
        mine->footprint = {{0, 0}};
        database.ownableTemplates.push_back(std::move(mine));
        for (uint32_t race = 0; race <= RandomCastleRace; ++race) {
            auto castle = std::make_unique<CastleTemplate>();
            castle->templateIndex = static_cast<uint16_t>(race);
            castle->race = race;
            castle->size = 1 + race % 3;
            castle->footprint = {{0, 0}};
            database.castleTemplates.push_back(std::move(castle));
        }
        for (uint32_t level = 1; level <= 3; ++level) {
            auto artifact = std::make_unique<BonusArtifactTemplate>();
            artifact->level = level;
            database.artifacts.templates.push_back(std::move(artifact));
        }
        database.pathElementKinds.resize(2);
        for (int heroClass = 0; heroClass < HeroClassCount; ++heroClass) {
            HeroTemplate hero;
            hero.templateIndex = static_cast<uint16_t>(heroClass);
            hero.heroClass = static_cast<uint32_t>(heroClass);
            hero.bonus[StatKnowledge] = 1;
            database.heroTemplates.push_back(hero);
        }
        info.kind = 0;
        info.isMap = 1;
        info.width = 16;
        info.height = 12;
        info.seed = 99;
        info.difficulty = 1;
        PlayerSlot human;
        human.colour = 4;
        human.race = 2;
        human.control = PlayerSlot::ControlHuman;
        PlayerSlot computer;
        computer.colour = 1;
        computer.race = PlayerSlot::RandomRace;
        computer.control = PlayerSlot::ControlComputer;
        info.slots = {human, computer};
        ModelServices services;
        services.world = &world;
        services.database = &database;
        services.computers = &computers;
        Services() = services;
        saved.Take(world);
        sizes.push_back({info.width, info.height});
        std::vector<ScenarioInfo> samples;
        if (ScanScenarioMaps(String(ZV_FUZZ_PROGRAM_DIR "/Maps/"), samples) == 0)
            std::abort();  // the generated sample maps must be built first
        for (const ScenarioInfo& sample : samples)
            sizes.push_back({sample.width, sample.height});
        std::sort(sizes.begin(), sizes.end());
        sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
    }
    GameObjectDatabase database;
    World world;
    FuzzComputers computers;
    ScenarioInfo info;
    SavedBody saved;
    std::vector<std::pair<int32_t, int32_t>> sizes;  // width and height, smallest first
};

Fixture& TheFixture()
{
    static Fixture fixture;
    return fixture;
}

bool ValidArmy(const Army& army)
{
    for (const CreatureStack& stack : army.slots)
        if (stack.type < NoCreature || stack.type >= CreatureCount || stack.count < 0)
            return false;
    return true;
}

// The length of the timed events the input starts with; false when they do not read.
bool TimedEventsLength(const uint8_t* data, size_t size, uint32_t& length)
{
    MemoryStream input;
    input.Attach(data, static_cast<uint32_t>(size));
    std::vector<TimedEvent> events;
    if (!ReadTimedEvents(input, events))
        return false;
    length = input.Position();
    return true;
}

// The bodies are built at the end of one buffer kept from input to input: fresh pages for every large
// body cost more than the read they feed. A read past a body's end leaves the buffer, and the room before
// its start is poisoned, so the sanitizer sees a stray read on either side.
class BodyBuffer {
public:
    uint8_t* Place(size_t size)
    {
        if (size > m_capacity) {
            m_bytes.reset(new uint8_t[size]);
            m_capacity = size;
        }
        ASAN_UNPOISON_MEMORY_REGION(m_bytes.get(), m_capacity);
        ASAN_POISON_MEMORY_REGION(m_bytes.get(), m_capacity - size);
        return m_bytes.get() + (m_capacity - size);
    }

private:
    std::unique_ptr<uint8_t[]> m_bytes;
    size_t m_capacity = 0;
};

// The body the input stands for at a map of the given number of cells, read from the buffer.
void PlaceBody(const uint8_t* data, size_t size, uint64_t cells, BodyBuffer& buffer, MemoryStream& body)
{
    uint32_t events = 0;
    size_t patternBytes = 0;
    if (TimedEventsLength(data, size, events) && size - events >= 2)
        patternBytes = size_t{static_cast<uint16_t>(data[events] | (data[events + 1] << 8))} * 4;
    const size_t restStart = events + 2 + patternBytes;
    if (patternBytes == 0 || restStart > size) {
        uint8_t* out = buffer.Place(size);
        if (size > 0)
            std::memcpy(out, data, size);
        body.Attach(out, static_cast<uint32_t>(size));
        return;
    }
    const size_t cellBytes = static_cast<size_t>(cells) * 4;
    const size_t total = events + cellBytes + (size - restStart);
    uint8_t* out = buffer.Place(total);
    std::memcpy(out, data, events);
    uint8_t* grid = out + events;
    // Doubling what is filled keeps it a whole number of patterns until the last, partial copy.
    size_t filled = std::min(patternBytes, cellBytes);
    std::memcpy(grid, data + events + 2, filled);
    while (filled < cellBytes) {
        const size_t n = std::min(filled, cellBytes - filled);
        std::memcpy(grid + filled, grid, n);
        filled += n;
    }
    std::memcpy(grid + cellBytes, data + restStart, size - restStart);
    body.Attach(out, static_cast<uint32_t>(total));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    TakeInputsUpTo(argc, argv, LzBlockMaxUnpackedSize + 1);
    PreferQuickInputs(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > LargestInput())
        return 0;
    Fixture& fixture = TheFixture();
    ScenarioInfo info = fixture.info;
    std::tie(info.width, info.height) = fixture.sizes[data[0] % fixture.sizes.size()];
    static BodyBuffer buffer;
    MemoryStream body;
    PlaceBody(data + 1, size - 1, uint64_t(info.width) * uint64_t(info.height), buffer, body);
    if (!fixture.world.LoadBody(info, body)) {
        if (!fixture.saved.Unchanged(fixture.world))
            std::abort();
        return 0;
    }
    World& world = fixture.world;
    if (world.Width() != info.width || world.Height() != info.height || world.PlayerCount() != 2)
        std::abort();
    for (const auto& construction : world.Constructions())
        if (!ValidArmy(construction->Guards()))
            std::abort();
    for (int i = 0; i < world.PlayerCount(); ++i) {
        Player& player = *world.PlayerAt(i);
        for (int k = 0; k < player.HeroCount(); ++k) {
            const MapPoint at = player.HeroAt(k)->Position();
            if (!world.Contains(at.x, at.y) || !ValidArmy(player.HeroAt(k)->GetArmy()))
                std::abort();
        }
    }
    for (VisitableConstruction* gate : world.TravelGates()) {
        const int32_t exit = static_cast<TravelGate*>(gate)->Exit();
        if (exit < -1 || exit >= static_cast<int32_t>(world.TravelGates().size()))
            std::abort();
    }
    // The game just read, which must save again, is what the next input is judged against; a large one is
    // replaced by a small one, which keeps the checks of the refusals after it quick.
    if (int64_t{world.Width()} * world.Height() > 64 * 64) {
        if (!fixture.saved.SaveScratch(world))
            std::abort();
        world.Clear();
        world.Reset(8, 8);
    }
    fixture.saved.Take(world);
    return 0;
}
