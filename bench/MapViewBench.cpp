// The adventure map's pictures on the largest sample map, centred on its busiest area with the sample
// sprites, fog and heroes: a whole frame (the terrain cache reused while the view wobbles by a pixel) beside
// a plain blit of the map area, which is all a frame of unchanged ground would have to do; a frame that
// renders the terrain cache again beside the same cells' whole tiles drawn through the diamond alone; and
// the 4x survey map beside shrinking an already drawn picture of its size. Each frame also reports its share
// of the 30 ms between two paints of the frame loop.
#include "bench/LargestMap.h"
#include "game/media/MapSprite.h"
#include "game/media/SpriteManager.h"
#include "game/model/heroes/Player.h"
#include "game/model/world/World.h"
#include "game/screens/map/MapDrawing.h"
#include "game/screens/map/MapView.h"
#include "vuvoz/gfx/Blit.h"
#include "vuvoz/gfx/Downscale.h"
#include "vuvoz/gfx/Fill.h"
#include "vuvoz/gfx/Surface.h"
#include "vuvoz/ui/View.h"
#include "vuvoz/ui/ViewDispatcher.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

constexpr Rect MapArea{0, 15, 320, 204};
constexpr double FramePeriodSeconds = 0.030;

bool SampleSprites()
{
    static const bool loaded = TheSpriteManager.LoadBank(
        0, String((std::string(ZV_BENCH_PROGRAM_DIR) + "/Data/game.gfx").c_str()), SpriteBankMode::InMemory);
    return loaded;
}

// The cell whose surroundings (a view's worth of cells) hold the most map objects, on a coarse grid.
MapPoint BusiestCell(const World& world)
{
    MapPoint best{world.Width() / 2, world.Height() / 2};
    int32_t most = -1;
    for (int32_t y = 6; y < world.Height() - 6; y += 6)
        for (int32_t x = 6; x < world.Width() - 6; x += 6) {
            int32_t count = 0;
            for (int32_t dy = -5; dy <= 5; ++dy)
                for (int32_t dx = -5; dx <= 5; ++dx)
                    count += world.ObjectAt(x + dx, y + dy) != nullptr ? 1 : 0;
            if (count > most) {
                most = count;
                best = MapPoint{x, y};
            }
        }
    return best;
}

// The loaded largest map shown by a map view over a back buffer; the active human sees everything its
// heroes and castles see, as at the start of a game.
struct MapScene {
    InstalledMap game{TheMap()};
    Surface backBuffer{Size{320, 240}};
    ViewDispatcher dispatcher{nullptr};
    View owner{&dispatcher, Rect{0, 0, 320, 240}, ViewKindPlain, 0, ViewVisibleEnabled};
    std::unique_ptr<MapView> view;
    MapPoint centre{0, 0};

    bool Ready(benchmark::State& state)
    {
        if (!MapOrSkip(state) || !LoadedOrSkip(state, game, TheMap()))
            return false;
        if (!SampleSprites()) {
            state.SkipWithError("no generated game.gfx");
            return false;
        }
        if (game.world.ActiveHuman() == nullptr) {
            state.SkipWithError("the largest sample map has no human player");
            return false;
        }
        dispatcher.SetBackBuffer(&backBuffer);
        view = std::make_unique<MapView>(MapArea, owner);
        centre = BusiestCell(game.world);
        view->CenterOnCell(centre, Point{0, 0});
        view->Draw();
        return true;
    }
    ~MapScene()
    {
        view.reset();
        game.world.Clear();
        TheMap().database.ReleasePools();
    }
};

// The average time of an iteration as a share of the frame loop's 30 ms.
class FrameShare {
public:
    explicit FrameShare(benchmark::State& state) : m_state(state), m_start(std::chrono::steady_clock::now()) { }
    ~FrameShare()
    {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
        if (m_state.iterations() > 0)
            m_state.counters["share_of_30ms"] =
                seconds / static_cast<double>(m_state.iterations()) / FramePeriodSeconds;
    }

private:
    benchmark::State& m_state;
    std::chrono::steady_clock::time_point m_start;
};

