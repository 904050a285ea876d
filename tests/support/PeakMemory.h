#pragma once

// The peak of the test process's resident memory: a loader that reads what it should refuse shows here.

#include <sys/resource.h>

#include <cstdint>

inline uint64_t PeakResidentBytes()
{
    struct rusage usage { };
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<uint64_t>(usage.ru_maxrss) * 1024;
}
