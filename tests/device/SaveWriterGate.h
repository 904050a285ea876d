#pragma once

// For tests of the save writer without timing: a gate that holds the writer thread before a chosen step
// of a save (device/SaveWriter.h's step hook) until the test opens it, tells the test once the writer is
// held there, and keeps the steps the writer reached.

#include "device/SaveWriter.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

class SaveWriterGate {
public:
    // The step numbers are the hook's: 0 the temporary's writing, 1 its flush, 2 the move, 3 the folder's.
    explicit SaveWriterGate(int step) : m_state(std::make_shared<State>())
    {
        m_state->step = step;
        // The hook holds the state, so a writer still inside it outlives the gate safely.
        device::FileSystem::SetSaveWriterStepHook([state = m_state](int reached) { state->Arrive(reached); });
    }
    SaveWriterGate(const SaveWriterGate&) = delete;
    SaveWriterGate& operator=(const SaveWriterGate&) = delete;
    ~SaveWriterGate()
    {
        Open();
        device::FileSystem::SetSaveWriterStepHook({});
    }
    void WaitUntilHeld()
    {
        std::unique_lock<std::mutex> lock(m_state->mutex);
        m_state->changed.wait(lock, [this] { return m_state->held; });
    }
    void Open()
    {
        const std::lock_guard<std::mutex> lock(m_state->mutex);
        m_state->open = true;
        m_state->changed.notify_all();
    }
    // The steps the writer reached, in order.
    std::vector<int> Steps()
    {
        const std::lock_guard<std::mutex> lock(m_state->mutex);
        return m_state->steps;
    }

private:
    struct State {
        void Arrive(int reached)
        {
            std::unique_lock<std::mutex> lock(mutex);
            steps.push_back(reached);
            if (reached != step || open)
                return;
            held = true;
            changed.notify_all();
            changed.wait(lock, [this] { return open; });
        }

        int step = 0;
        std::mutex mutex;
        std::condition_variable changed;
        std::vector<int> steps;
        bool held = false;
        bool open = false;
    };
    std::shared_ptr<State> m_state;
};
