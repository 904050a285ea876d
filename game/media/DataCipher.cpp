#include "game/media/DataCipher.h"

#include <bit>
#include <cstring>

namespace {

constexpr uint32_t Rotl(uint32_t value, int bits)
{
    return (value << bits) | (value >> (32 - bits));
}

// The same word of four consecutive blocks, one a lane: the rounds of four blocks run side by side in the
// processor's vector registers, for the megabytes of a large map or saved game.
using BlockLanes = uint32_t __attribute__((vector_size(16)));
constexpr int LaneCount = 4;

inline BlockLanes Rotl(BlockLanes value, int bits)
{
    return (value << bits) | (value >> (32 - bits));
}

// A wipe the optimiser may not drop although the memory is dead afterwards.
void Wipe(void* memory, size_t bytes)
{
    volatile auto* p = static_cast<volatile uint8_t*>(memory);
    while (bytes-- > 0) {
        *p++ = 0;
    }
}

}  // namespace

uint32_t DecipherKeyMix(uint32_t a, uint32_t b)
{
    uint32_t x = a + Rotl(b, 7);
    x ^= Rotl(x, 13) + b;
    x += Rotl(a ^ x, 19);
    return x ^ Rotl(x, 11);
}

std::array<uint32_t, 4> DeriveCipherKey(uint32_t keyWordA, uint32_t keyWordB, uint32_t length)
{
    std::array<uint32_t, 4> key{};
    key[0] = (keyWordA + keyWordB) ^ CipherDerivationC1;
    key[1] = (keyWordB + length) ^ CipherDerivationC2;
    key[2] = DecipherKeyMix(keyWordA, length) - CipherDerivationC3;
    key[3] = DecipherKeyMix(key[0], key[1]) - CipherDerivationC4;
    return key;
}

namespace {

// The double rounds, in place, on one block's words or on four blocks' lanes.
template <typename Word>
inline void Salsa20Rounds(Word x[16], int rounds)
{
    for (int i = 0; i < rounds; i += 2) {
        // Column round.
        x[4] ^= Rotl(x[0] + x[12], 7);
        x[8] ^= Rotl(x[4] + x[0], 9);
        x[12] ^= Rotl(x[8] + x[4], 13);
        x[0] ^= Rotl(x[12] + x[8], 18);
        x[9] ^= Rotl(x[5] + x[1], 7);
        x[13] ^= Rotl(x[9] + x[5], 9);
        x[1] ^= Rotl(x[13] + x[9], 13);
        x[5] ^= Rotl(x[1] + x[13], 18);
        x[14] ^= Rotl(x[10] + x[6], 7);
        x[2] ^= Rotl(x[14] + x[10], 9);
        x[6] ^= Rotl(x[2] + x[14], 13);
        x[10] ^= Rotl(x[6] + x[2], 18);
        x[3] ^= Rotl(x[15] + x[11], 7);
        x[7] ^= Rotl(x[3] + x[15], 9);
        x[11] ^= Rotl(x[7] + x[3], 13);
        x[15] ^= Rotl(x[11] + x[7], 18);
        // Row round.
        x[1] ^= Rotl(x[0] + x[3], 7);
        x[2] ^= Rotl(x[1] + x[0], 9);
        x[3] ^= Rotl(x[2] + x[1], 13);
        x[0] ^= Rotl(x[3] + x[2], 18);
        x[6] ^= Rotl(x[5] + x[4], 7);
        x[7] ^= Rotl(x[6] + x[5], 9);
        x[4] ^= Rotl(x[7] + x[6], 13);
        x[5] ^= Rotl(x[4] + x[7], 18);
        x[11] ^= Rotl(x[10] + x[9], 7);
        x[8] ^= Rotl(x[11] + x[10], 9);
        x[9] ^= Rotl(x[8] + x[11], 13);
        x[10] ^= Rotl(x[9] + x[8], 18);
        x[12] ^= Rotl(x[15] + x[14], 7);
        x[13] ^= Rotl(x[12] + x[15], 9);
        x[14] ^= Rotl(x[13] + x[12], 13);
        x[15] ^= Rotl(x[14] + x[13], 18);
    }
}

// The rounds of four blocks in buffers of the caller's, which wipes them once at the end.
struct FourBlocks {
    BlockLanes input[16];
    BlockLanes x[16];
    uint32_t keystream[16 * LaneCount];

