// Presenting a 320 x 240 frame in each way the display can turn it, beside a plain memcpy of the same
// bytes. Each present benchmark also reports its time as a multiple of that memcpy (counter "x_memcpy").

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "vuvoz/platform/Display.h"
#include "vuvoz/platform/ScreenTransform.h"

namespace {

// Times Display::CopyToFrame putting a landscape frame on a 240 x 320 screen, at one or two screen
// pixels per frame pixel. A PresentCase constant picks the turn, the scale and how the target is
// described, and it is shared by a present benchmark and its Baseline twin so that both handle the
// same number of bytes. RunPresent prepares everything before its loop, then divides the mean time
// of a round by a memcpy measured afterwards. RunBaseline runs the same copy under the library's
// own timing.
struct PresentCase {
    ScreenTurn turn;
    int32_t scale;
    bool landscapeLayout;
};

// Neighbouring pixels get different values, and the cast keeps the low 16 bits: pixel (319, 239)
// comes to 243392 and is stored as 46784.
Surface MakeFrame()
{
    Surface frame(Size{320, 240});
    for (int32_t y = 0; y < 240; ++y)
        for (int32_t x = 0; x < 320; ++x)
            frame.At(x, y) = static_cast<uint16_t>(x * 31 + y * 977);
    return frame;
}

// The scale counts twice because a frame pixel becomes a block of scale x scale: 153600 bytes at
// scale 1, 614400 at scale 2.
size_t BytesWritten(const PresentCase& c)
{
    return size_t(320) * 240 * 2 * size_t(c.scale) * size_t(c.scale);
}

double MemcpyNanoseconds(size_t bytes)
{
    std::vector<uint8_t> from(bytes, 1);
    // The vector zero-fills its bytes, so its pages are already touched before the clock starts.
    std::vector<uint8_t> to(bytes);
    constexpr int Rounds = 200;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < Rounds; ++i) {
        std::memcpy(to.data(), from.data(), bytes);
        // Makes the compiler treat memory as read here, so no round's copy can be dropped as
        // overwritten by the next.
        benchmark::ClobberMemory();
    }
    const auto end = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(to.data());
    return std::chrono::duration<double, std::nano>(end - start).count() / Rounds;
}

void RunPresent(benchmark::State& state, const PresentCase& c)
{
    const Surface frame = MakeFrame();
    ScreenTransform transform = ScreenTransform::For(240, 320, ScreenTransform::FlagLandscape);
    // Replaces the turn that For chose, so the case alone decides it.
    transform.turn = c.turn;
    const int32_t width = 240 * c.scale;
    const int32_t height = 320 * c.scale;
    std::vector<uint16_t> screen(size_t(width) * size_t(height));
    FrameTarget target;
    // This branch takes its size from fixed properties and ignores c.scale, so a landscapeLayout
    // case must keep scale 1 for the target to match the screen buffer.
    if (c.landscapeLayout) {
        device::GXDisplayProperties properties;
        properties.cxWidth = 240;
        properties.cyHeight = 320;
        properties.bitsPerPixel = 16;
        properties.formatFlags = device::GapiFormatLandscape;
        target = Display::TargetOfProperties(screen.data(), properties);
    } else {
        target.base = reinterpret_cast<uint8_t*>(screen.data());
        target.width = width;
        target.height = height;
        target.xPitch = 2;
        // Pitches are in bytes: a row is 480 at scale 1 and 960 at scale 2.
        target.yPitch = 2 * width;
        target.scale = c.scale;
    }
    // The ratio needs the elapsed time inside this function, so the loop is timed here as well as
    // by the library.
    const auto start = std::chrono::steady_clock::now();
    int64_t rounds = 0;
    for (auto _ : state) {
        Display::CopyToFrame(frame, transform, target);
        benchmark::ClobberMemory();
        ++rounds;
    }
    const auto end = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(screen.data());
    state.SetBytesProcessed(state.iterations() * int64_t(BytesWritten(c)));
    // Without a completed round there is no mean to divide, and the counter is left out.
    if (rounds > 0) {
        const double present = std::chrono::duration<double, std::nano>(end - start).count() / double(rounds);
        state.counters["x_memcpy"] = present / MemcpyNanoseconds(BytesWritten(c));
    }
}

void RunBaseline(benchmark::State& state, const PresentCase& c)
{
    const size_t bytes = BytesWritten(c);
    std::vector<uint8_t> from(bytes, 1);
    std::vector<uint8_t> to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(to.data());
    state.SetBytesProcessed(state.iterations() * int64_t(bytes));
}

constexpr PresentCase LeftEdgeUp{ScreenTurn::LeftEdgeUp, 1, false};
constexpr PresentCase RightEdgeUp{ScreenTurn::RightEdgeUp, 1, false};
// Differs from LeftEdgeUp only in how the target is described, so the two can be compared
// directly.
constexpr PresentCase LandscapeLayout{ScreenTurn::LeftEdgeUp, 1, true};
constexpr PresentCase Doubled{ScreenTurn::LeftEdgeUp, 2, false};
constexpr PresentCase DoubledRightEdgeUp{ScreenTurn::RightEdgeUp, 2, false};

void BM_PresentLeftEdgeUp(benchmark::State& state)
{
    RunPresent(state, LeftEdgeUp);
}
void BM_PresentLeftEdgeUpBaseline(benchmark::State& state)
{
    RunBaseline(state, LeftEdgeUp);
}
void BM_PresentRightEdgeUp(benchmark::State& state)
{
    RunPresent(state, RightEdgeUp);
}
void BM_PresentRightEdgeUpBaseline(benchmark::State& state)
{
    RunBaseline(state, RightEdgeUp);
}
void BM_PresentLandscapeLayout(benchmark::State& state)
{
    RunPresent(state, LandscapeLayout);
}
void BM_PresentLandscapeLayoutBaseline(benchmark::State& state)
{
    RunBaseline(state, LandscapeLayout);
}
void BM_PresentDoubled(benchmark::State& state)
{
    RunPresent(state, Doubled);
}
void BM_PresentDoubledBaseline(benchmark::State& state)
{
    RunBaseline(state, Doubled);
}
void BM_PresentDoubledRightEdgeUp(benchmark::State& state)
{
    RunPresent(state, DoubledRightEdgeUp);
}
void BM_PresentDoubledRightEdgeUpBaseline(benchmark::State& state)
{
    RunBaseline(state, DoubledRightEdgeUp);
}

}  // namespace

BENCHMARK(BM_PresentLeftEdgeUp);
BENCHMARK(BM_PresentLeftEdgeUpBaseline);
BENCHMARK(BM_PresentRightEdgeUp);
BENCHMARK(BM_PresentRightEdgeUpBaseline);
BENCHMARK(BM_PresentLandscapeLayout);
BENCHMARK(BM_PresentLandscapeLayoutBaseline);
BENCHMARK(BM_PresentDoubled);
BENCHMARK(BM_PresentDoubledBaseline);
BENCHMARK(BM_PresentDoubledRightEdgeUp);
BENCHMARK(BM_PresentDoubledRightEdgeUpBaseline);
