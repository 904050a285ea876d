#pragma once
// A piece of work timed in a process of its own, as a program's first run of it meets it: its code and
// data touched for the first time, its memory fresh from the system, nothing of it in the caches. The
// benchmark starts zv_bench again (`zv_bench --zv_fresh NAME FILE`), which prepares the step untimed, times
// it once with its fresh pages and writes the figures to FILE; the baselines of the waits that the program
// itself times (bench/ProgramRun.h) are timed so, under the same conditions as the program's own frames.
#include "bench/ProgramRun.h"

#include <cstdint>

// The wall time, processor time and page faults between Start and Stop.
class FreshClock {
public:
    void Start();
    void Stop();
    ProgramFrame Figures() const { return m_figures; }

private:
    int64_t m_startMicros = 0;
    int64_t m_startCpu = 0;
    int64_t m_startFaults = 0;
    ProgramFrame m_figures;
};

// A step: prepares, then runs the timed part between the clock's Start and Stop; false when it cannot do
// its work.
using FreshWork = bool (*)(FreshClock& clock);

// Declares a step under its name, for the process that runs it.
class FreshStep {
public:
    FreshStep(const char* name, FreshWork work);
};

// In the process started for it: runs the step named, writing its figures to `out`; the exit status.
int RunFreshStepHere(const char* name, const char* out);

// In the benchmark: the step run in a new process; micros -1 when it could not be run or failed.
ProgramFrame RunFreshStep(const char* name);
