// The largest input a target takes: the largest file (or the largest body a record can lie in) that the
// game itself accepts, or, for a file the game takes at any size, the one it ships. LLVMFuzzerInitialize
// calls TakeInputsUpTo, which hands libFuzzer that size as its -max_len (first, so that one given on the
// command line overrides it) and keeps it for the target's own guard, so that an input given by hand is
// held to the same bound. scripts/check-fuzz-entries.sh checks that every target does both.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

inline size_t& LargestInput()
{
    static size_t largest = 0;
    return largest;
}

inline void TakeInputsUpTo(int* argc, char*** argv, size_t largest)
{
    LargestInput() = largest;
    static std::string flag;
    flag = "-max_len=" + std::to_string(largest);
    static std::vector<char*> arguments;
    arguments.assign(*argv, *argv + *argc);
    arguments.insert(arguments.begin() + (arguments.empty() ? 0 : 1), flag.data());
    arguments.push_back(nullptr);
    *argc = static_cast<int>(arguments.size()) - 1;
    *argv = arguments.data();
}

// The size of a file of the built program folder ("Data/game.gfx"), and at least the given floor, for a
// file the game reads whatever its size.
inline size_t ShippedFileSize(const char* relative, size_t floor)
{
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(std::filesystem::path(ZV_FUZZ_PROGRAM_DIR) / relative, error);
    return !error && size > floor ? static_cast<size_t>(size) : floor;
}
