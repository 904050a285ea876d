/*
 * Each goal enters one shared list from its constructor and later writes its bounds into a
 * benchmark's counters and label. The list holds bare pointers that are not removed again, so a
 * goal must live until the program ends.
 */
#include "bench/BenchGoal.h"

namespace {

std::vector<const BenchGoal*>& Goals()
{
    // Made on first use, because goals in other files may be constructed before this file's own
    // statics.
    static std::vector<const BenchGoal*> goals;
    return goals;
}

// The bound as the label shows it: 1.5, 0.1, 4.
std::string Shown(double value)
{
    std::string text = std::to_string(value);
    // std::to_string gives six decimals: 1.500000 becomes 1.5, while 4.000000 becomes "4." and
    // then loses its point.
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text;
}

}  // namespace

BenchGoal::BenchGoal(const char* run, double ratio, double freshPages, const char* words)
    : m_run(run), m_ratio(ratio), m_freshPages(freshPages), m_words(words)
{
    Goals().push_back(this);
}

void BenchGoal::Report(benchmark::State& state) const
{
    state.counters["goal_ratio"] = m_ratio;
    std::string label = "goal: " + m_words + " (<= " + Shown(m_ratio) + " x its baseline";
    if (m_freshPages > 0) {
        state.counters["goal_pages"] = m_freshPages;
        label += ", <= " + Shown(m_freshPages) + " fresh pages";
    }
    state.SetLabel(label + ")");
}

const std::vector<const BenchGoal*>& DeclaredGoals()
{
    return Goals();
}