void BM_MapFrameLargestMap(benchmark::State& state)
{
    MapScene scene;
    if (!scene.Ready(state))
        return;
    const Point origin = scene.view->Origin();
    int32_t wobble = 0;
    {
        FrameShare share(state);
        for (auto _ : state) {
            scene.view->ScrollTo(Point{origin.x + (wobble ^= 1), origin.y});
            scene.view->Draw();
            benchmark::DoNotOptimize(scene.backBuffer.Pixels());
        }
    }
    state.counters["terrain_renders"] = static_cast<double>(scene.view->TerrainRenders());
    state.counters["queued"] = static_cast<double>(scene.view->LastDrawList().Items().size());
}
BENCHMARK(BM_MapFrameLargestMap)->Unit(benchmark::kMicrosecond);

void BM_MapFrameLargestMapBaseline(benchmark::State& state)
{
    Surface area(Size{MapArea.w, MapArea.h});
    Surface backBuffer(Size{320, 240});
    for (int32_t y = 0; y < area.Height(); ++y)
        for (int32_t x = 0; x < area.Width(); ++x)
            area.At(x, y) = static_cast<uint16_t>(x * 31 + y);
    FrameShare share(state);
    for (auto _ : state) {
        Blit(area, backBuffer, Point{MapArea.x, MapArea.y});
        benchmark::DoNotOptimize(backBuffer.Pixels());
    }
}
BENCHMARK(BM_MapFrameLargestMapBaseline)->Unit(benchmark::kMicrosecond);

void BM_MapTerrainRebuildLargestMap(benchmark::State& state)
{
    MapScene scene;
    if (!scene.Ready(state))
        return;
    {
        FrameShare share(state);
        for (auto _ : state) {
            scene.view->InvalidateTerrain();
            scene.view->Draw();
            benchmark::DoNotOptimize(scene.backBuffer.Pixels());
        }
    }
    state.counters["terrain_renders"] = static_cast<double>(scene.view->TerrainRenders());
}
BENCHMARK(BM_MapTerrainRebuildLargestMap)->Unit(benchmark::kMicrosecond);

// The cache's cells, each a whole grass tile through the diamond mask: the least a rebuild draws.
void BM_MapTerrainRebuildLargestMapBaseline(benchmark::State& state)
{
    if (!SampleSprites()) {
        state.SkipWithError("no generated game.gfx");
        return;
    }
    Surface cache(Size{MapArea.w + 2 * MapView::CacheMargin, MapArea.h + 2 * MapView::CacheMargin});
    const int32_t rows = (MapArea.h + 64) / 10 + 5;
    const int32_t columns = (MapArea.w + 64) / 40 + 3;
    const AnchorFrame frame{Point{0, -10}};
    for (auto _ : state) {
        Fill(cache, 0, 255);
        ForEachWindowCell(MapPoint{0, 0}, rows, columns, [&](MapPoint cell) {
            const Point at = frame.At(cell);
            TheSpriteManager.DrawThroughMask(MapSprite::TerrainTile + 4 * 3, MapSprite::WholeCellMask, cache, at.x,
                                             at.y);
        });
        benchmark::DoNotOptimize(cache.Pixels());
    }
}
BENCHMARK(BM_MapTerrainRebuildLargestMapBaseline)->Unit(benchmark::kMicrosecond);

void BM_SurveyMap4xLargestMap(benchmark::State& state)
{
    MapScene scene;
    if (!scene.Ready(state))
        return;
    constexpr int32_t n = 2;
    const Point origin = scene.view->Origin();
    Surface survey(Size{320, 206});
    for (auto _ : state) {
        Surface area(Size{320 << n, 206 << n});
        MapView::DrawArea(area, Point{origin.x + 160 - 160 * 4, origin.y + 103 - 103 * 4}, false, InvalidMapPoint);
        DownscaleAverage(area, survey, n);
        benchmark::DoNotOptimize(survey.Pixels());
    }
}
BENCHMARK(BM_SurveyMap4xLargestMap)->Unit(benchmark::kMillisecond);

void BM_SurveyMap4xLargestMapBaseline(benchmark::State& state)
{
    constexpr int32_t n = 2;
    Surface survey(Size{320, 206});
    for (auto _ : state) {
        Surface area(Size{320 << n, 206 << n});
        Fill(area, 0x0400, 255);
        DownscaleAverage(area, survey, n);
        benchmark::DoNotOptimize(survey.Pixels());
    }
}
BENCHMARK(BM_SurveyMap4xLargestMapBaseline)->Unit(benchmark::kMillisecond);

}  // namespace
