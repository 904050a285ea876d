#pragma once

// The signals that ask the program to end: SIGTERM (a shutdown, a kill without -9), SIGHUP (the terminal
// or the session gone, as at a logout) and SIGINT (Ctrl+C on the terminal). Each is taken as a close of
// the main window, so that the program ends as a close ends it: the game being played kept for the next
// start, the lock let go. The handler only notes the signal and writes a byte into a pipe; the next look
// at the message queue turns it into the close message, and a wait for messages wakes on the pipe.

namespace device {

// Installs the handlers, once for the process; later calls do nothing.
void CatchEndSignals();
// Whether an end signal came since the last call.
bool TakeEndSignal();
// The pipe's end that is readable once an end signal came (until it is taken); -1 before the handlers.
int EndSignalDescriptor();

}  // namespace device
