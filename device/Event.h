#pragma once

// Events: a flag that one thread sets and another waits for. A named event is the same object for
// everyone who creates it under that name in this process.

#include <cstdint>

namespace device {

struct EventRecord;
using EventHandle = EventRecord*;

inline constexpr uint32_t WaitForever = 0xFFFFFFFF;

// name may be null (an unnamed event). A manual-reset event stays set until reset; an automatic one
// lets one waiter through and clears itself.
EventHandle CreateEvent(const char16_t* name, bool manualReset, bool initiallySet);
void SetEvent(EventHandle event);
void ResetEvent(EventHandle event);
// True when the event was set within the time (real milliseconds, also in a headless process).
bool WaitForEvent(EventHandle event, uint32_t milliseconds);
void CloseEvent(EventHandle event);

}  // namespace device
