// game.sfx as untrusted input: the bank's table reader and every entry's decoding, then the bare codec on
// the same bytes with a sample count taken from the input.
#include "game/media/SoundBank.h"
#include "game/media/SoundCodec.h"
#include "tests/fuzz/LargestInput.h"

#include <sanitizer/asan_interface.h>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

// The most samples the first two bytes can ask the codec for.
constexpr uint32_t MaxCodecCount = 0xFFFFu * 4u;

// The codec's output for count samples: one buffer of the largest count for the whole run, whose bytes
// past count are poisoned, so that a write or read past the count is reported as it would be past a
// buffer of exactly count bytes (the buffer's start is the allocation's). A fresh buffer per input cost
// more than the decode: the sanitizer's allocator maps a large block anew and every page faults in again.
int8_t* CodecOutput(uint32_t count)
{
    static const std::unique_ptr<int8_t[]> buffer(new int8_t[MaxCodecCount]);
    ASAN_UNPOISON_MEMORY_REGION(buffer.get(), MaxCodecCount);
    ASAN_POISON_MEMORY_REGION(buffer.get() + count, MaxCodecCount - count);
    return buffer.get();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    TakeInputsUpTo(argc, argv, ShippedFileSize("Data/game.sfx", 1u << 20));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > LargestInput())
        return 0;
    SoundBank bank;
    if (bank.OpenImage(data, static_cast<uint32_t>(size))) {
        for (uint32_t id = 0; id < bank.EntryCount() && id < 256; ++id) {
            int32_t length = bank.Decode(static_cast<uint16_t>(id));
            if (length > 0) {
                // Touch the decoded samples so that a short buffer shows.
                volatile int8_t last = bank.Samples()[length - 1];
                (void)last;
            }
        }
    }
    if (size >= 2) {
        uint32_t count = (uint32_t(data[0]) | uint32_t(data[1]) << 8) * 4u;
        uint32_t decoded = SoundCodec::Decode(data + 2, static_cast<uint32_t>(size - 2), CodecOutput(count), count);
        if (decoded > count)
            __builtin_trap();
    }
    return 0;
}
