// Settings from an untrusted ZorVane.cfg and command line: the first byte splits the input into a command
// line (bytes taken as UTF-16 units) and a file image. Every loaded word must lie in its limits and every
// key assignment be a logical key or none.
#include "game/model/program/Settings.h"
#include "tests/fuzz/LargestInput.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    TakeInputsUpTo(argc, argv, 4096);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > LargestInput()) {
        return 0;
    }
    const size_t split = 1 + (size_t{data[0]} * (size - 1)) / 255;
    std::vector<char16_t> line;
    for (size_t i = 1; i + 1 < split; i += 2) {
        line.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    }

    Settings settings;
    settings.Load(String(line.data(), static_cast<uint32_t>(line.size())), String(u"\\nonexistent-zv-folder\\"));
    const bool read = settings.ReadFileImage(data + split, static_cast<uint32_t>(size - split));
    if (read && size - split != SettingsFileSize) {
        std::abort();
    }
    for (int i = 0; i < RangedSettingCount; ++i) {
        if (settings[i] != ClampSetting(i, settings[i])) {
            std::abort();
        }
    }
    for (int i = RangedSettingCount; i < SettingWordCount; ++i) {
        if (!Settings::IsValidKey(settings[i])) {
            std::abort();
        }
    }
    return 0;
}
