// A computer kingdom's whole turn on generated maps of side 64, 256 and 768 with 1, 4 and 8 heroes (grass,
// resource heaps on a lattice, the sample objects.dat's heroes), beside the floods that turn asked for
// replayed alone on the map as it was: the turn's own decisions, walks and bookkeeping are the difference,
// and the growth over the sides shows what the floods cost. Counters: floods and decisions of the turn.
// Last, the same on the largest sample map, its first computer kingdom given 8 heroes by its castle.
#include "bench/LargestMap.h"
#include "game/ai/AiPathMap.h"
#include "game/ai/AiPlayer.h"
#include "game/model/castles/Castle.h"
#include "game/model/heroes/Hero.h"
#include "game/model/heroes/Player.h"
#include "game/model/mapobjects/MapItem.h"
#include "game/model/world/Terrain.h"
#include "game/model/world/World.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int32_t Grass = 3;
constexpr int TurnTickLimit = 100000;

// The installed world of one kingdom's turn, with the computer players' own services.
struct Kingdom {
    World world;
    std::unique_ptr<ScopedServices> scope;
    AiPlayer* ai = nullptr;

    Kingdom()
    {
        ModelServices services;
        services.world = &world;
        services.database = &TheMap().database;
        services.computers = &AiComputerPlayersService();
        services.computerHooks = &AiHeroHooksService();
        scope = std::make_unique<ScopedServices>(services);
    }
    ~Kingdom()
    {
        world.Clear();
        TheMap().database.ReleasePools();
    }

    // A hero of the sample database's template, with an army and a day's travel points.
    bool AddHero(Player& player, int index, MapPoint at)
    {
        const std::vector<HeroTemplate>& templates = TheMap().database.heroTemplates;
        if (templates.empty())
            return false;
        auto hero = std::make_unique<Hero>(templates[static_cast<size_t>(index) % templates.size()]);
        Hero& placed = *hero;
        if (!world.AddHero(hero, player, at, 0, false))
            return false;
        placed.GetArmy().Clear();
        placed.GetArmy().SetSlot(0, 0, 20 + 5 * index);
        placed.SetTravelPoints(placed.TravelPointsPerDay());
        return true;
    }

    // Grass with a heap of some resource every 8 cells, and the heroes spread along the diagonal.
    bool Generate(int32_t side, int heroes)
    {
        TheMap().database.ResetPools();
        world.Reset(side, side);
        world.SetSeed(77);
        for (int32_t y = 0; y < side; ++y)
            for (int32_t x = 0; x < side; ++x)
                world.SetCell(x, y, UniformCell(Grass));
        world.Passability().Fill(6);
        for (int32_t y = 4; y < side; y += 8)
            for (int32_t x = 4; x < side; x += 8)
                world.AddMapItem(std::make_unique<ResourcePile>(MapPoint{x, y}, (x + y) % 7, 5 + (x * y) % 10));
        Player* player = world.CreatePlayer(0, 0, 1, Player::KindComputer);
        ai = QueryAs<AiPlayer>(player);
        if (ai == nullptr)
            return false;
        for (int h = 0; h < heroes; ++h) {
            const int32_t at = 2 + (side - 4) * h / heroes;
            if (!AddHero(*ai, h, MapPoint{at, at + 1}))
                return false;
        }
        return world.Begin(0, false);
    }

    // The largest sample map, its first computer kingdom holding `heroes` heroes on free cells by its first
    // castle, and that kingdom's turn begun.
    bool LoadSample(int heroes)
    {
        LargestMap& map = TheMap();
        map.database.ResetPools();
        if (!LoadSampleInto(world, map))
            return false;
        for (int i = 0; i < world.PlayerCount() && ai == nullptr; ++i)
            ai = QueryAs<AiPlayer>(world.PlayerAt(i));
        if (ai == nullptr || ai->CastleCount() == 0)
            return false;
        const MapPoint castle = ai->CastleAt(0)->Position();
        for (int32_t r = 2; ai->HeroCount() < heroes && r < 12; ++r)
            for (int32_t dx = -r; dx <= r && ai->HeroCount() < heroes; dx += 2) {
                const MapPoint at{castle.x + dx, castle.y + r};
                if (world.Contains(at.x, at.y) && world.ObjectAt(at.x, at.y) == nullptr &&
                    world.Passability().Get(at.x, at.y, -1) > 0)
                    AddHero(*ai, ai->HeroCount() + 3, at);
            }
        for (int guard = 0; guard < world.PlayerCount() && world.CurrentPlayer() != ai; ++guard)
            world.NextPlayer();
        return world.CurrentPlayer() == ai && ai->HeroCount() == heroes;
    }

