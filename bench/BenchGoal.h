#pragma once
// A benchmark's speed goal, written once beside its benchmark and stated in the benchmark's own output:
// the bound on the ratio of its median wall time to its baseline's (the run of the same name with
// "Baseline" after the family's, BM_X/a:1 against BM_XBaseline/a:1), so that the machine's speed cancels
// out, and where the wait's memory matters the bound on its fresh pages (page faults, the counter "faults")
// an iteration. The benchmark reports both as the counters goal_ratio and goal_pages and its words as the
// label. `zv_bench --zv_goals` lists the goals' names; scripts/bench-goals.sh runs those benchmarks beside
// their baselines and reads every bound back from the counters.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

class BenchGoal {
public:
    // `run`: a benchmark's family ("BM_PlanPath"), whose every run the goal holds, or one run of it
    // ("BM_SaveLargestMap/later:1"). `freshPages` 0: no bound on them. `words`: the goal as the player
    // meets it.
    BenchGoal(const char* run, double ratio, double freshPages, const char* words);
    BenchGoal(const BenchGoal&) = delete;
    BenchGoal& operator=(const BenchGoal&) = delete;

    // The counters and the label of the goal, set on the benchmark's state (at the end of its run, after
    // its own counters).
    void Report(benchmark::State& state) const;

    const std::string& Run() const { return m_run; }

private:
    std::string m_run;
    double m_ratio;
    double m_freshPages;
    std::string m_words;
};

// Every goal declared in the program, in the order of declaration.
const std::vector<const BenchGoal*>& DeclaredGoals();
