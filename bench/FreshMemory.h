#pragma once
// What a player's waits meet in a fresh program: memory that comes from the system and faults its pages in
// as it is first touched. Freed memory is given back to the system before an iteration, untimed, and the
// page faults of the timed part are counted beside its time (a fresh page costs more than the work done
// on it on some machines, so the count says why a figure moved).
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdint>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

// Memory freed so far goes back to the system, so the next allocations fault their pages in as a fresh
// program's do.
inline void GiveBackFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// For the length of one benchmark, the allocator keeps the memory freed and takes blocks up to 32 MB from
// it, as a long-lived program's heap holds them; the program's own setting (glibc's defaults) is put back
// and the memory kept is given back when the benchmark ends, so that the benchmarks after it meet the
// allocator as the program does.
class ScopedKeptFreedMemory {
public:
    ScopedKeptFreedMemory()
    {
#if defined(__GLIBC__)
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        mallopt(M_TRIM_THRESHOLD, 1 << 30);
#endif
    }
    ~ScopedKeptFreedMemory()
    {
#if defined(__GLIBC__)
        mallopt(M_MMAP_THRESHOLD, DefaultThreshold);
        mallopt(M_TRIM_THRESHOLD, DefaultThreshold);
#endif
        GiveBackFreedMemory();
    }
    ScopedKeptFreedMemory(const ScopedKeptFreedMemory&) = delete;
    ScopedKeptFreedMemory& operator=(const ScopedKeptFreedMemory&) = delete;

private:
    // glibc's default of both: blocks of 128 KiB and more are mapped, and freed tops of 128 KiB trimmed.
    static constexpr int DefaultThreshold = 128 << 10;
};

inline uint64_t PageFaultsSoFar()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<uint64_t>(usage.ru_minflt) + static_cast<uint64_t>(usage.ru_majflt);
}

// Counts the page faults of the timed parts of a benchmark's iterations: Start and Stop around each timed
// part; Report sets the counter "faults" to the mean of an iteration.
class PageFaultCounter {
public:
    void Start() { m_started = PageFaultsSoFar(); }
    void Stop() { m_total += PageFaultsSoFar() - m_started; }
    void Report(benchmark::State& state) const
    {
        const double iterations = state.iterations() > 0 ? static_cast<double>(state.iterations()) : 1.0;
        state.counters["faults"] = static_cast<double>(m_total) / iterations;
    }

private:
    uint64_t m_started = 0;
    uint64_t m_total = 0;
};
