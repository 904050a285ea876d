// One frame of a screen of 200 views: a tap routed to a leaf, the invalidation it causes, and the paint
// of the whole tree into the back buffer, against filling the same rectangles directly.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "vuvoz/gfx/Fill.h"
#include "vuvoz/gfx/Surface.h"
#include "vuvoz/ui/View.h"
#include "vuvoz/ui/ViewDispatcher.h"

namespace {

class FilledView : public View {
public:
    FilledView(ViewDispatcher* owner, const Rect& rect, uint16_t colour)
        : View(owner, rect, ViewKindPlain, 0, ViewVisibleEnabled), m_colour(colour)
    { }
    void Draw() override { FillRect(*BackBuffer(), AbsoluteRect(), m_colour, 255); }
    void OnClick(Point) override { Invalidate(); }

private:
    uint16_t m_colour;
};

// 20 panels of 64 x 48 in a 5 x 4 grid, each with 9 cells of 20 x 14, under one full-screen root:
// 200 views below the root.
struct Tree {
    Surface backBuffer{Size{320, 240}};
    ViewDispatcher dispatcher{nullptr};
    std::unique_ptr<FilledView> root;
    std::vector<Rect> rects;

    Tree()
    {
        dispatcher.SetBackBuffer(&backBuffer);
        root = std::make_unique<FilledView>(&dispatcher, Rect{0, 0, 320, 240}, 0x0000);
        rects.push_back(root->AbsoluteRect());
        for (int p = 0; p < 20; ++p) {
            auto* panel = root->AddNewChild<FilledView>(&dispatcher, Rect{(p % 5) * 64, (p / 5) * 60, 64, 48},
                                                        static_cast<uint16_t>(0x1000 + p));
            rects.push_back(panel->AbsoluteRect());
            for (int c = 0; c < 9; ++c) {
                auto* cell = panel->AddNewChild<FilledView>(
                    &dispatcher, Rect{1 + (c % 3) * 21, 2 + (c / 3) * 15, 20, 14}, static_cast<uint16_t>(0x2000 + c));
                rects.push_back(cell->AbsoluteRect());
            }
        }
        dispatcher.SetMainView(root.get());
    }
};

void BM_ViewTreeFrame(benchmark::State& state)
{
    Tree tree;
    int16_t x = 0;
    for (auto _ : state) {
        // A tap on a cell of a different panel each frame.
        int16_t px = static_cast<int16_t>((x % 5) * 64 + 10);
        int16_t py = static_cast<int16_t>((x / 5 % 4) * 60 + 8);
        tree.dispatcher.DispatchEvent(InputEvent::Pen(InputPenDown, px, py));
        tree.dispatcher.DispatchEvent(InputEvent::Pen(InputPenUp, px, py));
        Rect dirty{};
        tree.dispatcher.Paint(dirty);
        benchmark::DoNotOptimize(dirty);
        benchmark::DoNotOptimize(tree.backBuffer.Row(0));
        ++x;
    }
}
BENCHMARK(BM_ViewTreeFrame);

void BM_ViewTreeFrameBaseline(benchmark::State& state)
{
    Tree tree;
    for (auto _ : state) {
        uint16_t colour = 0;
        for (const Rect& r : tree.rects) {
            FillRect(tree.backBuffer, r, colour++, 255);
        }
        benchmark::DoNotOptimize(tree.backBuffer.Row(0));
    }
}
BENCHMARK(BM_ViewTreeFrameBaseline);

}  // namespace
