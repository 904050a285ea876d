// A hero's record of a map or saved game from untrusted bytes (its template index first, as the World
// reads it), against the generated objects.dat, as a hero on the map (first input byte even) or in the
// tavern pool. A refused record leaves the hero exactly as it was; an accepted one names only cells,
// creatures and artifacts the game may use, and writes a record that reads back to the same bytes.
#include "game/media/LzBlock.h"
#include "game/model/files/GameObjectDatabase.h"
#include "game/model/files/ObjectsFile.h"
#include "game/model/heroes/Hero.h"
#include "game/model/heroes/HeroRecord.h"
#include "game/model/heroes/Player.h"
#include "game/model/program/GameServices.h"
#include "game/model/world/World.h"
#include "tests/fuzz/LargestInput.h"
#include "vuvoz/io/MemoryStream.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

struct Fixture {
    Fixture()
    {
        if (!LoadGameObjects(database, String(ZV_FUZZ_PROGRAM_DIR "/Data/")) || database.heroTemplates.empty())
            std::abort();  // the generated sample data must be built first
        world.Reset(36, 36);
        world.CreatePlayer(0, 0, 1, Player::KindHuman);
        world.CreatePlayer(0, 3, 4, Player::KindHuman);
        ModelServices services;
        services.world = &world;
        services.database = &database;
        Services() = services;
    }
    GameObjectDatabase database;
    World world;
};

Fixture& TheFixture()
{
    static Fixture fixture;
    return fixture;
}

MemoryStream Copy(const uint8_t* data, uint32_t size)
{
    MemoryStream stream(size);
    if (size > 0)
        std::memcpy(stream.MutableData(), data, size);
    stream.SetSize(size);
    return stream;
}

bool Same(const MemoryStream& a, const MemoryStream& b)
{
    return a.Size() == b.Size() && std::memcmp(a.Data(), b.Data(), a.Size()) == 0;
}

// Reads the template index and the record into a new hero of that template; null when refused.
std::unique_ptr<Hero> ReadHero(MemoryStream& in, bool onMap, HeroPlacement& placement, MemoryStream* before)
{
    const std::vector<HeroTemplate>& templates = TheFixture().database.heroTemplates;
    uint16_t index = 0;
    if (!in.ReadU16(index) || index >= templates.size())
        return nullptr;
    auto hero = std::make_unique<Hero>(templates[index]);
    if (before != nullptr && !hero->Save(*before))
        std::abort();
    if (!hero->Load(in, onMap, placement)) {
        if (before != nullptr) {
            MemoryStream after;
            if (!hero->Save(after) || !Same(after, *before))
                std::abort();  // a refused record changed the hero
        }
        return nullptr;
    }
    return hero;
}

bool ValidHero(const Hero& hero, const HeroPlacement& placement)
{
    for (const CreatureStack& stack : hero.GetArmy().slots)
        if (stack.type < NoCreature || stack.type >= CreatureCount || stack.count < 0)
            return false;
    return placement.owner == NoOwner || (placement.owner >= 0 && placement.owner <= 5);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    TakeInputsUpTo(argc, argv, LzBlockMaxUnpackedSize + 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > LargestInput())
        return 0;
    Fixture& fixture = TheFixture();
    fixture.world.SetSeed(4321);
    const bool onMap = (data[0] & 1) == 0;
    MemoryStream input = Copy(data + 1, static_cast<uint32_t>(size - 1));
    HeroPlacement placement;
    MemoryStream before;
    std::unique_ptr<Hero> hero = ReadHero(input, onMap, placement, &before);
    if (!hero)
        return 0;
    if (!ValidHero(*hero, placement))
        std::abort();
    MemoryStream first;
    if (!hero->Save(first))
        std::abort();
    MemoryStream again = Copy(first.Data(), first.Size());
    HeroPlacement placedAgain;
    std::unique_ptr<Hero> reread = ReadHero(again, onMap, placedAgain, nullptr);
    MemoryStream second;
    if (!reread || !reread->Save(second) || !Same(first, second))
        std::abort();
    return 0;
}
