// String growth and formatting against the standard library doing the same work.
#include "vuvoz/base/String.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

// Appending one unit at a time reallocates once per 16 units.
void BM_StringAppendUnits(benchmark::State& state)
{
    for (auto _ : state) {
        // Starts empty in each iteration, so the growth is paid for anew: 1000 units at 16 a step
        // make some 62 reallocations.
        String s;
        for (int i = 0; i < 1000; ++i)
            s.Append(static_cast<char16_t>(u'a' + (i % 26)));
        benchmark::DoNotOptimize(s.Chars());
    }
}
BENCHMARK(BM_StringAppendUnits);

// The standard string grows by a factor instead of a fixed step, so the same 1000 units need only
// a few reallocations.
void BM_StringAppendUnitsBaseline(benchmark::State& state)
{
    for (auto _ : state) {
        std::u16string s;
        for (int i = 0; i < 1000; ++i)
            s.push_back(static_cast<char16_t>(u'a' + (i % 26)));
        benchmark::DoNotOptimize(s.data());
    }
}
BENCHMARK(BM_StringAppendUnitsBaseline);

void BM_StringFormat(benchmark::State& state)
{
    // Rising from 0, the day changes the text each time: day 10 gives "Day 10, week 01 (a)".
    int day = 0;
    for (auto _ : state) {
        String s = String::Format(u"%s player's turn. Day %d, week %02d (%x)", u"Red", day, day / 7, day);
        benchmark::DoNotOptimize(s.Chars());
        ++day;
    }
}
BENCHMARK(BM_StringFormat);

void BM_StringFormatBaseline(benchmark::State& state)
{
    int day = 0;
    for (auto _ : state) {
        // Formats into the stack and allocates no string; even the longest int values fit into the
        // 128 bytes.
        char buffer[128];
        int n =
            std::snprintf(buffer, sizeof(buffer), "%s player's turn. Day %d, week %02d (%x)", "Red", day, day / 7, day);
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(buffer);
        ++day;
    }
}
BENCHMARK(BM_StringFormatBaseline);

}  // namespace
