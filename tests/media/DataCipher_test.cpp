/*
 * Checks the data-file cipher layer by layer: key mixing and derivation, the Salsa20 core, the
 * keystream, and whole buffers against libsodium. DecipherData works in place and exclusive-ors a
 * keystream into the buffer, so zeros in give the keystream out and a second call with the same
 * key undoes the first. The key comes from two words and the buffer's length, so a test must keep
 * the length the same wherever two results are to agree.
 */
#include "game/media/DataCipher.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <cstring>
#include <vector>

namespace {

// Golden values computed outside the game: the key derivation by hand from its definition, the
// keystreams and core outputs by an independent Salsa20 implementation (Salsa20/12 with the 16-byte key
// repeated to 32 bytes and the nonce below).

std::vector<uint8_t> Keystream(uint32_t a, uint32_t b, uint32_t length)
{
    // Zeros exclusive-ored with the keystream leave the keystream itself. The length also enters
    // the key, so asking for 70 bytes gives other bytes than the start of a longer request.
    std::vector<uint8_t> data(length, 0);
    DecipherData(a, b, data.data(), length);
    return data;
}

}  // namespace

TEST(DataCipher, KeyMixAndDerivationMatchTheirGoldenValues)
{
    EXPECT_EQ(DecipherKeyMix(1, 2), 0x89200245u);
    EXPECT_EQ(DecipherKeyMix(0xDEADBEEFu, 100), 0x1D93E250u);

    const auto objects = DeriveCipherKey(0x6F2A91C4u, 0x1D83E57Bu, 100);
    EXPECT_EQ(objects[0], 0x12990E86u);
    EXPECT_EQ(objects[1], 0x62C999CAu);
    EXPECT_EQ(objects[2], 0x6B2BBF34u);
    EXPECT_EQ(objects[3], 0x3CA5D2C1u);

    const auto zero = DeriveCipherKey(0, 0, 0);
    EXPECT_EQ(zero[0], 0x9E3779B9u);
    EXPECT_EQ(zero[1], 0x7F4A7C15u);
    EXPECT_EQ(zero[2], 0x7A143595u);
    EXPECT_EQ(zero[3], 0x67BA762Bu);
}

TEST(DataCipher, TheObjectsKeyStaysWhatTheShippedFilesUse)
{
    // A changed key word would make every existing objects.dat unreadable.
    EXPECT_EQ(DataFileKeyWords[static_cast<int>(DataFileKind::Objects)].a, 0x6F2A91C4u);
    EXPECT_EQ(DataFileKeyWords[static_cast<int>(DataFileKind::Objects)].b, 0x1D83E57Bu);
}

TEST(DataCipher, CoreMatchesSalsa20And2012Vectors)
{
    // State laid out as the 32-byte-key form: constants, key bytes 1..16, input bytes 101..116, key
    // bytes 17..32.
    uint8_t bytes[64];
    const char* sigma = "expand 32-byte k";
    // The constant's four words go on the diagonal of the 4 x 4 state, words 0, 5, 10 and 15, at
    // byte offsets 0, 20, 40 and 60.
    std::memcpy(bytes + 0, sigma, 4);
    for (int i = 0; i < 16; ++i)
        bytes[4 + i] = static_cast<uint8_t>(1 + i);
    std::memcpy(bytes + 20, sigma + 4, 4);
    for (int i = 0; i < 16; ++i)
        bytes[24 + i] = static_cast<uint8_t>(101 + i);
    std::memcpy(bytes + 40, sigma + 8, 4);
    for (int i = 0; i < 16; ++i)
        bytes[44 + i] = static_cast<uint8_t>(17 + i);
    std::memcpy(bytes + 60, sigma + 12, 4);
    uint32_t input[16];
    for (int i = 0; i < 16; ++i) {
        // Bytes are packed low byte first whatever the machine's own order: bytes 4 to 7 hold 1,
        // 2, 3, 4, so input[1] is 0x04030201.
        input[i] = uint32_t{bytes[4 * i]} | uint32_t{bytes[4 * i + 1]} << 8 | uint32_t{bytes[4 * i + 2]} << 16 |
            uint32_t{bytes[4 * i + 3]} << 24;
    }

    const uint8_t expected20[64] = {0x32, 0x4F, 0x70, 0x9C, 0x82, 0x92, 0xFD, 0x30, 0xF8, 0x95, 0x96, 0x2E, 0x47,
                                    0x1E, 0x6D, 0xC1, 0xCF, 0xB3, 0x22, 0xBB, 0xC3, 0xF6, 0x0D, 0x57, 0x94, 0x1E,
                                    0x8A, 0x47, 0xEE, 0xC9, 0x48, 0x40, 0x37, 0xA4, 0x22, 0xF2, 0x4C, 0xCB, 0xDF,
                                    0xF7, 0xAF, 0xA8, 0x8F, 0x77, 0xD3, 0xE0, 0x89, 0x8A, 0x36, 0xA3, 0xC7, 0x37,
                                    0x68, 0x4D, 0xE7, 0xA4, 0xBC, 0xA3, 0x74, 0xF9, 0x02, 0x70, 0xAA, 0x3E};
    const uint8_t expected12[64] = {0xDE, 0x32, 0x46, 0x6A, 0xE8, 0x15, 0xDA, 0x11, 0x22, 0x95, 0x86, 0x4E, 0x1B,
                                    0x90, 0x05, 0xD9, 0xC6, 0xCB, 0x4E, 0x9A, 0x19, 0x87, 0x78, 0xAB, 0x33, 0xAA,
                                    0xE1, 0xAC, 0x46, 0x80, 0xF4, 0x76, 0x46, 0xEB, 0x71, 0xE4, 0xF2, 0x76, 0xE7,
                                    0xE1, 0x86, 0xB6, 0xA3, 0xD0, 0x59, 0x87, 0xC2, 0x23, 0xDF, 0xAF, 0x0A, 0x62,
                                    0xB0, 0xBC, 0x64, 0xB3, 0x74, 0x5E, 0x12, 0xDD, 0x0B, 0x49, 0x99, 0x86};

    struct Case {
        int rounds;
        const uint8_t* expected;
    };
    for (const Case& c : {Case{20, expected20}, Case{12, expected12}}) {
        uint32_t output[16];
        // Both round counts read the same input array, so the second case also relies on the first
        // call leaving it as it was.
        Salsa20Core(input, output, c.rounds);
        for (int i = 0; i < 64; ++i) {
            // Output words are unpacked low byte first too: byte 6 is output[1] >> 16.
            EXPECT_EQ(static_cast<uint8_t>(output[i / 4] >> (8 * (i % 4))), c.expected[i])
                << "rounds " << c.rounds << " byte " << i;
        }
    }
}

