// The benchmarks' entry: the benchmark library's own, and one more request it does not know:
//   zv_bench --zv_goals    the names of the benchmarks that state a speed goal (bench/BenchGoal.h), a line
//                          each, for scripts/bench-goals.sh to run
//   zv_bench --zv_fresh NAME FILE   one step timed in this fresh process (bench/FreshStep.h), its figures
//                          written to FILE
#include "bench/BenchGoal.h"
#include "bench/FreshStep.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--zv_goals") == 0) {
        for (const BenchGoal* goal : DeclaredGoals())
            std::printf("%s\n", goal->Run().c_str());
        return 0;
    }
    if (argc == 4 && std::strcmp(argv[1], "--zv_fresh") == 0)
        return RunFreshStepHere(argv[2], argv[3]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
