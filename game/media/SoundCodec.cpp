#include "game/media/SoundCodec.h"

#include <cstring>
#include <new>

namespace {

// T(k): the running sum at which a Rice parameter of k is right; beyond 32 bits it saturates at 2^31.
constexpr uint32_t RiceThreshold(uint32_t k)
{
    return k + 4 >= 32 ? 0x80000000u : 1u << (k + 4);
}

// One Rice parameter with its running sum of coded values.
struct RiceParameter {
    uint32_t k = 2;
    uint32_t sum = RiceThreshold(2);

    void Adapt(uint32_t value)
    {
        sum = sum - (sum >> 4) + value;
        if (k > 0 && sum < RiceThreshold(k))
            --k;
        else if (sum > RiceThreshold(k + 1) && k < SoundCodec::MaxRiceParameter)
            ++k;
    }
};

// The eight-tap prediction filter. Weights, steps and history are 32-bit values that wrap.
struct PredictionFilter {
    uint32_t weights[8] = {};
    uint32_t steps[8] = {};
    uint32_t history[8] = {};
    uint32_t lastResidual = 0;

    // Adapts the weights to the last residual's sign, shifts the steps and returns the prediction of
    // the next sample.
    uint32_t Predict()
    {
        int32_t last = static_cast<int32_t>(lastResidual);
        if (last < 0) {
            for (int i = 0; i < 8; ++i)
                weights[i] -= steps[i];
        } else if (last > 0) {
            for (int i = 0; i < 8; ++i)
                weights[i] += steps[i];
        }
        uint32_t sum = 256;  // rounds the shift by 9 below
        for (int i = 0; i < 8; ++i)
            sum += history[i] * weights[i];

        steps[0] = steps[1];
        steps[1] = steps[2];
        steps[2] = steps[3];
        steps[3] = steps[4];
        steps[4] = static_cast<int32_t>(history[4]) >= 0 ? 1u : 0u - 1u;
        steps[5] = static_cast<int32_t>(history[5]) >= 0 ? 2u : 0u - 2u;
        steps[6] = static_cast<int32_t>(history[6]) >= 0 ? 2u : 0u - 2u;
        steps[7] = static_cast<int32_t>(history[7]) >= 0 ? 4u : 0u - 4u;
        return static_cast<uint32_t>(static_cast<int32_t>(sum) >> 9);
    }

    // Takes in the sample just coded and its residual.
    void Push(uint32_t residual, uint32_t sample)
    {
        uint32_t p = history[7];
        uint32_t p1 = history[6];
        uint32_t p2 = history[5];
        history[0] = history[1];
        history[1] = history[2];
        history[2] = history[3];
        history[3] = history[4];
        history[7] = sample;
        history[6] = sample - p;
        history[5] = history[6] - p1;
        history[4] = history[5] - p2;
        lastResidual = residual;
    }
};

// u (unsigned, folded) -> residual e: odd values are positive, even ones zero or negative.
uint32_t UnfoldResidual(uint32_t u)
{
    uint32_t h = static_cast<uint32_t>(static_cast<int32_t>(u) >> 1);
    return (u & 1) != 0 ? h + 1 : 0u - h;
}

// Reads bits most significant first. Bits beyond the data read as 0.
class BitReader {
public:
    BitReader(const uint8_t* data, uint32_t size) : m_data(data), m_size(size), m_bits(uint64_t(size) * 8) { }

    // The next 32 bits at the position: the four bytes from position / 8 big-endian, shifted left by
    // position % 8. At least the top 25 of them are the stream's own.
    uint32_t Peek() const
    {
        uint64_t byte = m_position >> 3;
        uint32_t word;
        if (byte + 4 <= m_size) {
            const uint8_t* p = m_data + byte;
            word = uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
        } else {
            word = 0;
            for (uint64_t i = 0; i < 4; ++i)
                word = word << 8 | (byte + i < m_size ? m_data[byte + i] : 0u);
        }
        return word << (m_position & 7);
    }

    // Counts the 0 bits up to the next 1 bit and skips them and the 1. False when the data ends first.
    bool ReadUnary(uint32_t& count)
    {
        count = 0;
        for (;;) {
            if (m_position >= m_bits)
                return false;
            uint32_t word = Peek();
            uint32_t valid = 32 - static_cast<uint32_t>(m_position & 7);
            if (word != 0) {
                uint32_t zeros = static_cast<uint32_t>(__builtin_clz(word));
                if (zeros < valid && m_position + zeros < m_bits) {
                    count += zeros;
                    m_position += zeros + 1;
                    return true;
                }
            }
            count += valid;  // counts of a damaged stream wrap; they only make garbage samples
            m_position += valid;
        }
    }

