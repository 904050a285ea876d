// The sound codec: lossless round trips on a table of signals, streams built by hand bit by bit, and
// damaged streams that must decode safely.

#include "game/media/SoundCodec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

struct Signal {
    const char* name;
    std::vector<int8_t> samples;
};

uint32_t Lcg(uint32_t& seed)
{
    seed = seed * 214013u + 2531011u;
    return (seed >> 16) & 0x7FFF;
}

std::vector<Signal> Signals()
{
    std::vector<Signal> s;
    s.push_back({"empty", {}});
    s.push_back({"one sample", {57}});
    s.push_back({"one negative sample", {-128}});
    s.push_back({"silence", std::vector<int8_t>(5000, 0)});
    s.push_back({"constant", std::vector<int8_t>(3000, -40)});

    std::vector<int8_t> sine(22050);
    for (size_t i = 0; i < sine.size(); ++i)
        sine[i] = static_cast<int8_t>(std::lround(100.0 * std::sin(i * 2.0 * 3.14159265358979 * 440.0 / 22050.0)));
    s.push_back({"sine", sine});

    std::vector<int8_t> noise(20000);
    uint32_t seed = 1;
    for (int8_t& v : noise)
        v = static_cast<int8_t>(Lcg(seed) & 0xFF);
    s.push_back({"full-range noise", noise});

    std::vector<int8_t> square(8000);
    for (size_t i = 0; i < square.size(); ++i)
        square[i] = (i / 37) % 2 ? int8_t(127) : int8_t(-128);
    s.push_back({"clipped square", square});

    std::vector<int8_t> alternating(4000);
    for (size_t i = 0; i < alternating.size(); ++i)
        alternating[i] = i % 2 ? int8_t(127) : int8_t(-128);
    s.push_back({"extremes every sample", alternating});

    std::vector<int8_t> ramp(2560);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<int8_t>(static_cast<uint8_t>(i));
    s.push_back({"wrapping ramp", ramp});

    std::vector<int8_t> bursts(30000, 0);
    seed = 99;
    for (size_t i = 0; i < bursts.size(); ++i)
        if ((i / 1000) % 3 == 0)
            bursts[i] = static_cast<int8_t>(static_cast<int>(Lcg(seed) % 61) - 30);
    s.push_back({"noise bursts and silence", bursts});
    return s;
}

TEST(SoundCodec, RoundTripIsExact)
{
    for (const Signal& signal : Signals()) {
        SCOPED_TRACE(signal.name);
        std::vector<uint8_t> encoded;
        ASSERT_TRUE(SoundCodec::Encode(signal.samples.data(), static_cast<uint32_t>(signal.samples.size()), encoded));
        std::vector<int8_t> decoded(signal.samples.size() + 1, 99);
        uint32_t count = static_cast<uint32_t>(signal.samples.size());
        EXPECT_EQ(SoundCodec::Decode(encoded.data(), static_cast<uint32_t>(encoded.size()), decoded.data(), count),
                  count);
        EXPECT_EQ(decoded.back(), 99) << "wrote past the sample count";
        decoded.pop_back();
        EXPECT_EQ(decoded, signal.samples);
    }
}

TEST(SoundCodec, CompressesWhatIsPredictable)
{
    for (const Signal& signal : Signals()) {
        std::string name = signal.name;
        if (name != "silence" && name != "sine" && name != "constant")
            continue;
        std::vector<uint8_t> encoded;
        ASSERT_TRUE(SoundCodec::Encode(signal.samples.data(), static_cast<uint32_t>(signal.samples.size()), encoded));
        EXPECT_LT(encoded.size(), signal.samples.size() / 2) << name;
    }
}

// Packs a text of '0' and '1' most significant bit first, padding with 0.
std::vector<uint8_t> Bits(const std::string& text)
{
    std::vector<uint8_t> out((text.size() + 7) / 8, 0);
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '1')
            out[i / 8] |= static_cast<uint8_t>(0x80 >> (i % 8));
    return out;
}