    // The keystream of the four blocks from the state's block counter (words 8 and 9, low word first)
    // on, block b in keystream[16 b ...]: each one what a single block's rounds give for its counter.
    void Run(const uint32_t state[16], int rounds)
    {
        for (int i = 0; i < 16; ++i)
            input[i] = BlockLanes{state[i], state[i], state[i], state[i]};
        const uint64_t counter = uint64_t{state[8]} | uint64_t{state[9]} << 32;
        for (int b = 0; b < LaneCount; ++b) {
            input[8][b] = static_cast<uint32_t>(counter + static_cast<uint64_t>(b));
            input[9][b] = static_cast<uint32_t>((counter + static_cast<uint64_t>(b)) >> 32);
        }
        for (int i = 0; i < 16; ++i)
            x[i] = input[i];
        Salsa20Rounds(x, rounds);
        for (int i = 0; i < 16; ++i) {
            x[i] += input[i];
            for (int b = 0; b < LaneCount; ++b)
                keystream[16 * b + i] = x[i][b];
        }
    }
};

// The keystream's words XORed into `count` words of data, which may be unaligned: on a little-endian
// machine a keystream word is already its four bytes in order.
void XorWords(uint8_t* data, const uint32_t* keystream, int count)
{
    for (int i = 0; i < count; ++i) {
        uint32_t word;
        std::memcpy(&word, data + 4 * i, 4);
        word ^= keystream[i];
        std::memcpy(data + 4 * i, &word, 4);
    }
}

}  // namespace

void Salsa20Core(const uint32_t input[16], uint32_t output[16], int rounds)
{
    uint32_t x[16];
    std::memcpy(x, input, sizeof x);
    Salsa20Rounds(x, rounds);
    for (int i = 0; i < 16; ++i) {
        output[i] = x[i] + input[i];
    }
    Wipe(x, sizeof x);
}

void DecipherData(uint32_t keyWordA, uint32_t keyWordB, uint8_t* data, uint32_t length)
{
    if (data == nullptr || length == 0) {
        return;
    }
    std::array<uint32_t, 4> key = DeriveCipherKey(keyWordA, keyWordB, length);

    uint32_t state[16];
    state[0] = CipherStateConstants[0];
    state[5] = CipherStateConstants[1];
    state[10] = CipherStateConstants[2];
    state[15] = CipherStateConstants[3];
    for (int i = 0; i < 4; ++i) {
        state[1 + i] = key[static_cast<size_t>(i)];
        state[11 + i] = key[static_cast<size_t>(i)];
    }
    state[6] = CipherNonce[0];
    state[7] = CipherNonce[1];
    state[8] = 0;
    state[9] = 0;

    uint32_t block[16];
    uint8_t stream[64];
    uint32_t done = 0;
    if constexpr (std::endian::native == std::endian::little) {
        // Whole runs of four blocks first: their keystream words are already their bytes in order.
        FourBlocks four;
        for (; length - done >= 64 * LaneCount; done += 64 * LaneCount) {
            four.Run(state, CipherRounds);
            XorWords(data + done, four.keystream, 16 * LaneCount);
            const uint64_t counter = (uint64_t{state[8]} | uint64_t{state[9]} << 32) + LaneCount;
            state[8] = static_cast<uint32_t>(counter);
            state[9] = static_cast<uint32_t>(counter >> 32);
        }
        Wipe(&four, sizeof four);
    }
    while (done < length) {
        // The rounds run in a buffer of this function's own, wiped with the rest at the end.
        std::memcpy(block, state, sizeof block);
        Salsa20Rounds(block, CipherRounds);
        for (int i = 0; i < 16; ++i) {
            block[i] += state[i];
        }
        const uint32_t take = length - done < 64 ? length - done : 64;
        if (take == 64 && std::endian::native == std::endian::little) {
            // A whole block: the keystream words are already its bytes in order, so they XOR as words.
            XorWords(data + done, block, 16);
        } else {
            for (int i = 0; i < 16; ++i) {
                stream[4 * i + 0] = static_cast<uint8_t>(block[i]);
                stream[4 * i + 1] = static_cast<uint8_t>(block[i] >> 8);
                stream[4 * i + 2] = static_cast<uint8_t>(block[i] >> 16);
                stream[4 * i + 3] = static_cast<uint8_t>(block[i] >> 24);
            }
            for (uint32_t i = 0; i < take; ++i) {
                data[done + i] ^= stream[i];
            }
        }
        done += take;
        if (++state[8] == 0) {
            ++state[9];
        }
    }

    Wipe(key.data(), sizeof key);
    Wipe(state, sizeof state);
    Wipe(block, sizeof block);
    Wipe(stream, sizeof stream);
}

void DecipherData(DataFileKind kind, uint8_t* data, uint32_t length)
{
    const auto index = static_cast<size_t>(kind);
    if (index >= DataFileKeyWords.size()) {
        return;  // no such kind: the data stays as it was and its unpacking then fails
    }
    const CipherKeyWords& words = DataFileKeyWords[index];
    DecipherData(words.a, words.b, data, length);
}

bool DataFileKindForScenario(int32_t headerKind, DataFileKind& kind)
{
    switch (headerKind) {
    case 0:
        kind = DataFileKind::Map;
        return true;
    case 1:
        kind = DataFileKind::MapKind1;
        return true;
    case 2:
        kind = DataFileKind::SavedGame;
        return true;
    default:
        return false;
    }
}
