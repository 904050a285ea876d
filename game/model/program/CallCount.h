#pragma once

// Counts a call of the Game into something it may free (a view, a battle driver) for as long as the call
// runs: what a running call may still use is freed only once its count is back to zero.

#include <cstdint>

class CallCount {
public:
    explicit CallCount(int32_t& calls) : m_calls(calls) { ++m_calls; }
    ~CallCount() { --m_calls; }
    CallCount(const CallCount&) = delete;
    CallCount& operator=(const CallCount&) = delete;

private:
    int32_t& m_calls;
};