TEST(SoundCodec, SilenceIsCodedAsTheRiceParameterFallsToZero)
{
    // Silence: every value is 0 with no unary part. k0 starts at 2 (two bits), falls to 1 after the
    // first sample (S0 = 60), and to 0 after the thirteenth (S0 = 31): then one bit per sample.
    std::string text = "100";
    for (int i = 0; i < 12; ++i)
        text += "10";
    for (int i = 0; i < 27; ++i)
        text += "1";
    std::vector<uint8_t> expected = Bits(text);

    std::vector<int8_t> silence(40, 0);
    std::vector<uint8_t> encoded;
    ASSERT_TRUE(SoundCodec::Encode(silence.data(), 40, encoded));
    EXPECT_EQ(encoded, expected);

    std::vector<int8_t> decoded(40, 5);
    EXPECT_EQ(SoundCodec::Decode(expected.data(), static_cast<uint32_t>(expected.size()), decoded.data(), 40), 40u);
    EXPECT_EQ(decoded, silence);
}

TEST(SoundCodec, HandMadeResiduals)
{
    // One sample each, nothing predicted yet (all weights 0): k0 = k1 = 2.
    struct Case {
        const char* bits;
        int8_t sample;
    };
    const Case cases[] = {
        {"100", 0},  // q = 0, u = 0
        {"101", 1},  // u = 1 -> +1
        {"110", -1},  // u = 2 -> -1
        {"111", 2},  // u = 3 -> +2
        {"0100", -2},  // q = 1: v = 0, u = v + 4 = 4 -> -2
        {"0111", 4},  // q = 1: v = 3, u = 7 -> +4
        {"00110", -5},  // q = 2: v = (1 << 2) + 2 = 6, u = 10 -> -5
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> in = Bits(c.bits);
        int8_t out = 99;
        EXPECT_EQ(SoundCodec::Decode(in.data(), static_cast<uint32_t>(in.size()), &out, 1), 1u) << c.bits;
        EXPECT_EQ(out, c.sample) << c.bits;
    }
}

// A stream checked against a separate reading of the format, where the filter's predictions carry
// most of the signal: the smooth wave below, 300 samples.
const char CrossCheckStream[] = "800014000000700002C00A801B046168A5CC8402E0B83E090742624E917E9389"
                                "4663716BCB9DB2BF121F0B060263265A25FD7A6A21119C93A9C343E3A303A3C3"
                                "22045728FB6A4E5E5E4ACFCD5ADF191013143C59CA857F2ADBBB76C50E98F73D"
                                "282450931E3144F4C888C8C8B9B7799103020282824598D2544A993A6CBBBFDB"
                                "52858C182C498F2AB5326448BACFB9C792C48838C29C5D0E6ABE5BD3EE33CCE1"
                                "C1C10CFBA45AED1A162CD7AF30D103828518E5621978B1E6BFFB9D3840C1C539"
                                "1CA4F6D1225E9DDE14E384087239894F259A6A777ACB1450C188E21113EF1225"
                                "A9DD8A410204315DD13AD34B4EDDC5738C291D9911AB";

TEST(SoundCodec, CrossCheckedStreamDecodesAndEncodesToTheSameBytes)
{
    std::vector<int8_t> wave(300);
    for (int i = 0; i < 300; ++i) {
        int p = (i * 5) % 100;
        wave[i] = static_cast<int8_t>(p < 50 ? (p * (50 - p)) / 7 : -((p - 50) * (100 - p)) / 7);
    }
    std::string hex = CrossCheckStream;
    std::vector<uint8_t> stream;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        stream.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));

    std::vector<int8_t> decoded(300);
    EXPECT_EQ(SoundCodec::Decode(stream.data(), static_cast<uint32_t>(stream.size()), decoded.data(), 300), 300u);
    EXPECT_EQ(decoded, wave);
    std::vector<uint8_t> encoded;
    ASSERT_TRUE(SoundCodec::Encode(wave.data(), 300, encoded));
    EXPECT_EQ(encoded, stream);
}