TEST(DataCipher, KeystreamMatchesTheReferenceAcrossABlockBoundary)
{
    const uint8_t expected[70] = {0x72, 0x80, 0x4A, 0x70, 0x9D, 0x77, 0xF9, 0x27, 0x6F, 0x15, 0xCA, 0xF1, 0xF1, 0xAC,
                                  0x4C, 0xBE, 0x0A, 0x28, 0x86, 0x64, 0x7E, 0x7B, 0x58, 0x83, 0xEF, 0x37, 0xB6, 0x54,
                                  0x63, 0xA5, 0x42, 0xBC, 0x83, 0x67, 0xC6, 0xAF, 0xEB, 0xEC, 0x38, 0xDC, 0x50, 0xB0,
                                  0x33, 0x10, 0xFF, 0x13, 0xED, 0x3E, 0xF5, 0x23, 0x97, 0xA5, 0x29, 0xDE, 0x18, 0xA5,
                                  0x73, 0x17, 0xFA, 0x07, 0xE3, 0x56, 0xA9, 0x14, 0x3D, 0xC7, 0xAD, 0x79, 0x51, 0x56};
    // 70 bytes are one full 64-byte block and 6 bytes of the next, so the block counter must
    // advance once.
    const std::vector<uint8_t> stream = Keystream(0x12345678u, 0x9ABCDEF0u, 70);
    EXPECT_EQ(stream, std::vector<uint8_t>(expected, expected + 70));
}

TEST(DataCipher, FileKindKeystreamAndPartialLastBlock)
{
    // 130 bytes make two whole blocks and 2 bytes of a third. The last comparison covers bytes 120
    // to 129 and so crosses that edge.
    std::vector<uint8_t> data(130, 0);
    DecipherData(DataFileKind::Objects, data.data(), 130);
    const uint8_t first[16] = {0x4C, 0xF3, 0xE5, 0xFB, 0xDF, 0xA0, 0x49, 0x45,
                               0x4C, 0x47, 0xD3, 0xDC, 0x3D, 0xAD, 0x98, 0xE8};
    const uint8_t second[16] = {0xA5, 0x0F, 0xB0, 0xCB, 0x0A, 0xF5, 0xBD, 0xB5,
                                0xE3, 0x66, 0xEC, 0x81, 0x26, 0xE7, 0x37, 0x5A};
    const uint8_t last[10] = {0x66, 0x95, 0x33, 0xB6, 0x28, 0xB0, 0xCF, 0xFE, 0x15, 0xB2};
    EXPECT_EQ(0, std::memcmp(data.data(), first, 16));
    EXPECT_EQ(0, std::memcmp(data.data() + 64, second, 16));
    EXPECT_EQ(0, std::memcmp(data.data() + 120, last, 10));  // the third block's first two bytes end it
}

