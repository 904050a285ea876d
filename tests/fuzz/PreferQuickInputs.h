// For targets whose runs differ a hundredfold in cost (a map read at 16 x 12 and at 768 x 768): libFuzzer
// is told to give each input of its corpus a share of the mutations that falls with the time the input
// takes, so the slow ones are still mutated but do not hold the runs a second down. libFuzzer reads its
// flags after LLVMFuzzerInitialize; the flag goes first, so one given on the command line overrides it.
#pragma once

#include <vector>

inline void PreferQuickInputs(int* argc, char*** argv)
{
    static char flag[] = "-entropic_scale_per_exec_time=1";
    static std::vector<char*> arguments;
    arguments.assign(*argv, *argv + *argc);
    arguments.insert(arguments.begin() + (arguments.empty() ? 0 : 1), flag);
    arguments.push_back(nullptr);
    *argc = static_cast<int>(arguments.size()) - 1;
    *argv = arguments.data();
}
