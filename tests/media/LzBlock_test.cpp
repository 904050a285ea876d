/*
 * Checks the packed block format: two magic bytes, the unpacked size as a little-endian 32-bit
 * number, then LZO1X data. Body makes repeatable input, Pack turns it into a block, and the tests
 * unpack such blocks whole or damaged. Two contracts are kept apart: DecompressStream leaves its
 * target untouched on failure, which Previous and ExpectPrevious check, while DecompressReusing
 * works in the target's existing memory and leaves it empty on failure. The data body functions
 * add a cipher over the whole block.
 */
#include "game/media/LzBlock.h"

#include "game/media/DataCipher.h"

#include <gtest/gtest.h>

#include <lzo/lzo1x.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Gives the same bytes on every run. The compressible kind has runs of seven equal bytes and
// repeats after 7 x 13 = 91 bytes; the other takes bits 16 to 23 of a linear congruential
// generator as noise.
std::vector<uint8_t> Body(uint32_t length, bool compressible)
{
    std::vector<uint8_t> body(length);
    uint32_t seed = 12345;
    for (uint32_t i = 0; i < length; ++i) {
        seed = seed * 214013u + 2531011u;
        body[i] = compressible ? static_cast<uint8_t>((i / 7) % 13) : static_cast<uint8_t>(seed >> 16);
    }
    return body;
}

// Packs into a fresh stream, so the bytes returned are exactly one block, from its magic to its
// end.
std::vector<uint8_t> Pack(const std::vector<uint8_t>& body)
{
    MemoryStream packed;
    EXPECT_GT(CompressStream(body.data(), static_cast<uint32_t>(body.size()), packed), 0u);
    return std::vector<uint8_t>(packed.Data(), packed.Data() + packed.Size());
}

// A stream holding three bytes that a refused unpack must leave exactly as they were.
MemoryStream Previous()
{
    MemoryStream stream;
    stream.WriteU8('a');
    stream.WriteU8('b');
    stream.WriteU8('c');
    // A position that is neither the start nor the end reveals a rewind as well as a move to the
    // end.
    stream.SetPosition(1);
    return stream;
}

void ExpectPrevious(const MemoryStream& stream)
{
    // A failed ASSERT leaves this function, so memcmp does not read three bytes from a shorter
    // stream. It does not stop the calling test.
    ASSERT_EQ(stream.Size(), 3u);
    EXPECT_EQ(stream.Position(), 1u);
    EXPECT_EQ(0, std::memcmp(stream.Data(), "abc", 3));
}

