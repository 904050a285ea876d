// The records of the map's objects from untrusted bytes: items, wandering groups, events, capturable
// constructions and every visitable kind's record. The first byte picks the reader (and, for visitable
// constructions, the kind). A record that is read must hold only values the game may index with, and
// must write back to a record that reads again to the same bytes.
#include "game/media/LzBlock.h"
#include "game/model/files/GameObjectDatabase.h"
#include "game/model/mapobjects/MapEvent.h"
#include "game/model/mapobjects/MapGuard.h"
#include "game/model/mapobjects/MapItem.h"
#include "game/model/mapobjects/OwnableConstruction.h"
#include "game/model/mapobjects/VisitableConstruction.h"
#include "game/model/program/GameServices.h"
#include "game/model/world/World.h"
#include "tests/fuzz/LargestInput.h"
#include "vuvoz/io/MemoryStream.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Levels come from the spell number alone, so no spell table has to be loaded: spell 7 has level
// 2, and spells numbered 0 and up get levels 0 to 4.
class FuzzSpells : public SpellRules {
public:
    int SpellLevel(int32_t spell) const override { return spell % 5; }
};

// The world, database and spell rules the record readers work against. The constructor hands the
// addresses of these members to Services(), so a Fixture must stay where it was built for as long
// as a reader may run.
struct Fixture {
    Fixture()
    {
        world.Reset(32, 32);
        // Artifacts 0, 1 and 2 get levels 1, 2 and 3.
        for (int i = 0; i < 3; ++i) {
            auto artifact = std::make_unique<BonusArtifactTemplate>();
            artifact->level = static_cast<uint32_t>(i + 1);
            database.artifacts.templates.push_back(std::move(artifact));
        }
        auto plain = std::make_unique<OwnableTemplate>();
        plain->footprint = {{0, 0}};
        database.ownableTemplates.push_back(std::move(plain));
        // Pushed second, so its position in ownableTemplates is 1, the same as its templateIndex.
        auto bonus = std::make_unique<BonusOwnableTemplate>();
        bonus->kind = 1;
        bonus->templateIndex = 1;
        bonus->kingdomBonus[StatGoldIncome] = 100;
        database.ownableTemplates.push_back(std::move(bonus));
        // One template per kind, pushed in kind order: visitableTemplates[k] is the template of
        // kind k, and the target below picks a kind by that index.
        for (uint32_t kind = 0; kind < VisitableKindCount; ++kind) {
            std::unique_ptr<VisitableTemplate> t = MakeVisitableTemplate(kind);
            t->templateIndex = static_cast<uint16_t>(kind);
            t->fields.creature = 5;
            t->fields.spellLevel = 2;
            // Every kind gets the same single treasury variant, with a guard stack and one reward
            // each of an artifact, a spell and a resource.
            TreasuryRecord variant;
            variant.chance = 60;
            variant.guards.SetSlot(0, 3, 4);
            variant.items = {{RewardKind::Artifact, 0, 1}, {RewardKind::Spell, 2, 1}, {RewardKind::Resource, 0, 100}};
            t->fields.treasury = {variant};
            database.visitableTemplates.push_back(std::move(t));
        }
        ModelServices services;
        services.world = &world;
        services.database = &database;
        services.spells = &spells;
        Services() = services;
    }
    World world;
    GameObjectDatabase database;
    FuzzSpells spells;
};

// Built on the first call and then shared by all inputs, so whatever one input changes in the
// world is still there for the next.
Fixture& TheFixture()
{
    static Fixture fixture;
    return fixture;
}

MemoryStream Copy(const uint8_t* data, uint32_t size)
{
    MemoryStream stream(size);
    // An empty record skips the copy, as memcpy must not be given a null pointer even for zero
    // bytes.
    if (size > 0)
        std::memcpy(stream.MutableData(), data, size);
    stream.SetSize(size);
    return stream;
}

// A slot may hold NoCreature or a type below CreatureCount. A count of zero passes, a negative one
// does not.
bool ValidArmy(const Army& army)
{
    for (const CreatureStack& stack : army.slots)
        if (stack.type < NoCreature || stack.type >= CreatureCount || stack.count < 0)
            return false;
    return true;
}

