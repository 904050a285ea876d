#pragma once

// The desktop window's connection to its display server, where the window's life needs more of it than
// SDL gives: the server's loss taken without ending the process, and a wait on the connection.
//
// Xlib ends the process when the connection breaks, and the ending's destructors would ask SDL to take the
// window down over the dead connection, where its wait for the server's answer never ends. Here the loss is
// only noted: Xlib's calls on the broken connection answer nothing from then on, the desktop window asks
// nothing more of the server (nor of SDL's video), and the program ends as a close of the window ends it.
// On another display server nothing is watched and nothing is waited on.

#include <cstdint>

struct SDL_Window;

namespace device {

// Watches the connection of the window's display server for its loss; again for another window on the
// same connection does nothing new.
void WatchDisplayConnection(SDL_Window* window);
// Whether the display server has gone.
bool DisplayConnectionLost();
// Waits until the window's display server has sent something, `otherDescriptor` (when not -1) is readable
// or the time has passed; at once when the server is gone. False when it cannot wait so (a window on
// another display server): the caller waits another way.
bool WaitOnDisplayConnection(SDL_Window* window, int otherDescriptor, uint32_t timeoutMilliseconds);

}  // namespace device
