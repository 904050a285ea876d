// One frame of the world overview on the largest sample map (768 x 768, every cell explored by the human)
// at scales 1 to 4, beside an opaque blit of a picture the size of the overview's map area (320 x 219).
// The frame period is 30 ms: the counter frames_per_30ms tells how many overview frames fit in one.

#include "bench/LargestMap.h"
#include "game/model/heroes/Player.h"
#include "game/model/world/FogMap.h"
#include "game/screens/hero/WorldOverviewScreen.h"
#include "game/widgets/IconButton.h"
#include "vuvoz/gfx/Blit.h"
#include "vuvoz/gfx/Fill.h"
#include "vuvoz/gfx/Surface.h"
#include "vuvoz/ui/ViewDispatcher.h"

#include <benchmark/benchmark.h>

namespace {

constexpr Size OverviewMapArea{320, 219};

void SetFramesPer30Ms(benchmark::State& state)
{
    state.counters["frames_per_30ms"] =
        benchmark::Counter(0.030 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_OverviewFrame(benchmark::State& state)
{
    if (!MapOrSkip(state))
        return;
    InstalledMap game(TheMap());
    if (!LoadedOrSkip(state, game, TheMap()))
        return;
    World& world = game.world;
    if (Player* human = world.ActiveHuman(); human != nullptr)
        human->Fog().ApplySpans(world.Width() / 2, world.Height() / 2, world.Width() + world.Height(), false);
    Surface backBuffer(Size{320, 240});
    ViewDispatcher dispatcher(nullptr);
    dispatcher.SetBackBuffer(&backBuffer);
    WorldOverviewScreen overview(&dispatcher);
    overview.CenterOn(MapPoint{world.Width() / 2, world.Height() / 2});
    while (overview.Scale() < state.range(0))
        overview.OnCommand(overview.Bar()->ZoomIn(), 0, 0);
    while (overview.Scale() > state.range(0))
        overview.OnCommand(overview.Bar()->ZoomOut(), 0, 0);
    for (auto _ : state) {
        overview.Invalidate();
        Rect dirty{0, 0, 0, 0};
        overview.Paint(dirty);
        benchmark::DoNotOptimize(backBuffer.At(160, 120));
    }
    SetFramesPer30Ms(state);
}

void BM_OverviewFrameBaseline(benchmark::State& state)
{
    Surface picture(OverviewMapArea);
    Fill(picture, 0x1B02, 255);
    Surface backBuffer(Size{320, 240});
    for (auto _ : state) {
        Blit(picture, backBuffer, Point{0, 0});
        benchmark::DoNotOptimize(backBuffer.At(160, 120));
    }
    SetFramesPer30Ms(state);
}

}  // namespace

BENCHMARK(BM_OverviewFrame)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OverviewFrameBaseline)->Unit(benchmark::kMillisecond);
