// The battlefield flood per mover and field, beside a plain breadth-first search with a std::deque over
// the same 286 cell-facing states.
#include <benchmark/benchmark.h>

#include <array>
#include <deque>
#include <memory>

#include "game/combat/BattleLog.h"
#include "game/combat/BattlePathFinder.h"
#include "game/combat/BattleUnit.h"
#include "game/combat/CombatParticipant.h"
#include "game/combat/Siege.h"

namespace {

class QuietLog : public BattleLog {
public:
    void AddLogLine(const String&) override {}
    void ShowFloatingText(const String&, Point) override {}
};

class QuietBattle : public CombatSpellBattle {
public:
    void BuildPassability(ByteGrid&) override {}
    void AddSummonedStack(int32_t, const CreatureStack&, Point) override {}
    bool HasSiege() const override { return false; }
    bool HasStandingWall() const override { return false; }
    void ShowFloatingText(const String&, Point) override {}
};

class BenchSide : public CombatParticipant {
public:
    BenchSide() : CombatParticipant(ParticipantKind::Hero, 0) {}
    Army& GetArmy() override { return m_army; }
    MapEntity* Owner() const override { return nullptr; }
    Hero* GetHero() const override { return nullptr; }

private:
    Army m_army;
};

constexpr CreatureId Movers[] = {0, 19, 37, 15};  // walker, flyer, 2-cell walker, 2-cell flyer

struct Field {
    QuietLog log;
    QuietBattle battle;
    BenchSide side;
    std::unique_ptr<BattleUnit> unit;

    Field(int mover, int field)
    {
        const CreatureId creature = Movers[mover];
        unit = std::make_unique<BattleUnit>(CreatureStack{creature, 1}, 0, side, log, battle, 0);
        ByteGrid grid;
        grid.Init(BattleFieldWidth, BattleFieldHeight);
        grid.Fill(CellFree);
        if (field == 1)
            for (Point p : {Point{4, 2}, Point{4, 3}, Point{5, 5}, Point{6, 5}, Point{8, 7}, Point{6, 9}})
                grid.At(p.x, p.y) = CellBlocked;
        Siege siege(SiegeWorks{true, true, true, true, true});
        unit->InitCellMap(grid, field == 2 ? &siege : nullptr);
        unit->SetCell({unit->Size() == 2 ? 1 : 0, 5});
    }
};

void BM_BattleFlood(benchmark::State& state)
{
    Field f(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        BattlePathFinder(*f.unit).Flood(true);
        benchmark::DoNotOptimize(f.unit->CostAt({12, 5}, 0));
    }
}

void BM_BattleFloodBaseline(benchmark::State& state)
{
    Field f(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const BattleUnit& unit = *f.unit;
    std::array<uint8_t, BattleCellCount * 2> cost;
    for (auto _ : state) {
        cost.fill(255);
        std::deque<std::pair<Point, int>> queue;
        auto index = [](Point c, int facing) { return static_cast<size_t>((c.y * BattleFieldWidth + c.x) * 2 + facing); };
        cost[index(unit.cell, unit.Facing())] = 0;
        queue.push_back({unit.cell, unit.Facing()});
        while (!queue.empty()) {
            auto [at, facing] = queue.front();
            queue.pop_front();
            const uint8_t c = cost[index(at, facing)];
            if (cost[index(at, 1 - facing)] == 255) {
                cost[index(at, 1 - facing)] = c;
                queue.push_back({at, 1 - facing});
            }
            for (int step = 0; step < 3; ++step) {
                const Point n = ForwardStep(at, facing, step);
                if (!InBattleField(n) || cost[index(n, facing)] != 255)
                    continue;
                if (!unit.Flies() && !CanStandOn(unit.CellCode(n)))
                    continue;
                cost[index(n, facing)] = static_cast<uint8_t>(c + 1);
                queue.push_back({n, facing});
            }
        }
        benchmark::DoNotOptimize(cost[index({12, 5}, 0)]);
    }
}

void Args(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"mover", "field"});
    for (int mover = 0; mover < 4; ++mover)
        for (int field = 0; field < 3; ++field)
            b->Args({mover, field});
}

BENCHMARK(BM_BattleFlood)->Apply(Args);
BENCHMARK(BM_BattleFloodBaseline)->Apply(Args);

}  // namespace
