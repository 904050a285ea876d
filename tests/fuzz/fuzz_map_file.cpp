// The body of a scenario map or saved game, deciphered and unpacked, read into the World over a small
// object database. Whatever the bytes, the reader either refuses them with the running game untouched or
// builds a game whose every index is one the game may use, and which saves again.
#include "game/model/files/GameObjectDatabase.h"
#include "game/model/program/GameServices.h"
#include "game/model/heroes/Hero.h"
#include "game/model/mapobjects/ObjectTemplate.h"
#include "game/model/heroes/Player.h"
#include "game/model/world/ScenarioInfo.h"
#include "game/model/mapobjects/TravelGate.h"
#include "game/model/mapobjects/VisitableConstruction.h"
#include "game/model/world/World.h"
#include "tests/fuzz/SavedBody.h"
#include "vuvoz/MemoryStream.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

namespace {

class FuzzComputer : public Player {
public:
    using Player::Player;
    int Kind() const override { return KindComputer; }
};

class FuzzComputers : public ComputerPlayers {
public:
    std::unique_ptr<Player> Create(int32_t typeByte, int32_t colour, int32_t faction, int32_t width,
                                   int32_t height) override
    {
        return std::make_unique<FuzzComputer>(typeByte, colour, faction, width, height);
    }
    int JoinGuard(Player&, Army&, const CreatureStack&) override { return 0; }
};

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
    }
    GameObjectDatabase database;
    World world;
    FuzzComputers computers;
    ScenarioInfo info;
    SavedBody saved;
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    Fixture& fixture = TheFixture();
    MemoryStream body(static_cast<uint32_t>(size));
    if (size > 0)
        std::memcpy(body.MutableData(), data, size);
    body.SetSize(static_cast<uint32_t>(size));
    if (!fixture.world.LoadBody(fixture.info, body)) {
        if (!fixture.saved.Unchanged(fixture.world))
            std::abort();
        return 0;
    }
    World& world = fixture.world;
    if (world.Width() != fixture.info.width || world.PlayerCount() != 2)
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
    // The game just read, which must save again, is what the next input is judged against.
    fixture.saved.Take(world);
    return 0;
}
