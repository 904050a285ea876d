// Input scripts come from a file named in the environment: any bytes must read or be refused cleanly.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "device/InputScript.h"
#include "tests/fuzz/LargestInput.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    TakeInputsUpTo(argc, argv, 1u << 20);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > LargestInput())
        return 0;
    std::vector<device::ScriptEvent> events;
    std::string error;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (device::ParseInputScript(text, events, error)) {
        for (size_t i = 1; i < events.size(); ++i) {
            if (events[i - 1].frame > events[i].frame)
                __builtin_trap();
        }
    } else if (error.empty() || !events.empty()) {
        __builtin_trap();
    }
    return 0;
}
