// The battlefield flood per mover and field, beside a plain breadth-first search with a std::deque over
// the same 286 cell-facing states.
#include <benchmark/benchmark.h>

#include "bench/BattleField.h"

namespace {

using benchfield::Field;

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
    benchfield::PlainCosts cost;
    for (auto _ : state)
        benchmark::DoNotOptimize(benchfield::PlainBattleSearch(*f.unit, cost));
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
