// A whole automatic battle, seven mixed stacks a side, in the open (hero against hero) and in a siege
// (hero against a fortified castle with its moat and turrets), the World's seed cycling over 50 values;
// counters: rounds, turns (reaches worked out) and events queued. Beside it the same counts as plain
// work: one breadth-first search of the field per turn and one event-sized allocation per event, so the
// ratio says what the combat AI's choices and the events' own work add.
#include "bench/BattleField.h"
#include "bench/LargestMap.h"
#include "game/ai/AutoCombatController.h"
#include "game/combat/rules/CombatEvent.h"
#include "game/combat/rules/CombatSides.h"
#include "game/combat/rules/SiegeLayout.h"
#include "game/model/castles/Building.h"
#include "game/model/castles/Castle.h"
#include "game/model/heroes/Hero.h"
#include "game/model/heroes/Player.h"
#include "game/model/world/Terrain.h"
#include "game/model/world/World.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

namespace {

constexpr int32_t Grass = 3;
constexpr uint32_t SeedCycle = 50;
constexpr MapPoint AttackerCell{5, 6};
constexpr MapPoint DefenderCell{6, 6};
constexpr MapPoint CastleCell{6, 5};

// Seven stacks of every level and several factions, shooters, flyers and two-cell creatures among them;
// the two armies are of about equal worth, so battles last and either side may win.
constexpr std::array<CreatureStack, ArmySlotCount> AttackerArmy = {{
    {1, 24},
    {4, 6},
    {15, 7},
    {10, 5},
    {26, 14},
    {33, 5},
    {9, 6},
}};
constexpr std::array<CreatureStack, ArmySlotCount> DefenderArmy = {{
    {7, 22},
    {2, 14},
    {20, 11},
    {16, 5},
    {22, 4},
    {25, 18},
    {37, 14},
}};

enum class Ground {
    Open,
    Siege
};

struct Counts {
    uint64_t rounds = 0;
    uint64_t turns = 0;
    uint64_t events = 0;
};

// A 16 x 16 grass World with two computer kingdoms, made again for every battle (the loser's hero or
// castle does not come back).
struct BattleWorld {
    World world;
    BenchComputers computers;
    std::unique_ptr<ScopedServices> scope;

    BattleWorld()
    {
        ModelServices services;
        services.world = &world;
        services.database = &TheMap().database;
        services.computers = &computers;
        scope = std::make_unique<ScopedServices>(services);
    }
    ~BattleWorld() { Clear(); }

    void Clear()
    {
        world.Clear();
        TheMap().database.ReleasePools();
    }

    Hero* AddHero(Player& player, int templateIndex, MapPoint at, const std::array<CreatureStack, ArmySlotCount>& army)
    {
        const std::vector<HeroTemplate>& templates = TheMap().database.heroTemplates;
        if (templates.empty())
            return nullptr;
        auto hero = std::make_unique<Hero>(templates[static_cast<size_t>(templateIndex) % templates.size()]);
        Hero* placed = hero.get();
        if (!world.AddHero(hero, player, at, 0, false))
            return nullptr;
        placed->GetArmy().Clear();
        for (int slot = 0; slot < ArmySlotCount; ++slot)
            placed->GetArmy().SetSlot(slot, army[static_cast<size_t>(slot)].type,
                                      army[static_cast<size_t>(slot)].count);
        return placed;
    }