    // Ticks until the turn leaves the kingdom (with one kingdom: until the next day begins).
    bool PlayTurn()
    {
        Player* playing = world.CurrentPlayer();
        const int32_t day = world.Day();
        for (int tick = 0; tick < TurnTickLimit; ++tick) {
            world.Tick(0x10000);
            if (world.CurrentPlayer() != playing || world.Day() != day)
                return true;
        }
        return false;
    }
};

// A kingdom made ready for its turn: generated of the side, or the sample map's when the side is 0.
bool Prepare(Kingdom& kingdom, int32_t side, int heroes)
{
    return side > 0 ? kingdom.Generate(side, heroes) : kingdom.LoadSample(heroes);
}

void ComputerTurn(benchmark::State& state, int32_t side, int heroes, bool floodsAlone)
{
    if (!MapOrSkip(state))
        return;
    uint64_t floods = 0, decisions = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<FloodRequest> requests;
        if (floodsAlone) {
            // The floods of the same turn, taken from a run that is not timed.
            Kingdom recorded;
            if (!Prepare(recorded, side, heroes) || (recorded.ai->Paths().RecordFloods(&requests), !recorded.PlayTurn())) {
                state.SkipWithError("the generated turn does not end");
                break;
            }
            recorded.ai->Paths().RecordFloods(nullptr);
        }
        Kingdom kingdom;
        if (!Prepare(kingdom, side, heroes)) {
            state.SkipWithError("the generated map does not start");
            break;
        }
        const uint64_t floodsBefore = kingdom.ai->Paths().FloodCount();
        const uint64_t decisionsBefore = kingdom.ai->TotalDecisions();
        state.ResumeTiming();
        if (floodsAlone) {
            for (const FloodRequest& r : requests)
                kingdom.ai->Paths().Flood(r.start, r.strength, r.pathfindingPercent, r.playerId, r.budget);
        } else if (!kingdom.PlayTurn()) {
            state.SkipWithError("the turn never ended");
            break;
        }
        benchmark::DoNotOptimize(kingdom.ai->Paths().ReachedCells().size());
        state.PauseTiming();
        floods = kingdom.ai->Paths().FloodCount() - floodsBefore;
        decisions = floodsAlone ? 0 : kingdom.ai->TotalDecisions() - decisionsBefore;
        state.ResumeTiming();
    }
    state.counters["floods"] = static_cast<double>(floods);
    state.counters["decisions"] = static_cast<double>(decisions);
}

void BM_ComputerTurn(benchmark::State& state)
{
    ComputerTurn(state, static_cast<int32_t>(state.range(0)), static_cast<int>(state.range(1)), false);
}
BENCHMARK(BM_ComputerTurn)
    ->ArgNames({"side", "heroes"})
    ->ArgsProduct({{64, 256, 768}, {1, 4, 8}})
    ->Unit(benchmark::kMillisecond);

void BM_ComputerTurnBaseline(benchmark::State& state)
{
    ComputerTurn(state, static_cast<int32_t>(state.range(0)), static_cast<int>(state.range(1)), true);
}
BENCHMARK(BM_ComputerTurnBaseline)
    ->ArgNames({"side", "heroes"})
    ->ArgsProduct({{64, 256, 768}, {1, 4, 8}})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(ComputerTurn, endless_8, 0, 8, false)->Name("BM_ComputerTurnSample/endless/8")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ComputerTurn, endless_8, 0, 8, true)
    ->Name("BM_ComputerTurnSampleBaseline/endless/8")
    ->Unit(benchmark::kMillisecond);

}  // namespace
