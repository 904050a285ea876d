/*
 * Keeps a process-wide list of named steps and runs one of them in a new process of the same
 * executable. FreshStep constructors fill the list, RunFreshStep starts the child, and
 * RunFreshStepHere finds the step there, runs it and writes its figures. The two sides meet only
 * in a small text file, so the order of its three numbers must match in both functions.
 */
#include "bench/FreshStep.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

namespace {

struct NamedStep {
    const char* name;
    FreshWork work;
};

// A local static is built on first use, so FreshStep objects in other source files can register
// during static initialization in any order.
std::vector<NamedStep>& Steps()
{
    static std::vector<NamedStep> steps;
    return steps;
}

int64_t NowMicros()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

// The processor time (user and system) and the page faults of the process so far.
void Used(int64_t& cpuMicros, int64_t& faults)
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Seconds and microseconds are summed apart, needing no carry: 1.2 s user and 0.9 s system
    // give 1000000 + 1100000 = 2100000.
    cpuMicros = (static_cast<int64_t>(usage.ru_utime.tv_sec) + usage.ru_stime.tv_sec) * 1000000 +
        usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
    faults = static_cast<int64_t>(usage.ru_minflt) + static_cast<int64_t>(usage.ru_majflt);
}

}  // namespace

void FreshClock::Start()
{
    Used(m_startCpu, m_startFaults);
    // The wall clock is read last here and first in Stop, which keeps the getrusage calls out of
    // the wall time.
    m_startMicros = NowMicros();
}

void FreshClock::Stop()
{
    const int64_t micros = NowMicros();
    int64_t cpu = 0;
    int64_t faults = 0;
    Used(cpu, faults);
    m_figures = ProgramFrame{micros - m_startMicros, faults - m_startFaults, cpu - m_startCpu};
}

FreshStep::FreshStep(const char* name, FreshWork work)
{
    // Only the pointer is stored, so the name must outlive the list, as a string literal does.
    Steps().push_back(NamedStep{name, work});
}

int RunFreshStepHere(const char* name, const char* out)
{
    for (const NamedStep& step : Steps()) {
        if (std::strcmp(step.name, name) != 0)
            continue;
        FreshClock clock;
        // A step that returns true without having called Stop still has negative micros and counts
        // as failed.
        if (!step.work(clock) || clock.Figures().micros < 0)
            return 1;
        std::ofstream file(out);
        const ProgramFrame figures = clock.Figures();
        file << figures.micros << ' ' << figures.faults << ' ' << figures.cpuMicros << '\n';
        return file.good() ? 0 : 1;
    }
    std::fprintf(stderr, "zv_bench: no step named '%s'\n", name);
    return 2;
}

ProgramFrame RunFreshStep(const char* name)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    const fs::path folder = fs::temp_directory_path(error);
    if (self.empty() || folder.empty())
        return ProgramFrame{};
    // The process id keeps benchmarks running side by side from sharing a file.
    const std::string out = (folder / ("zv-bench-step-" + std::to_string(getpid()))).string();
    ProgramFrame figures;
    if (RunToEnd(folder.string(), {self.string(), "--zv_fresh", name, out}, {})) {
        std::ifstream file(out);
        // A short or unreadable file discards all three figures, so a partial result is never
        // returned.
        if (!(file >> figures.micros >> figures.faults >> figures.cpuMicros))
            figures = ProgramFrame{};
    }
    fs::remove(out, error);
    return figures;
}
