// The LZ block reader on untrusted bytes. The first byte picks how the rest is read: 0-4 as an enciphered
// data body of that file kind (deciphered, then unpacked), anything else as a plain LZ block. A success
// must produce exactly the declared size; a failure must leave the previous stream untouched.
#include "game/media/LzBlock.h"
#include "tests/fuzz/LargestInput.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    TakeInputsUpTo(argc, argv, LzBlockLargestSize + 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > LargestInput()) {
        return 0;
    }
    std::vector<uint8_t> body(data + 1, data + size);
    const uint32_t length = static_cast<uint32_t>(body.size());
    // The same bytes unpacked into a buffer kept from input to input, as the saved-game loader keeps its
    // own: it must come to the same result with nothing but the new bytes to read.
    static MemoryStream kept;
    std::vector<uint8_t> again = body;
    const uint32_t reused = data[0] < DataFileKindCount
        ? UnpackDataBodyReusing(static_cast<DataFileKind>(data[0]), again.data(), length, kept)
        : DecompressReusing(again.data(), length, kept);
    if (kept.Size() != reused || kept.Remaining() != reused || kept.Position() != 0) {
        std::abort();
    }

    MemoryStream out;
    out.Write("prev", 4, 1);
    uint32_t produced = 0;
    if (data[0] < DataFileKindCount) {
        produced = UnpackDataBody(static_cast<DataFileKind>(data[0]), body.data(), length, out);
    } else {
        produced = DecompressStream(body.data(), length, out);
        if (produced != 0) {
            const uint32_t declared =
                uint32_t{body[2]} | uint32_t{body[3]} << 8 | uint32_t{body[4]} << 16 | uint32_t{body[5]} << 24;
            if (produced != declared) {
                std::abort();
            }
        }
    }
    if (produced != reused || (produced != 0 && std::memcmp(out.Data(), kept.Data(), produced) != 0)) {
        std::abort();
    }
    if (produced == 0) {
        if (out.Size() != 4 || std::memcmp(out.Data(), "prev", 4) != 0) {
            std::abort();
        }
        return 0;
    }
    if (out.Size() != produced || out.Capacity() != produced || out.Position() != 0) {
        std::abort();
    }
    // Touch every byte so that the sanitizers see any byte the unpacker left unwritten or out of bounds.
    volatile uint32_t sum = 0;
    for (uint32_t i = 0; i < produced; ++i) {
        sum = sum + out.Data()[i];
    }
    return 0;
}
