// Sound: mixing eight channels into a block against a plain sum of one channel, and decoding the whole
// sound bank against copying the same number of samples. Each reports "realtime": seconds of sound
// handled per second of work (22,050 samples make one second), so 1 is just fast enough to play.
#include "device/FileSystem.h"
#include "game/media/SoundBank.h"
#include "game/media/SoundCodec.h"
#include "vuvoz/base/String.h"
#include "vuvoz/io/FileStream.h"
#include "vuvoz/io/MemoryStream.h"
#include "vuvoz/platform/SoundDevice.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr uint32_t N = SoundDevice::BlockSamples;

std::vector<int8_t> Wave(uint32_t length, uint32_t seed)
{
    std::vector<int8_t> out(length);
    for (uint32_t i = 0; i < length; ++i) {
        seed = seed * 214013u + 2531011u;
        int tone = static_cast<int>((i * (3 + seed % 2)) % 120) - 60;
        out[i] = static_cast<int8_t>(tone + static_cast<int>((seed >> 16) % 21) - 10);
    }
    return out;
}

void ReportRealtime(benchmark::State& state, uint64_t samplesPerIteration)
{
    state.counters["realtime"] =
        benchmark::Counter(static_cast<double>(samplesPerIteration) * static_cast<double>(state.iterations()) / 22050.0,
                           benchmark::Counter::kIsRate);
}

void BM_MixBlock(benchmark::State& state)
{
    SoundChannel channels[8];
    std::vector<std::vector<int8_t>> samples;
    for (int c = 0; c < 8; ++c) {
        samples.push_back(Wave(22050 + 777 * c, c + 1));
        channels[c].Reserve(static_cast<uint32_t>(samples[c].size()));
        channels[c].Start(samples[c].data(), static_cast<uint32_t>(samples[c].size()), true);
        channels[c].SetTargetVolume(60 + 20 * c);  // some ramping at the start, then steady volumes
    }
    std::vector<int16_t> block(N);
    for (auto _ : state) {
        MixSoundBlock(channels, 8, 200, block.data(), N);
        benchmark::DoNotOptimize(block.data());
        benchmark::ClobberMemory();
    }
    ReportRealtime(state, N);
}
BENCHMARK(BM_MixBlock);

void BM_MixBlockBaseline(benchmark::State& state)
{
    // The least mixing can be: one channel summed at a fixed volume and stored, no clipping.
    std::vector<int8_t> sample = Wave(22050, 1);
    std::vector<int32_t> accumulator(N);
    std::vector<int16_t> block(N);
    uint32_t position = 0;
    for (auto _ : state) {
        if (position + N > sample.size())
            position = 0;
        const int8_t* in = sample.data() + position;
        for (uint32_t i = 0; i < N; ++i)
            accumulator[i] = 256 * in[i];
        for (uint32_t i = 0; i < N; ++i)
            block[i] = static_cast<int16_t>(accumulator[i]);
        position += N;
        benchmark::DoNotOptimize(block.data());
        benchmark::ClobberMemory();
    }
    ReportRealtime(state, N);
}
BENCHMARK(BM_MixBlockBaseline);

// The built game.sfx beside the benchmarks (build/<preset>/ZorVane/Data), else a bank of made-up sounds.
const std::vector<uint8_t>& BankImage()
{
    static const std::vector<uint8_t> image = [] {
        std::u16string path = device::FileSystem::GetModulePath();
        for (int up = 0; up < 2 && !path.empty(); ++up)
            path.resize(path.find_last_of(u'\\') == std::u16string::npos ? 0 : path.find_last_of(u'\\'));
        path += u"\\ZorVane\\Data\\game.sfx";
        MemoryStream file;
        if (ReadWholeFile(String(path.c_str()), file) && file.Size() > 0)
            return std::vector<uint8_t>(file.Data(), file.Data() + file.Size());
        std::vector<std::vector<int8_t>> sounds;
        for (uint32_t i = 0; i < 20; ++i)
            sounds.push_back(Wave(11025 + 2000 * i, i));
        std::vector<uint8_t> built;
        SoundBank::BuildImage(sounds, built);
        return built;
    }();
    return image;
}

// Opens the bank and counts the samples of all its sounds; 0 when there is none.
uint64_t OpenBank(benchmark::State& state, SoundBank& bank)
{
    const std::vector<uint8_t>& image = BankImage();
    if (!bank.OpenImage(image.data(), static_cast<uint32_t>(image.size()))) {
        state.SkipWithError("no sound bank");
        return 0;
    }
    uint64_t samples = 0;
    for (uint16_t id = 0; id < bank.EntryCount(); ++id)
        samples += static_cast<uint64_t>(std::max(0, bank.Decode(id)));
    return samples;
}

void BM_SoundDecode(benchmark::State& state)
{
    SoundBank bank;
    const uint64_t samples = OpenBank(state, bank);
    if (samples == 0)
        return;
    for (auto _ : state) {
        for (uint16_t id = 0; id < bank.EntryCount(); ++id)
            benchmark::DoNotOptimize(bank.Decode(id));
        benchmark::ClobberMemory();
    }
    ReportRealtime(state, samples);
}
BENCHMARK(BM_SoundDecode);

void BM_SoundDecodeBaseline(benchmark::State& state)
{
    // Copying as many samples as the bank decodes to.
    SoundBank bank;
    const uint64_t samples = OpenBank(state, bank);
    if (samples == 0)
        return;
    std::vector<int8_t> from(samples), to(samples);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), samples);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    ReportRealtime(state, samples);
}
BENCHMARK(BM_SoundDecodeBaseline);

}  // namespace
