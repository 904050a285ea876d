// Decoding a 320 x 240 .pix picture (a screen's worth of the title background) into Rgb565, beside a plain
// memcpy of the decoded bytes; and encoding it, beside a pass that only reads the source pixels.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "vuvoz/gfx/PixDecoder.h"
#include "vuvoz/gfx/PixEncoder.h"

namespace {

// One synthetic picture feeds the three benchmarks that need image data: the encoder and its
// reading pass take the raw 24-bit pixels, and the decoder takes the same pixels encoded once
// before its loop. The memcpy pass needs only a buffer of the decoded size. Inputs and output
// buffers are made before the timed loops, so their cost stays out of the figures.
constexpr int32_t W = 320, H = 240;

// A smooth picture with some texture, like the title landscape.
std::vector<uint8_t> Picture()
{
    std::vector<uint8_t> px(size_t(W) * H * 3);
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x) {
            uint8_t* p = &px[(size_t(y) * W + x) * 3];
            // The three formulas stay within a byte, so no cast wraps: about 20 to 220 here, 38 to
            // 234 for the second byte, and 81 to 207 for the third (200 - 239 / 2 = 81 on the last
            // row).
            p[0] = uint8_t(120 + 100 * std::sin(x * 0.03) * std::cos(y * 0.05));
            p[1] = uint8_t(128 + 90 * std::sin((x + y) * 0.02) + ((x * 7 + y * 13) % 17));
            p[2] = uint8_t(200 - y / 2 + ((x ^ y) & 7));
        }
    return px;
}

std::vector<uint8_t> Encoded()
{
    const std::vector<uint8_t> px = Picture();
    ImageEncoder encoder;
    std::vector<uint8_t> out;
    // An empty vector tells the caller that either step failed.
    if (!encoder.SetParams(W, H, PixFormat::Rgb24, 0x33) || !encoder.Encode(px.data(), px.size(), out))
        out.clear();
    return out;
}

void BM_PixDecode(benchmark::State& state)
{
    const std::vector<uint8_t> image = Encoded();
    std::vector<uint16_t> out(size_t(W) * H);
    for (auto _ : state) {
        // A new decoder each round, so its construction and the header's reading are timed with
        // the decoding.
        ImageDecoder decoder;
        // The size is passed in bytes: 320 * 240 * 2 = 153600.
        if (!decoder.ReadHeader(image.data(), uint32_t(image.size())) ||
            !decoder.Decode(out.data(), out.size() * 2, PixFormat::Rgb565))
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations());  // pictures per second
    state.SetBytesProcessed(state.iterations() * int64_t(out.size() * 2));
}
BENCHMARK(BM_PixDecode);

void BM_PixDecodeBaseline(benchmark::State& state)
{
    const std::vector<uint16_t> from(size_t(W) * H, 0x1234);
    std::vector<uint16_t> out(size_t(W) * H);
    for (auto _ : state) {
        std::memcpy(out.data(), from.data(), out.size() * 2);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
    // The same bytes a round as the decoder reports, so the two rates compare directly.
    state.SetBytesProcessed(state.iterations() * int64_t(out.size() * 2));
}
BENCHMARK(BM_PixDecodeBaseline);

void BM_PixEncode(benchmark::State& state)
{
    const std::vector<uint8_t> px = Picture();
    // Sized once for the largest result, so the vector never grows while timed.
    std::vector<uint8_t> out(ImageEncoder::MaxEncodedSize(W, H, PixFormat::Rgb24));
    ImageEncoder encoder;
    encoder.SetParams(W, H, PixFormat::Rgb24, 0x33);
    for (auto _ : state) {
        if (encoder.Encode(px.data(), px.size(), out.data(), out.size()) == 0)
            state.SkipWithError("encode failed");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PixEncode);

void BM_PixEncodeBaseline(benchmark::State& state)
{
    const std::vector<uint8_t> px = Picture();
    for (auto _ : state) {
        // Cannot overflow: 230400 bytes of at most 255 add up to 58752000.
        uint32_t sum = 0;
        for (uint8_t v : px)
            sum += v;
        // Using the sum keeps the compiler from dropping the reading loop.
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PixEncodeBaseline);

}  // namespace
