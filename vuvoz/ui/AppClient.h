#pragma once

// The object the Application drives: the game. The Application ticks it once a frame (also while
// dialogs run their own loops) and tells it about focus changes; the ViewDispatcher hands it the keys
// that no view took.

#include <cstdint>

class AppClient {
public:
    virtual ~AppClient() = default;

    // elapsed: the frame's time as 16.16 fixed-point seconds.
    virtual void Tick(int32_t elapsed) = 0;
    virtual void OnKeyDown(int32_t key) = 0;
    virtual void OnKeyUp(int32_t key) = 0;
    // The application lost the focus (nothing is ticked or painted until it resumes).
    virtual void OnSuspend() = 0;
    virtual void OnResume() = 0;
};
