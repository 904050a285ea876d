// Revealing a hero's sight disc in the fog (several per step and per day) beside filling the same points
// straight from a precomputed list of rows, which is all the reveal has to do.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "game/model/world/FogMap.h"
#include "vuvoz/base/SpanList.h"

namespace {

void BM_FogRevealDisc(benchmark::State& state)
{
    const int radius = static_cast<int>(state.range(0));
    FogMap fog;
    fog.Init(144, 144, true);
    int32_t x = 20;
    for (auto _ : state) {
        fog.ApplySpans(x, 70, radius, false);
        x = x >= 120 ? 20 : x + 1;  // a hero walking along a row
        benchmark::DoNotOptimize(fog.Points().Cells());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FogRevealDisc)->Arg(4)->Arg(7)->Arg(12);

void BM_FogRevealDiscBaseline(benchmark::State& state)
{
    const int radius = static_cast<int>(state.range(0));
    const SpanList disc = SpanList::MakeShape(SpanList::ShapeDisc, radius);
    std::vector<uint8_t> points(176 * 176, 0);
    int32_t x = 20;
    for (auto _ : state) {
        // Each span's cells and the row below them: the same points the reveal writes, without its checks.
        for (int i = 0; i < disc.Count(); ++i) {
            const Span& span = disc.At(i);
            const int32_t gy = 70 + span.row + 16;
            const int32_t gx = x + span.first + 16;
            const size_t count = static_cast<size_t>(span.last - span.first + 2);
            std::memset(&points[static_cast<size_t>(gy) * 176 + static_cast<size_t>(gx)], 2, count);
            std::memset(&points[static_cast<size_t>(gy + 1) * 176 + static_cast<size_t>(gx)], 2, count);
        }
        x = x >= 120 ? 20 : x + 1;
        benchmark::DoNotOptimize(points.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FogRevealDiscBaseline)->Arg(4)->Arg(7)->Arg(12);

}  // namespace
