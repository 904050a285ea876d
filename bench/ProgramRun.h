#pragma once
// The program run as a player runs it, in a process of its own from a scratch copy of its folder: for the
// benchmarks of the waits a player meets, timed by the program itself. The program's waits are read from
// its own frame log (ZV_FRAME_TIMES: a line a frame with its wall time, page faults and processor time,
// and what the frame did as the program named it).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A copy of the program folder of its own, so that the runs' settings, lock and device files stay out of the
// build's, removed when the process ends; empty when it cannot be made.
std::string ScratchProgramFolder();

// Runs the program (or another command) with its arguments in the folder, its output to /dev/null, and
// waits for it; false when it cannot be started or does not end with 0. `extra` is added to the environment.
bool RunToEnd(const std::string& folder, std::vector<std::string> arguments, const std::vector<std::string>& extra);

// One frame of the program's log: the wall time since the frame before it, the fresh pages (page faults)
// and the processor time; micros -1 when there was no such frame.
struct ProgramFrame {
    int64_t micros = -1;
    int64_t faults = -1;
    int64_t cpuMicros = -1;
};

// The program played headless with the default settings in the scratch folder (its settings and saves
// removed first): from the main menu a new game of Endless Plains, the human against the computer, then
// `days` days, each a walk of the hero east and End Turn answered Yes, the week's news read at every
// week's start. The first frame the program named `kind` ("open", "end-turn", "month-of-creature"), as
// it met it in this run; micros -1 when the program failed or named no such frame.
ProgramFrame PlayedFrameNamed(const char* kind, int days);

// The first frames named "open" and "end-turn" of one such run of a day, run once a benchmark process.
struct ProgramWaits {
    ProgramFrame open;
    ProgramFrame firstEndTurn;
};
const ProgramWaits& ProgramWaitsOnTheLargestMap();

// A benchmark of a wait timed where it is met: each iteration one run of `measure` in a process of its own
// (the program, or a fresh step of bench/FreshStep.h), timed by the figures that process took (manual
// time: the benchmark registers UseManualTime), with the counters faults (fresh pages) and cpu_ms, each
// the mean of an iteration. Skipped with `failure` when a run gives no figures.
void TimeRunsOfTheirOwn(benchmark::State& state, const std::function<ProgramFrame()>& measure, const char* failure);
