// game.sfx read from a file, as the game opens it: the input is written to a file of its own, the bank
// opens it over a bank already open, and every entry is decoded from the file. A refused file leaves the
// open bank as it was; an accepted one decodes each entry to at most its own sample count.
#include "game/media/SoundBank.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const std::string& ScratchPath()
{
    static const std::string path = "/tmp/zv_fuzz_sound_bank_" + std::to_string(::getpid()) + ".sfx";
    return path;
}

bool WriteScratch(const uint8_t* data, size_t size)
{
    FILE* file = std::fopen(ScratchPath().c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

// The bank open before every input: two short sounds.
void OpenKnownBank(SoundBank& bank)
{
    static const std::vector<uint8_t> image = [] {
        std::vector<uint8_t> built;
        if (!SoundBank::BuildImage({std::vector<int8_t>(300, 5), std::vector<int8_t>(40, -9)}, built))
            std::abort();
        return built;
    }();
    if (!bank.OpenImage(image.data(), static_cast<uint32_t>(image.size())))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20) || !WriteScratch(data, size))
        return 0;
    SoundBank bank;
    OpenKnownBank(bank);
    const String path(ScratchPath().c_str());
    if (!bank.Open(path)) {
        if (bank.EntryCount() != 2 || bank.Decode(0) != 300 || bank.Decode(1) != 40)
            std::abort();  // a refused file took the open bank with it
        return 0;
    }
    for (uint32_t id = 0; id < bank.EntryCount() && id < 256; ++id) {
        const int32_t length = bank.Decode(static_cast<uint16_t>(id));
        if (length > static_cast<int32_t>(SoundBank::MaxSampleCount))
            std::abort();
        if (length > 0) {
            volatile int8_t last = bank.Samples()[length - 1];  // a short buffer shows here
            (void)last;
        }
    }
    return 0;
}