// Writes the object with save, reads the bytes back with read and requires the same bytes again.
template <class Save, class Read>
void RoundTrip(Save save, Read read)
{
    // The comparison is between two saves, not with the fuzzer's input, so a reader may normalise
    // what it reads as long as the result is stable from then on.
    MemoryStream first;
    if (!save(first))
        std::abort();
    MemoryStream again = Copy(first.Data(), first.Size());
    MemoryStream second;
    // The callback both reads the record and saves it into second; a failure of either step ends
    // the run.
    if (!read(again, second))
        std::abort();
    // Sizes are compared first, so memcmp runs only on buffers of equal length.
    if (second.Size() != first.Size() || std::memcmp(second.Data(), first.Data(), first.Size()) != 0)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // One byte more than the largest unpacked block, for the selector in front of the record.
    TakeInputsUpTo(argc, argv, LzBlockMaxUnpackedSize + 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > LargestInput())
        return 0;
    Fixture& fixture = TheFixture();
    // The world outlives the input, so the seed is set again each time: random draws then don't
    // depend on earlier inputs, and a crash can be repeated from its input alone.
    fixture.world.SetSeed(12345);
    MemoryStream input = Copy(data + 1, static_cast<uint32_t>(size - 1));
    const uint8_t selector = data[0];
    // The remainder picks the reader: 13 gives 3, an ownable construction, while 14 gives 4 and
    // goes to default.
    switch (selector % 5) {
    case 0: {
        std::unique_ptr<MapItem> item = ReadMapItemRecord(input);
        if (!item)
            return 0;
        if (!ValidArmy(item->Guards()) || static_cast<int32_t>(item->Kind()) >= MapItemKindCount)
            std::abort();
        RoundTrip([&](MemoryStream& out) { return SaveMapItemRecord(out, *item); },
                  [](MemoryStream& in, MemoryStream& out) {
                      std::unique_ptr<MapItem> read = ReadMapItemRecord(in);
                      return read && SaveMapItemRecord(out, *read);
                  });
        break;
    }
    case 1: {
        std::unique_ptr<MapGuard> guard = ReadMapGuardRecord(input);
        if (!guard)
            return 0;
        // Stricter than ValidArmy: a wandering group must have a real creature type, from 0 up.
        if (guard->Stack().type < 0 || guard->Stack().type >= CreatureCount || guard->Stack().count < 0)
            std::abort();
        RoundTrip([&](MemoryStream& out) { return guard->Save(out); },
                  [](MemoryStream& in, MemoryStream& out) {
                      std::unique_ptr<MapGuard> read = ReadMapGuardRecord(in);
                      return read && read->Save(out);
                  });
        break;
    }
    case 2: {
        std::unique_ptr<MapEvent> event = ReadMapEventRecord(input);
        if (!event)
            return 0;
        if (!ValidArmy(event->Guards()))
            std::abort();
        RoundTrip([&](MemoryStream& out) { return event->Save(out); },
                  [](MemoryStream& in, MemoryStream& out) {
                      std::unique_ptr<MapEvent> read = ReadMapEventRecord(in);
                      return read && read->Save(out);
                  });
        break;
    }
    case 3: {
        std::unique_ptr<OwnableConstruction> construction = ReadOwnableRecord(input, fixture.database.ownableTemplates);
        if (!construction)
            return 0;
        // Owners from NoOwner to 5 inclusive are accepted.
        if (!ValidArmy(construction->Guards()) || construction->Owner() < NoOwner || construction->Owner() > 5)
            std::abort();
        RoundTrip([&](MemoryStream& out) { return construction->Save(out); },
                  [&](MemoryStream& in, MemoryStream& out) {
                      std::unique_ptr<OwnableConstruction> read =
                          ReadOwnableRecord(in, fixture.database.ownableTemplates);
                      return read && read->Save(out);
                  });
        break;
    }
    default: {
        // Selectors here are 4, 9, 14 and so on, so the division counts kinds from 0: 14 / 5 is
        // kind 2. The remainder wraps larger results back into the table.
        const VisitableTemplate& t = *fixture.database.visitableTemplates[(selector / 5u) % VisitableKindCount];
        std::unique_ptr<VisitableConstruction> site = t.CreateInstance({1, 1});
        // No record byte has been read yet, so a missing site can't be blamed on the input.
        if (!site)
            std::abort();
        // The first load may report any state. The record Save writes must report 1 when it is
        // loaded again.
        uint8_t state = 0;
        if (!site->Load(input, state))
            return 0;
        if (!ValidArmy(site->Guards()))
            std::abort();
        RoundTrip([&](MemoryStream& out) { return site->Save(out); },
                  [&](MemoryStream& in, MemoryStream& out) {
                      std::unique_ptr<VisitableConstruction> read = t.CreateInstance({1, 1});
                      uint8_t readState = 0;
                      return read && read->Load(in, readState) && readState == 1 && read->Save(out);
                  });
        break;
    }
    }
    return 0;
}