    // The sides of a new battle on the field, or none when the World cannot be made.
    bool Make(Ground field, uint32_t seed, CombatSides& sides)
    {
        Clear();
        TheMap().database.ResetPools();
        if (!world.Reset(16, 16) || TheMap().database.castleTemplates.empty())
            return false;
        for (int32_t y = 0; y < 16; ++y)
            for (int32_t x = 0; x < 16; ++x)
                world.SetCell(x, y, UniformCell(Grass));
        world.Passability().Fill(6);
        Player* red = world.CreatePlayer(0, 0, 1, Player::KindComputer);
        Player* blue = world.CreatePlayer(0, 1, 2, Player::KindComputer);
        if (!red || !blue)
            return false;
        Hero* attacker = AddHero(*red, 0, AttackerCell, AttackerArmy);
        if (!attacker)
            return false;
        world.SetSeed(seed);
        if (field == Ground::Open) {
            Hero* defender = AddHero(*blue, 1, DefenderCell, DefenderArmy);
            if (!defender)
                return false;
            sides = CombatSides::HeroVsHero(*attacker, *defender);
            return true;
        }
        auto made = std::make_unique<Castle>(*TheMap().database.castleTemplates.front(), CastleCell, u"Keep", false);
        Castle& castle = *made;
        world.AddCastle(std::move(made), false);
        castle.SetOwner(1);
        castle.RefreshBuildStates();
        for (int32_t building :
             {BuildingFortifications, BuildingMoat, BuildingLeftTurret, BuildingMainTurret, BuildingRightTurret})
            if (Building* works = castle.Buildings().FindById(building))
                works->MarkBuilt();
        castle.Garrison().Clear();
        for (int slot = 0; slot < ArmySlotCount; ++slot)
            castle.Garrison().SetSlot(slot, DefenderArmy[static_cast<size_t>(slot)].type,
                                      DefenderArmy[static_cast<size_t>(slot)].count);
        sides = CombatSides::HeroVsCastle(*attacker, castle);
        return true;
    }
};

// Fights the battle to its end; the driver keeps nothing once it returns but the battle's own figures.
Counts Fight(CombatSides sides)
{
    AutoCombatController driver(nullptr, false);
    driver.Begin(std::move(sides));
    const Battle& battle = driver.GetBattle();
    return Counts{static_cast<uint64_t>(battle.Round()), battle.TurnTotal(), battle.QueuedEventTotal()};
}

void SetCounters(benchmark::State& state, const Counts& total, uint64_t battles)
{
    const double n = battles == 0 ? 1.0 : static_cast<double>(battles);
    state.counters["rounds"] = static_cast<double>(total.rounds) / n;
    state.counters["turns"] = static_cast<double>(total.turns) / n;
    state.counters["events"] = static_cast<double>(total.events) / n;
}

void AutoBattle(benchmark::State& state, Ground kind)
{
    if (!MapOrSkip(state))
        return;
    BattleWorld w;
    Counts total;
    uint64_t battles = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CombatSides sides;
        if (!w.Make(kind, 1 + static_cast<uint32_t>(battles % SeedCycle), sides)) {
            state.SkipWithError("the battle's World cannot be made");
            break;
        }
        state.ResumeTiming();
        const Counts fought = Fight(std::move(sides));
        total.rounds += fought.rounds;
        total.turns += fought.turns;
        total.events += fought.events;
        ++battles;
    }
    SetCounters(state, total, battles);
}

void AutoBattleBaseline(benchmark::State& state, Ground kind)
{
    if (!MapOrSkip(state))
        return;
    // The counts of every battle of the cycle, from untimed runs of the same battles.
    std::vector<Counts> cycle;
    {
        BattleWorld w;
        for (uint32_t i = 0; i < SeedCycle; ++i) {
            CombatSides sides;
            if (!w.Make(kind, 1 + i, sides)) {
                state.SkipWithError("the battle's World cannot be made");
                return;
            }
            cycle.push_back(Fight(std::move(sides)));
        }
    }
    benchfield::Field field(0, kind == Ground::Open ? 0 : 2);
    benchfield::PlainCosts costs;
    Counts total;
    uint64_t battles = 0;
    for (auto _ : state) {
        const Counts& counts = cycle[static_cast<size_t>(battles % SeedCycle)];
        for (uint64_t turn = 0; turn < counts.turns; ++turn)
            benchmark::DoNotOptimize(benchfield::PlainBattleSearch(*field.unit, costs));
        for (uint64_t event = 0; event < counts.events; ++event) {
            auto block = std::make_unique<std::array<std::byte, sizeof(MeleeEvent)>>();
            benchmark::DoNotOptimize(block.get());
        }
        total.rounds += counts.rounds;
        total.turns += counts.turns;
        total.events += counts.events;
        ++battles;
    }
    SetCounters(state, total, battles);
}

BENCHMARK_CAPTURE(AutoBattle, open, Ground::Open)->Name("BM_AutoBattle/open")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(AutoBattleBaseline, open, Ground::Open)
    ->Name("BM_AutoBattleBaseline/open")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(AutoBattle, siege, Ground::Siege)->Name("BM_AutoBattle/siege")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(AutoBattleBaseline, siege, Ground::Siege)
    ->Name("BM_AutoBattleBaseline/siege")
    ->Unit(benchmark::kMicrosecond);

}  // namespace
