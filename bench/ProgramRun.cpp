#include "bench/ProgramRun.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// The copy lives as long as the benchmark process: it goes at the process's end, so that a machine that
// runs the benchmarks again and again does not fill its temporary folder with copies of the program.
class ScratchCopy {
public:
    ScratchCopy()
    {
        namespace fs = std::filesystem;
        std::error_code error;
        m_path = fs::temp_directory_path(error) / ("zv-bench-start-" + std::to_string(getpid()));
        fs::remove_all(m_path, error);
        fs::copy(ZV_BENCH_PROGRAM_DIR, m_path, fs::copy_options::recursive, error);
        m_made = !error && fs::exists(m_path / "zorvane");
    }
    ~ScratchCopy()
    {
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
    }
    ScratchCopy(const ScratchCopy&) = delete;
    ScratchCopy& operator=(const ScratchCopy&) = delete;

    std::string Folder() const { return m_made ? m_path.string() : std::string(); }

private:
    std::filesystem::path m_path;
    bool m_made = false;
};

}  // namespace

std::string ScratchProgramFolder()
{
    static const ScratchCopy copy;
    return copy.Folder();
}

bool RunToEnd(const std::string& folder, std::vector<std::string> arguments, const std::vector<std::string>& extra)
{
    std::vector<std::string> environment = extra;
    for (char** e = environ; *e != nullptr; ++e)
        environment.emplace_back(*e);
    std::vector<char*> argv, envp;
    for (std::string& a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const std::string here = std::filesystem::current_path().string();
    std::filesystem::current_path(folder);
    pid_t child = 0;
    const int started = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    std::filesystem::current_path(here);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return started == 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

namespace {

// The frames of the session: the menu's taps end at frame 40, the map is open by frame 299, and End Turn
// (with "Yes" to the reminder) at 300 and 310 is done, the computer's turn included, by frame 399.
constexpr int LastMenuFrame = 40;
constexpr int EndTurnFrame = 300;
constexpr int SessionFrames = 400;

const char* const Session = "10 tap 160 111\n"  // main menu: "Start New Game"
                            "20 tap 140 86\n"  // the scenario list's second row, "Endless Plains"
                            "30 tap 105 203\n"  // "Ok"
                            "40 tap 105 193\n"  // "Ok" of the scenario settings: the human against the computer
                            "300 tap 308 230\n"  // End Turn
                            "310 tap 135 135\n";  // "Yes": the hero may still walk

ProgramWaits RunTheSession()
{
    ProgramWaits waits;
    const std::string folder = ScratchProgramFolder();
    if (folder.empty())
        return waits;
    namespace fs = std::filesystem;
    std::error_code error;
    fs::remove(fs::path(folder) / "ZorVane.cfg", error);
    for (const auto& saved : fs::directory_iterator(fs::path(folder) / "Save", error))
        fs::remove(saved.path(), error);
    const std::string session = folder + "/bench-session";
    const std::string frames = folder + "/bench-frames";
    std::ofstream(session) << Session;
    if (!RunToEnd(folder, {folder + "/zorvane"},
                  {"ZV_HEADLESS=1", "ZV_FRAMES=" + std::to_string(SessionFrames), "ZV_INPUT=" + session,
                   "ZV_FRAME_TIMES=" + frames}))
        return waits;
    std::ifstream log(frames);
    std::string line;
    int64_t open = 0;
    int64_t endTurn = 0;
    int lastFrame = 0;
    while (std::getline(log, line)) {
        std::istringstream fields(line);
        int frame = 0;
        int64_t micros = 0;
        int64_t faults = 0;
        if (!(fields >> frame >> micros >> faults))
            continue;
        lastFrame = frame;
        if (frame > LastMenuFrame && frame < EndTurnFrame)
            open += faults;
        else if (frame >= EndTurnFrame)
            endTurn += faults;
    }
    if (lastFrame >= SessionFrames) {
        waits.openFaults = open;
        waits.firstEndTurnFaults = endTurn;
    }
    return waits;
}

}  // namespace

const ProgramWaits& ProgramWaitsOnTheLargestMap()
{
    static const ProgramWaits waits = RunTheSession();
    return waits;
}
