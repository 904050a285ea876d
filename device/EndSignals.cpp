#include "device/EndSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <initializer_list>

namespace device {

namespace {

int pipeEnds[2] = {-1, -1};
volatile std::sig_atomic_t signalled = 0;

void OnEndSignal(int)
{
    const int saved = errno;
    signalled = 1;
    const char byte = 1;
    // A full pipe already wakes the wait: the byte lost is no loss.
    [[maybe_unused]] const ssize_t written = write(pipeEnds[1], &byte, 1);
    errno = saved;
}

}  // namespace

void CatchEndSignals()
{
    [[maybe_unused]] static const bool caught = [] {
        if (pipe2(pipeEnds, O_NONBLOCK | O_CLOEXEC) != 0)
            pipeEnds[0] = pipeEnds[1] = -1;
        struct sigaction action { };
        action.sa_handler = OnEndSignal;
        sigemptyset(&action.sa_mask);
        // No SA_RESTART: a wait in progress returns at once to look at the queue.
        action.sa_flags = 0;
        for (const int signal : {SIGTERM, SIGHUP, SIGINT})
            sigaction(signal, &action, nullptr);
        return true;
    }();
}

bool TakeEndSignal()
{
    if (signalled == 0)
        return false;
    signalled = 0;
    char bytes[64];
    while (pipeEnds[0] >= 0 && read(pipeEnds[0], bytes, sizeof(bytes)) > 0) { }
    return true;
}

int EndSignalDescriptor()
{
    return pipeEnds[0];
}

}  // namespace device
