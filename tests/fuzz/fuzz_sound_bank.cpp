// game.sfx as untrusted input: the bank's table reader and every entry's decoding, then the bare codec on
// the same bytes with a sample count taken from the input.
#include "game/media/SoundBank.h"
#include "game/media/SoundCodec.h"

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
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
        // Exactly count samples, left unfilled: the codec writes only what it decodes, and zeroing up to a
        // quarter of a megabyte first cost more than the decode.
        std::unique_ptr<int8_t[]> out(new int8_t[count]);
        uint32_t decoded = SoundCodec::Decode(data + 2, static_cast<uint32_t>(size - 2), out.get(), count);
        if (decoded > count)
            __builtin_trap();
    }
    return 0;
}
