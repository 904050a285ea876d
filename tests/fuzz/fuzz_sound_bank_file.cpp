// game.sfx read from a file, as the game opens it: the input is written to a file of its own, the bank
// opens it over a bank already open, and every entry is decoded from the file. A refused file leaves the
// open bank as it was; an accepted one decodes each entry to at most its own sample count.
#include "game/media/SoundBank.h"
#include "tests/fuzz/LargestInput.h"

#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The scratch file lives in memory where the system offers a folder for it, else in /tmp; it is removed
// when the run ends.
struct Scratch {
    Scratch()
    {
        const char* folder = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        path = std::string(folder) + "/zv_fuzz_sound_bank_" + std::to_string(::getpid()) + ".sfx";
        handle = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    }
    ~Scratch()
    {
        if (handle != -1) {
            ::close(handle);
            ::unlink(path.c_str());
        }
    }
    std::string path;
    int handle = -1;
};

Scratch& TheScratch()
{
    static Scratch scratch;
    return scratch;
}

// The file made to hold exactly the input; one handle is kept open, so that writing an input costs no
// more than the write itself.
bool WriteScratch(const uint8_t* data, size_t size)
{
    const int handle = TheScratch().handle;
    if (handle == -1 || ::ftruncate(handle, static_cast<off_t>(size)) != 0)
        return false;
    return size == 0 || ::pwrite(handle, data, size, 0) == static_cast<ssize_t>(size);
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

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    TakeInputsUpTo(argc, argv, ShippedFileSize("Data/game.sfx", 1u << 20));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > LargestInput() || !WriteScratch(data, size))
        return 0;
    // One bank for the whole run, as the game keeps its own: the known bank is opened again only after
    // an input replaced it, so a refusal is judged against a bank that has already been played from.
    static SoundBank bank;
    static const bool opened = (OpenKnownBank(bank), true);
    (void)opened;
    const String path(TheScratch().path.c_str());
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
    OpenKnownBank(bank);  // closes the scratch file before the next input rewrites it
    return 0;
}