TEST(SoundCodec, ZeroSamplesDecodeToZero)
{
    const uint8_t in[2] = {0xFF, 0xFF};
    int8_t out = 3;
    EXPECT_EQ(SoundCodec::Decode(in, 2, &out, 0), 0u);
    EXPECT_EQ(out, 3);
}

TEST(SoundCodec, StreamThatRunsOutFillsTheRestWithSilence)
{
    const Signal noise = Signals()[6];
    std::vector<uint8_t> encoded;
    ASSERT_TRUE(SoundCodec::Encode(noise.samples.data(), static_cast<uint32_t>(noise.samples.size()), encoded));
    uint32_t count = static_cast<uint32_t>(noise.samples.size());
    for (uint32_t cut :
         {0u, 1u, 7u, static_cast<uint32_t>(encoded.size() / 2), static_cast<uint32_t>(encoded.size() - 1)}) {
        std::vector<uint8_t> part(encoded.begin(), encoded.begin() + cut);
        std::vector<int8_t> out(count, 77);
        uint32_t decoded = SoundCodec::Decode(part.data(), cut, out.data(), count);
        // Bits past the end read as 0: the one sample whose code the cut splits may come out wrong,
        // and the next unary run meets the end. A cut of the last byte may even lose no code at all.
        if (cut < encoded.size() - 1) {
            EXPECT_LT(decoded, count) << "cut at " << cut;
        }
        for (uint32_t i = 0; i + 1 < decoded; ++i)
            ASSERT_EQ(out[i], noise.samples[i]) << "cut at " << cut << ", sample " << i;
        for (uint32_t i = decoded; i < count; ++i)
            ASSERT_EQ(out[i], 0) << "cut at " << cut << ", sample " << i;
    }
    // No data at all.
    std::vector<int8_t> out(10, 1);
    EXPECT_EQ(SoundCodec::Decode(nullptr, 0, out.data(), 10), 0u);
    EXPECT_EQ(out, std::vector<int8_t>(10, 0));
}

TEST(SoundCodec, DamagedStreamsDecodeWithinTheirBounds)
{
    // Under the sanitizers: long unary runs push both Rice parameters to their limit, wrap the sums
    // and the filter; every output stays inside its buffer.
    std::vector<std::vector<uint8_t>> streams;
    streams.push_back(std::vector<uint8_t>(4096, 0xFF));
    streams.push_back(std::vector<uint8_t>(4096, 0x00));
    std::vector<uint8_t> runs;
    for (int i = 0; i < 3000; ++i) {
        runs.push_back(0);
        runs.push_back(0);
        runs.push_back(0);
        runs.push_back(i % 2 ? 0x01 : 0x80);
    }
    streams.push_back(runs);
    std::vector<uint8_t> random(8192);
    uint32_t seed = 7;
    for (uint8_t& b : random)
        b = static_cast<uint8_t>(Lcg(seed));
    streams.push_back(random);

    const Signal sine = Signals()[5];
    std::vector<uint8_t> flipped;
    ASSERT_TRUE(SoundCodec::Encode(sine.samples.data(), static_cast<uint32_t>(sine.samples.size()), flipped));
    flipped[flipped.size() / 3] ^= 0x10;
    streams.push_back(flipped);

    for (const std::vector<uint8_t>& stream : streams) {
        const uint32_t count = 50000;
        std::vector<int8_t> out(count + 16, 55);
        uint32_t decoded = SoundCodec::Decode(stream.data(), static_cast<uint32_t>(stream.size()), out.data(), count);
        EXPECT_LE(decoded, count);
        for (uint32_t i = count; i < count + 16; ++i)
            ASSERT_EQ(out[i], 55);
        // The same input decodes the same way again: no state is kept between calls.
        std::vector<int8_t> again(count + 16, 55);
        EXPECT_EQ(SoundCodec::Decode(stream.data(), static_cast<uint32_t>(stream.size()), again.data(), count),
                  decoded);
        EXPECT_EQ(again, out);
    }
}

}  // namespace
