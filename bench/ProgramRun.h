#pragma once
// The program run as a player runs it, in a process of its own from a scratch copy of its folder: for the
// benchmarks that show, beside their own figures, what the program itself meets. The program's waits are
// read from its own frame log (ZV_FRAME_TIMES: a line a frame with its wall time and page faults).
#include <cstdint>
#include <string>
#include <vector>

// A copy of the program folder of its own, so that the runs' settings, lock and device files stay out of the
// build's, removed when the process ends; empty when it cannot be made.
std::string ScratchProgramFolder();

// Runs the program (or another command) with its arguments in the folder, its output to /dev/null, and
// waits for it; false when it cannot be started or does not end with 0. `extra` is added to the environment.
bool RunToEnd(const std::string& folder, std::vector<std::string> arguments, const std::vector<std::string>& extra);

// The page faults of the program's own waits on the largest map, headless with the default settings: from
// the main menu a new game of Endless Plains (the human against the computer), its open, then the first End
// Turn (the autosave, the computer's turn and the new day). Run once a benchmark process; -1 each when the
// program does not run.
struct ProgramWaits {
    int64_t openFaults = -1;
    int64_t firstEndTurnFaults = -1;
};
const ProgramWaits& ProgramWaitsOnTheLargestMap();