// Stores the value low byte first, as the block head does: 5001 is 0x1389 and becomes 89 13 00 00.
// The tests use it at offset 2, where the declared size stands.
void PutU32(std::vector<uint8_t>& block, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        block[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

TEST(LzBlock, RoundTripsATableOfSizes)
{
    // 65537 does not fit in 16 bits and is stored as 01 00 01 00, and the last length is the
    // largest that may be packed.
    for (uint32_t length : {1u, 2u, 100u, 4096u, 65537u, LzBlockMaxUnpackedSize}) {
        for (bool compressible : {true, false}) {
            const std::vector<uint8_t> body = Body(length, compressible);
            const std::vector<uint8_t> block = Pack(body);
            ASSERT_GE(block.size(), LzBlockHeadSize);
            EXPECT_EQ(block[0], 0x4C);
            EXPECT_EQ(block[1], 0x5A);
            EXPECT_EQ(uint32_t{block[2]} | uint32_t{block[3]} << 8 | uint32_t{block[4]} << 16 |
                          uint32_t{block[5]} << 24,
                      length);

            MemoryStream out;
            ASSERT_EQ(DecompressStream(block.data(), static_cast<uint32_t>(block.size()), out), length)
                << length << (compressible ? " compressible" : " noise");
            EXPECT_EQ(out.Size(), length);
            // The stream gets room for exactly the declared size, and its position is at the
            // start, ready for reading.
            EXPECT_EQ(out.Capacity(), length);
            EXPECT_EQ(out.Position(), 0u);
            EXPECT_EQ(0, std::memcmp(out.Data(), body.data(), length));
        }
    }
}

TEST(LzBlock, PackingRefusesEmptyAndOversizedBodies)
{
    MemoryStream out = Previous();
    const std::vector<uint8_t> tooLarge(LzBlockMaxUnpackedSize + 1, 7);
    const uint8_t one = 1;
    // Each call has one cause for refusal: no bytes, no pointer, or one byte above the limit. A
    // single check at the end covers all three, since none of them may touch the stream.
    EXPECT_EQ(CompressStream(&one, 0, out), 0u);
    EXPECT_EQ(CompressStream(nullptr, 5, out), 0u);
    EXPECT_EQ(CompressStream(tooLarge.data(), static_cast<uint32_t>(tooLarge.size()), out), 0u);
    ExpectPrevious(out);
}

TEST(LzBlock, TheLargestBodyAsNoisePacksWithinTheLongestBlock)
{
    // Noise does not pack: its block is the longest the packer makes, and stays within the bound the
    // loaders refuse files by.
    std::vector<uint8_t> noise(LzBlockMaxUnpackedSize);
    uint32_t state = 2463534242u;
    for (uint8_t& byte : noise) {
        // Each shift works on the result of the one before. The state must not start at zero,
        // because this step maps zero to zero and the body would be all zeros instead of noise.
        state ^= state << 13, state ^= state >> 17, state ^= state << 5;
        byte = static_cast<uint8_t>(state);
    }
    const std::vector<uint8_t> block = Pack(noise);
    EXPECT_GT(block.size(), noise.size());
    EXPECT_LE(block.size(), LzBlockLargestSize);
    MemoryStream out;
    EXPECT_EQ(DecompressStream(block.data(), static_cast<uint32_t>(block.size()), out), noise.size());
}

TEST(LzBlock, PackingAppendsBehindExistingBytes)
{
    const std::vector<uint8_t> body = Body(300, true);
    const std::vector<uint8_t> alone = Pack(body);

    MemoryStream out;
    out.Write("HEAD", 4, 1);
    const uint32_t size = CompressStream(body.data(), 300, out);
    // The result is the size of the whole stream and not of the new block, so a caller who wants
    // the block's length must subtract what was there before.
    EXPECT_EQ(size, 4 + alone.size());
    EXPECT_EQ(out.Size(), size);
    EXPECT_EQ(0, std::memcmp(out.Data(), "HEAD", 4));
    EXPECT_EQ(0, std::memcmp(out.Data() + 4, alone.data(), alone.size()));
}

TEST(LzBlock, DeclaredSizeLimits)
{
    // A block that declares exactly the limit is accepted; beyond it and 0 are refused before anything
    // is allocated or read.
    const std::vector<uint8_t> body(LzBlockMaxUnpackedSize, 0);
    std::vector<uint8_t> block = Pack(body);
    MemoryStream out;
    EXPECT_EQ(DecompressStream(block.data(), static_cast<uint32_t>(block.size()), out), LzBlockMaxUnpackedSize);

    for (uint32_t declared : {0u, LzBlockMaxUnpackedSize + 1, 0xFFFFFFFFu}) {
        // Only the size field changes from round to round; the magic and the packed data stay
        // those of the accepted block.
        PutU32(block, 2, declared);
        MemoryStream previous = Previous();
        EXPECT_EQ(DecompressStream(block.data(), static_cast<uint32_t>(block.size()), previous), 0u) << declared;
        ExpectPrevious(previous);
    }
}

TEST(LzBlock, BadBlocksFailAndLeaveTheStreamAlone)
{
    const std::vector<uint8_t> body = Body(5000, true);
    const std::vector<uint8_t> good = Pack(body);

    struct Case {
        const char* what;
        std::vector<uint8_t> block;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    cases.push_back({"head cut short", std::vector<uint8_t>(good.begin(), good.begin() + 5)});
    // Six bytes are a complete head with no data behind it.
    cases.push_back({"head only", std::vector<uint8_t>(good.begin(), good.begin() + 6)});
    cases.push_back({"data cut short", std::vector<uint8_t>(good.begin(), good.end() - 1)});
    {
        Case c{"wrong magic", good};
        // The two magic bytes in swapped order.
        c.block[0] = 0x5A;
        c.block[1] = 0x4C;
        cases.push_back(c);
    }
    {
        // The data ends after 5000 bytes; the safe decompressor calls that a success, so the produced
        // size must be checked against the declared one.
        Case c{"declares more than the data holds", good};
        PutU32(c.block, 2, 5001);
        cases.push_back(c);
    }
    {
        Case c{"declares less than the data holds", good};
        // The data yields one byte more than the 4999 declared, so unpacking must stop at the
        // declared size and fail instead of writing past it.
        PutU32(c.block, 2, 4999);
        cases.push_back(c);
    }
    {
        Case c{"bytes behind the end of the data", good};
        // LZO1X data carries its own end marker, so the added byte is left over as unread input,
        // and that must count as a failure too.
        c.block.push_back(0);
        cases.push_back(c);
    }

    for (const Case& c : cases) {
        MemoryStream out = Previous();
        EXPECT_EQ(DecompressStream(c.block.data(), static_cast<uint32_t>(c.block.size()), out), 0u) << c.what;
        ExpectPrevious(out);
    }
}

TEST(LzBlock, FlippedBitsNeverGiveAWrongSizedResult)
{
    // The block has no checksum, so a flipped bit may still decode; it must then decode to exactly the
    // declared size, and otherwise fail without touching the stream.
    const std::vector<uint8_t> body = Body(3000, false);
    const std::vector<uint8_t> good = Pack(body);
    // A step of 7 is shorter than a byte, so every byte of the block, head included, is hit at
    // least once. It also shares no factor with 8, so the flipped position moves through all eight
    // bits: bit 0 of byte 0, bit 7 of byte 0, bit 6 of byte 1, and so on.
    for (size_t bit = 0; bit < good.size() * 8; bit += 7) {
        std::vector<uint8_t> block = good;
        block[bit / 8] ^= static_cast<uint8_t>(1u << (bit % 8));
        MemoryStream out = Previous();
        const uint32_t produced = DecompressStream(block.data(), static_cast<uint32_t>(block.size()), out);
        if (produced == 0) {
            ExpectPrevious(out);
        } else {
            // Read from the damaged block and not taken as 3000, because the flip may have hit the
            // size field itself.
            const uint32_t declared =
                uint32_t{block[2]} | uint32_t{block[3]} << 8 | uint32_t{block[4]} << 16 | uint32_t{block[5]} << 24;
            EXPECT_EQ(produced, declared);
            EXPECT_EQ(out.Size(), declared);
        }
    }
}

TEST(LzBlock, DataBodyPacksThenEnciphersTheWholeBlock)
{
    const std::vector<uint8_t> body = Body(2000, true);
    const std::vector<uint8_t> plain = Pack(body);

    MemoryStream file;
    file.Write("GOBJ", 4, 1);
    const uint32_t size = PackDataBody(DataFileKind::Objects, body.data(), 2000, file);
    ASSERT_EQ(size, 4 + plain.size());
    EXPECT_EQ(0, std::memcmp(file.Data(), "GOBJ", 4));  // the plain header stays plain

    // As with CompressStream, the returned size counts the four header bytes, so it is also the
    // end offset of the block in the file.
    std::vector<uint8_t> enciphered(file.Data() + 4, file.Data() + size);
    std::vector<uint8_t> expected = plain;
    // Applying DecipherData to the plain block must give the enciphered one: the same operation
    // serves both directions.
    DecipherData(DataFileKind::Objects, expected.data(), static_cast<uint32_t>(expected.size()));
    EXPECT_EQ(enciphered, expected);  // the head is enciphered too

    MemoryStream out;
    EXPECT_EQ(UnpackDataBody(DataFileKind::Objects, enciphered.data(), static_cast<uint32_t>(enciphered.size()), out),
              2000u);
    EXPECT_EQ(0, std::memcmp(out.Data(), body.data(), 2000));

    // Another kind's key gives garbage that the block's magic refuses.
    std::vector<uint8_t> again(file.Data() + 4, file.Data() + size);
    MemoryStream refused = Previous();
    EXPECT_EQ(UnpackDataBody(DataFileKind::Fonts, again.data(), static_cast<uint32_t>(again.size()), refused), 0u);
    ExpectPrevious(refused);
}

TEST(LzBlock, PackingIntoAKeptStreamGivesLiblzoOwnBlockInTheSameRoom)
{
    // The outside reference: liblzo2's own LZO1X-1 over the same bytes.
    const std::vector<uint8_t> body = Body(200000, true);
    // The library has to be initialised before its compressor is called directly.
    ASSERT_EQ(lzo_init(), LZO_E_OK);
    // LZO's worst case for input that does not shrink is a sixteenth more plus 67 bytes, here
    // 200000 + 12500 + 67 = 212567.
    std::vector<uint8_t> reference(body.size() + body.size() / 16 + 67);
    std::unique_ptr<uint8_t[]> work(new uint8_t[LZO1X_1_MEM_COMPRESS]);
    // The compressor overwrites this with the number of bytes it wrote, which the comparisons
    // below rely on.
    lzo_uint referenceLength = reference.size();
    ASSERT_EQ(lzo1x_1_compress(body.data(), body.size(), reference.data(), &referenceLength, work.get()), LZO_E_OK);

    MemoryStream kept;
    const uint8_t* room = nullptr;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // Drops the bytes but must keep the memory. Without this call each round would append to
        // the last, and the returned size would grow.
        kept.Empty();
        ASSERT_EQ(CompressStream(body.data(), static_cast<uint32_t>(body.size()), kept),
                  LzBlockHeadSize + referenceLength);
        EXPECT_EQ(0, std::memcmp(kept.Data() + LzBlockHeadSize, reference.data(), referenceLength));
        // The first round has no earlier address to compare with.
        if (round > 0) {
            EXPECT_EQ(kept.Data(), room);  // packed into the room of the last round
        }
        room = kept.Data();
    }
}

TEST(LzBlock, UnpackingIntoAKeptBufferReusesItsRoom)
{
    const std::vector<uint8_t> large = Body(300000, true);
    const std::vector<uint8_t> small = Body(1000, false);
    MemoryStream kept;
    // Both packed temporaries live until the end of the full expression, so the data pointer stays
    // valid during the call. Packing the same body twice gives the same length.
    ASSERT_EQ(DecompressReusing(Pack(large).data(), static_cast<uint32_t>(Pack(large).size()), kept), large.size());
    const uint8_t* room = kept.Data();
    const std::vector<uint8_t> block = Pack(small);
    // 1000 bytes fit easily into the room left by 300000, so the address must not change, while
    // size and position must describe the new body alone.
    ASSERT_EQ(DecompressReusing(block.data(), static_cast<uint32_t>(block.size()), kept), small.size());
    EXPECT_EQ(kept.Data(), room);
    EXPECT_EQ(kept.Size(), small.size());
    EXPECT_EQ(kept.Position(), 0u);
    // Only the smaller body is there to read, not what the room held before.
    EXPECT_EQ(kept.Remaining(), small.size());
    EXPECT_EQ(0, std::memcmp(kept.Data(), small.data(), small.size()));
}

TEST(LzBlock, ABadBlockLeavesAKeptBufferEmpty)
{
    const std::vector<uint8_t> body = Body(5000, true);
    const std::vector<uint8_t> good = Pack(body);
    std::vector<uint8_t> longer = good;
    PutU32(longer, 2, 5001);
    std::vector<uint8_t> wrongMagic = good;
    wrongMagic[0] = 0;
    for (const std::vector<uint8_t>& bad : {std::vector<uint8_t>(good.begin(), good.end() - 1), longer, wrongMagic}) {
        MemoryStream kept;
        // Filled with a good body first, so that an empty stream afterwards proves the old 5000
        // bytes were dropped and cannot be mistaken for the result of the failed call.
        ASSERT_EQ(DecompressReusing(good.data(), static_cast<uint32_t>(good.size()), kept), body.size());
        EXPECT_EQ(DecompressReusing(bad.data(), static_cast<uint32_t>(bad.size()), kept), 0u);
        EXPECT_EQ(kept.Size(), 0u);
        EXPECT_EQ(kept.Remaining(), 0u);
    }
}