// libsodium's Salsa20/12 stream is the reference: the derived 16-byte key repeated to 32 bytes, the nonce
// words little-endian, the block counter from 0.
TEST(DataCipher, EveryFileKindMatchesLibsodiumsSalsa2012)
{
    // sodium_init returns 0 on the first success and 1 when the library is ready already; a
    // negative result is the failure.
    ASSERT_GE(sodium_init(), 0);
    for (int kind = 0; kind < DataFileKindCount; ++kind) {
        // Four blocks are enciphered at once where four are left: lengths on both sides of those runs.
        for (uint32_t length : {1u, 63u, 64u, 65u, 255u, 256u, 64u * 7 + 5, 4096u + 17u}) {
            // Length 453 (64 * 7 + 5), for one, holds a run of four blocks, three more whole ones
            // and a partial one of 5 bytes.
            std::vector<uint8_t> data(length);
            for (uint32_t i = 0; i < length; ++i)
                data[i] = static_cast<uint8_t>(i * 31 + kind);
            std::vector<uint8_t> reference(length);

            const CipherKeyWords words = DataFileKeyWords[static_cast<size_t>(kind)];
            // The length given here must be the one DecipherData gets below, or the reference
            // would use another key.
            const std::array<uint32_t, 4> key = DeriveCipherKey(words.a, words.b, length);
            uint8_t key32[crypto_stream_salsa2012_KEYBYTES];
            uint8_t nonce[crypto_stream_salsa2012_NONCEBYTES];
            // The second 16 key bytes repeat the first: byte 21 takes word 5 % 4 = 1, shifted by
            // 8, the same as byte 5.
            for (int i = 0; i < 32; ++i)
                key32[i] = static_cast<uint8_t>(key[static_cast<size_t>((i / 4) % 4)] >> (8 * (i % 4)));
            for (int i = 0; i < 8; ++i)
                nonce[i] = static_cast<uint8_t>(CipherNonce[static_cast<size_t>(i / 4)] >> (8 * (i % 4)));
            // The reference is made first because DecipherData overwrites the data it is given.
            crypto_stream_salsa2012_xor(reference.data(), data.data(), length, nonce, key32);

            DecipherData(static_cast<DataFileKind>(kind), data.data(), length);
            EXPECT_EQ(data, reference) << "kind " << kind << " length " << length;
        }
    }
}

TEST(DataCipher, RoundTripRestoresAndAnotherLengthDoesNot)
{
    for (uint32_t length : {1u, 63u, 64u, 65u, 1000u}) {
        std::vector<uint8_t> original(length);
        for (uint32_t i = 0; i < length; ++i)
            original[i] = static_cast<uint8_t>(i * 37 + 11);
        std::vector<uint8_t> data = original;
        DecipherData(DataFileKind::SavedGame, data.data(), length);
        // For length 1 this rests on that key's first keystream byte being other than 0, so new
        // key words for this kind may need another length here.
        EXPECT_NE(data, original) << length;
        DecipherData(DataFileKind::SavedGame, data.data(), length);
        EXPECT_EQ(data, original) << length;
    }

    // The key depends on the length: the first 100 bytes of a 101-byte body encipher differently.
    const std::vector<uint8_t> a = Keystream(1, 2, 100);
    const std::vector<uint8_t> b = Keystream(1, 2, 101);
    EXPECT_NE(a, std::vector<uint8_t>(b.begin(), b.begin() + 100));
}

TEST(DataCipher, EveryFileKindHasItsOwnKey)
{
    std::vector<std::vector<uint8_t>> streams;
    for (int kind = 0; kind < DataFileKindCount; ++kind) {
        std::vector<uint8_t> data(32, 0);
        // Equal lengths leave the kind's key words as the sole source of a difference; each stream
        // is compared with those before it, which covers each pair once.
        DecipherData(static_cast<DataFileKind>(kind), data.data(), 32);
        for (const auto& other : streams)
            EXPECT_NE(data, other) << kind;
        streams.push_back(data);
    }
}

TEST(DataCipher, ScenarioHeaderKinds)
{
    // Starts as a kind that none of the calls below gives, so a call that returns true without
    // writing its result fails the next check.
    DataFileKind kind = DataFileKind::Objects;
    ASSERT_TRUE(DataFileKindForScenario(0, kind));
    EXPECT_EQ(kind, DataFileKind::Map);
    ASSERT_TRUE(DataFileKindForScenario(1, kind));
    EXPECT_EQ(kind, DataFileKind::MapKind1);
    ASSERT_TRUE(DataFileKindForScenario(2, kind));
    EXPECT_EQ(kind, DataFileKind::SavedGame);
    EXPECT_FALSE(DataFileKindForScenario(3, kind));
    EXPECT_FALSE(DataFileKindForScenario(-1, kind));
}
