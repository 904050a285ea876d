// The data-file cipher against libsodium's Salsa20/12 keystream over the same bytes, and the LZ block
// unpacker against a bare call of the decompressor on the same block. Both report bytes per second, so
// their throughputs compare directly.
#include "game/media/DataCipher.h"
#include "game/media/LzBlock.h"

#include <benchmark/benchmark.h>
#include <lzo/lzo1x.h>
#include <sodium.h>

#include <vector>

namespace {

constexpr uint32_t OneMiB = 1u << 20;

// The seed is fixed, so a given length yields the same bytes in each benchmark and on each run.
std::vector<uint8_t> SampleBody(uint32_t length)
{
    // Map-like data: runs and repeats with some noise, compressing about as well as a real body.
    std::vector<uint8_t> body(length);
    uint32_t seed = 7;
    for (uint32_t i = 0; i < length; ++i) {
        seed = seed * 214013u + 2531011u;
        // About one byte in eight is noise. The rest hold one value for 16 bytes and repeat every
        // 1024: i = 1040 gives 65 & 63 = 1, the same as i = 16.
        body[i] = ((seed >> 16) & 7) == 0 ? static_cast<uint8_t>(seed >> 24) : static_cast<uint8_t>((i / 16) & 0x3F);
    }
    return body;
}

void BM_Salsa20(benchmark::State& state)
{
    std::vector<uint8_t> data = SampleBody(OneMiB);
    for (auto _ : state) {
        // Works in place, so each pass starts from what the last one left.
        DecipherData(DataFileKind::SavedGame, data.data(), OneMiB);
        benchmark::DoNotOptimize(data.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * OneMiB);
}
BENCHMARK(BM_Salsa20);

void BM_Salsa20Baseline(benchmark::State& state)
{
    std::vector<uint8_t> data = SampleBody(OneMiB);
    uint8_t key[crypto_stream_salsa2012_KEYBYTES];
    uint8_t nonce[crypto_stream_salsa2012_NONCEBYTES];
    // Any fixed bytes do here, as Salsa20's running time does not depend on the key or nonce.
    for (size_t i = 0; i < sizeof key; ++i)
        key[i] = static_cast<uint8_t>(i * 151 + 17);
    for (size_t i = 0; i < sizeof nonce; ++i)
        nonce[i] = static_cast<uint8_t>(i * 37 + 5);
    for (auto _ : state) {
        // The same key and nonce restart the same keystream, so a second pass XORs the first one
        // away and the data alternates between two states.
        crypto_stream_salsa2012_xor(data.data(), data.data(), OneMiB, nonce, key);
        benchmark::DoNotOptimize(data.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * OneMiB);
}
BENCHMARK(BM_Salsa20Baseline);

std::vector<uint8_t> PackedSample()
{
    const std::vector<uint8_t> body = SampleBody(OneMiB);
    MemoryStream packed;
    CompressStream(body.data(), OneMiB, packed);
    return std::vector<uint8_t>(packed.Data(), packed.Data() + packed.Size());
}

void BM_LzDecompress(benchmark::State& state)
{
    const std::vector<uint8_t> block = PackedSample();
    for (auto _ : state) {
        // Made anew in the timed loop, so the cost of its memory counts; the baseline reuses one
        // buffer.
        MemoryStream out;
        const uint32_t produced = DecompressStream(block.data(), static_cast<uint32_t>(block.size()), out);
        // The throughput below assumes a full OneMiB per pass, so any other length would falsify
        // it.
        if (produced != OneMiB) {
            state.SkipWithError("the sample block did not unpack");
            break;
        }
        benchmark::DoNotOptimize(out.Data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * OneMiB);
    // Packed size over unpacked: a block of 262144 bytes shows 0.25.
    state.counters["packed_ratio"] = double(block.size()) / OneMiB;
}
BENCHMARK(BM_LzDecompress);

void BM_LzDecompressBaseline(benchmark::State& state)
{
    const std::vector<uint8_t> block = PackedSample();
    std::vector<uint8_t> out(OneMiB);
    // LZO requires this to succeed before its other functions are used.
    if (lzo_init() != LZO_E_OK) {
        state.SkipWithError("lzo_init failed");
        return;
    }
    for (auto _ : state) {
        // Holds the room in out on entry and the length written on return, so it is set again for
        // each pass.
        lzo_uint produced = OneMiB;
        // The bare decompressor takes only the LZO data, hence the skipped block head; it needs no
        // work memory, hence the nullptr.
        lzo1x_decompress_safe(block.data() + LzBlockHeadSize, block.size() - LzBlockHeadSize, out.data(), &produced,
                              nullptr);
        benchmark::DoNotOptimize(out.data());
        benchmark::DoNotOptimize(produced);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * OneMiB);
}
BENCHMARK(BM_LzDecompressBaseline);

}  // namespace