    // The next n bits (0 to 25) as an unsigned number.
    uint32_t Read(uint32_t n)
    {
        if (n == 0)
            return 0;
        uint32_t value = Peek() >> (32 - n);
        m_position += n;
        return value;
    }

private:
    const uint8_t* m_data;
    uint64_t m_size;
    uint64_t m_bits;
    uint64_t m_position = 0;
};

// Writes bits most significant first; the last byte is padded with 0 bits.
class BitWriter {
public:
    explicit BitWriter(std::vector<uint8_t>& out) : m_out(out) { }

    void Write(uint32_t value, uint32_t n)
    {
        for (uint32_t i = n; i-- > 0;)
            PutBit((value >> i) & 1);
    }
    void WriteUnary(uint32_t zeros)
    {
        for (; zeros > 0 && m_fill != 0; --zeros)
            PutBit(0);
        for (; zeros >= 8; zeros -= 8)
            m_out.push_back(0);
        for (; zeros > 0; --zeros)
            PutBit(0);
        PutBit(1);
    }
    void Flush()
    {
        if (m_fill != 0)
            m_out.push_back(static_cast<uint8_t>(m_byte << (8 - m_fill)));
        m_byte = 0;
        m_fill = 0;
    }

private:
    void PutBit(uint32_t bit)
    {
        m_byte = (m_byte << 1) | bit;
        if (++m_fill == 8) {
            m_out.push_back(static_cast<uint8_t>(m_byte));
            m_byte = 0;
            m_fill = 0;
        }
    }

    std::vector<uint8_t>& m_out;
    uint32_t m_byte = 0;
    uint32_t m_fill = 0;
};

}  // namespace

uint32_t SoundCodec::Decode(const uint8_t* encoded, uint32_t encodedSize, int8_t* output, uint32_t sampleCount)
{
    if (sampleCount == 0 || output == nullptr)
        return 0;
    if (encoded == nullptr)
        encodedSize = 0;
    BitReader bits(encoded, encodedSize);
    RiceParameter low;  // k0 with S0
    RiceParameter high;  // k1 with S1
    PredictionFilter filter;
    for (uint32_t n = 0; n < sampleCount; ++n) {
        uint32_t q;
        if (!bits.ReadUnary(q)) {
            std::memset(output + n, 0, sampleCount - n);
            return n;
        }
        uint32_t u;
        if (q == 0) {
            u = bits.Read(low.k);
        } else {
            uint32_t v = q - 1;
            if (high.k > 0)
                v = (v << high.k) + bits.Read(high.k);
            high.Adapt(v);
            u = v + (1u << low.k);
        }
        low.Adapt(u);

        uint32_t residual = UnfoldResidual(u);
        uint32_t sample = residual + filter.Predict();
        output[n] = static_cast<int8_t>(static_cast<uint8_t>(sample & 0xFF));
        filter.Push(residual, sample);
    }
    return sampleCount;
}

bool SoundCodec::Encode(const int8_t* samples, uint32_t count, std::vector<uint8_t>& encoded)
{
    encoded.clear();
    if (count == 0)
        return true;
    if (samples == nullptr)
        return false;
    BitWriter bits(encoded);
    RiceParameter low;
    RiceParameter high;
    PredictionFilter filter;
    for (uint32_t n = 0; n < count; ++n) {
        uint32_t sample = static_cast<uint32_t>(static_cast<int32_t>(samples[n]));
        uint32_t residual = sample - filter.Predict();
        // The prediction is a 32-bit sum shifted by 9, so |residual| < 2^22 + 128 and the fold fits.
        int32_t e = static_cast<int32_t>(residual);
        uint32_t u = e > 0 ? 2u * static_cast<uint32_t>(e) - 1u : 0u - 2u * static_cast<uint32_t>(e);

        uint32_t first = 1u << low.k;
        if (u < first) {
            bits.WriteUnary(0);
            bits.Write(u, low.k);
        } else {
            uint32_t v = u - first;
            uint32_t quotient = v >> high.k;
            bits.WriteUnary(quotient + 1);
            bits.Write(v & ((1u << high.k) - 1u), high.k);
            high.Adapt(v);
        }
        low.Adapt(u);
        filter.Push(residual, sample);
        if (encoded.size() > 0xFFFFFFF0u)
            return false;
    }
    bits.Flush();
    return true;
}
