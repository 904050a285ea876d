#pragma once

// Input scripts: pen and key events at frame numbers, fed to the program as the desktop's own events
// would be (ZV_INPUT=file, or device::headless::LoadInputScript in a test).
//
// The format is text, one event a line; '#' starts a comment that runs to the end of the line, and blank
// lines are skipped. Words are separated by spaces or tabs:
//
//   <frame> pen down <x> <y>      the pen touches the screen at (x, y)
//   <frame> pen move <x> <y>      the pen, held down, moves to (x, y)
//   <frame> pen up <x> <y>        the pen leaves the screen at (x, y)
//   <frame> tap <x> <y>           pen down and pen up at (x, y)
//   <frame> key down <key>        a key is pressed
//   <frame> key up <key>          and released
//   <frame> press <key>           key down and key up
//   <frame> focus lost            another program takes the focus
//   <frame> focus gained          and gives it back
//   <frame> close                 the window's close button
//
// <frame> is the number of frames presented before the event arrives: 0 before the first frame, 1 after
// the first, and so on (at most 100000000). Events of one frame arrive in the order of their lines; the
// lines need not be in frame order. x and y are logical screen coordinates as the player sees the picture
// (0-319 and 0-239 on the landscape screen), whole numbers from -32768 to 32767.
//
// <key> names a device key: up, down, left, right (the direction keys as the player sees them, turned
// with the held device like the desktop's arrow keys), a, b, c and start (the device's application keys),
// action, return, escape, f1, f2, f3, f4, f10, app5, app6, or a device virtual-key code written 0x01 to
// 0xFFFF.
//
// A script with a line that does not read is refused whole; the error names the line.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace device {

struct ScriptEvent {
    enum Kind : int32_t {
        PenDown,
        PenMove,
        PenUp,
        KeyDown,
        KeyUp,
        FocusLost,
        FocusGained,
        Close
    };
    uint32_t frame = 0;
    Kind kind = PenDown;
    int32_t x = 0;
    int32_t y = 0;
    uint16_t key = 0;  // device virtual-key code
    bool turnsWithView = false;  // a direction key named as the player sees it
};

inline constexpr uint32_t InputScriptMaxFrame = 100000000;

// The events in frame order (stable for one frame). False with a message "line N: ..." for a script
// that does not read; events is then left as it was.
[[nodiscard]] bool ParseInputScript(std::string_view text, std::vector<ScriptEvent>& events, std::string& error);

// The device code of a key name of the script (see above); false for an unknown name.
bool KeyCodeFromName(std::string_view name, uint16_t& code, bool& turnsWithView);

}  // namespace device
