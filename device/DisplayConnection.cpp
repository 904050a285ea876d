#include "device/DisplayConnection.h"

#include "device/XLibrary.h"

#include <poll.h>

#include <tuple>

namespace device {

namespace {

bool lost = false;

int OnConnectionLost(Display*)
{
    lost = true;
    return 0;
}

// Returning leaves the process running: Xlib marks the connection broken and answers nothing on it.
void OnConnectionLostGoOn(Display*, void*)
{
    lost = true;
}

Display* X11DisplayOf(SDL_Window* window)
{
    const std::optional<X11Handles> handles = X11HandlesOf(window);
    return handles ? handles->display : nullptr;
}

}  // namespace

void WatchDisplayConnection(SDL_Window* window)
{
    Display* display = X11DisplayOf(window);
    const char* missing = "";
    const XCalls* x = display != nullptr ? OpenX(missing) : nullptr;
    if (x == nullptr)
        return;
    static Display* watched = nullptr;
    if (display == watched)
        return;
    watched = display;
    // For every connection of the process (SDL keeps a second one of its own): the loss is noted first.
    x->XSetIOErrorHandler(OnConnectionLost);
    // An Xlib older than 1.7 has no way to go on: it ends the process after the note, and the window's
    // destructor, seeing the note, leaves the dead connection alone.
    if (x->XSetIOErrorExitHandler != nullptr)
        x->XSetIOErrorExitHandler(display, OnConnectionLostGoOn, nullptr);
}

bool DisplayConnectionLost()
{
    return lost;
}

bool WaitOnDisplayConnection(SDL_Window* window, int otherDescriptor, uint32_t timeoutMilliseconds)
{
    if (lost)
        return true;
    Display* display = X11DisplayOf(window);
    const char* missing = "";
    const XCalls* x = display != nullptr ? OpenX(missing) : nullptr;
    if (x == nullptr)
        return false;
    // Events Xlib has read already would wait behind a quiet socket.
    if (x->XEventsQueued(display, QueuedAfterFlush) > 0 || lost)
        return true;
    pollfd waited[2] = {{ConnectionNumber(display), POLLIN, 0}, {otherDescriptor, POLLIN, 0}};
    const nfds_t count = otherDescriptor >= 0 ? 2 : 1;
    // A signal ends the wait early, as it should.
    std::ignore = poll(waited, count, static_cast<int>(timeoutMilliseconds));
    return true;
}

}  // namespace device
