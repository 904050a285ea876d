#pragma once

// Windows and their messages.
//
// A window belongs to a registered class, whose procedure receives the window's messages. Messages wait
// in the process's one queue until the frame loop peeks and dispatches them; the desktop's events (mouse,
// keyboard, focus, the close button) are turned into messages when the queue is peeked. The mouse is the
// pen: its position reaches the window in device screen coordinates, the desktop window showing the
// device's screen turned and scaled (see device/Screen.h). Keys arrive as device virtual-key codes
// (device/KeyCodes.h).
//
// One window of a class may exist per program folder: creating the first window of a class takes a lock
// on the file "<class>.lock" in the program folder, held until the window is destroyed or the process
// ends, and FindWindow answers for windows of other processes through that lock. A copy of the program in
// another folder runs independently. The desktop cannot raise another process's window, so BringToFront
// of such a window does nothing and answers false.

#include <cstdint>

namespace device {

struct WindowRecord;
using WindowHandle = WindowRecord*;
// Programs are given an instance handle at their entry; nothing here needs one.
using InstanceHandle = void*;

using MessageResult = intptr_t;
using WindowProcedure = MessageResult (*)(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);

enum MessageCode : uint32_t {
    MessageCreate = 0x0001,
    MessageDestroy = 0x0002,
    MessageFocusGained = 0x0007,
    MessageFocusLost = 0x0008,
    MessagePaint = 0x000F,
    MessageClose = 0x0010,
    MessageQuit = 0x0012,
    MessageEraseBackground = 0x0014,
    MessageKeyDown = 0x0100,
    MessageKeyUp = 0x0101,
    MessageMouseMove = 0x0200,
    MessageLeftButtonDown = 0x0201,
    MessageLeftButtonUp = 0x0202,
    MessageLeftButtonDoubleClick = 0x0203,
    MessageRightButtonDown = 0x0204,
    MessageRightButtonUp = 0x0205,
};

// Bits of a mouse message's wParam.
inline constexpr uintptr_t MouseLeftButton = 0x0001;
inline constexpr uintptr_t MouseRightButton = 0x0002;
// Bit 30 of a key-down message's lParam: the key was already down (an automatic repeat).
inline constexpr intptr_t KeyRepeatBit = intptr_t(1) << 30;

// A point in a mouse message's lParam: x in the low 16 bits, y in the next 16, each signed.
inline intptr_t PackPoint(int32_t x, int32_t y)
{
    return static_cast<intptr_t>((static_cast<uint32_t>(static_cast<uint16_t>(x))) |
                                 (static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16));
}
inline int32_t PointX(intptr_t lParam)
{
    return static_cast<int16_t>(static_cast<uint32_t>(lParam) & 0xFFFF);
}
inline int32_t PointY(intptr_t lParam)
{
    return static_cast<int16_t>((static_cast<uint32_t>(lParam) >> 16) & 0xFFFF);
}

struct WindowClass {
    const char16_t* name = nullptr;
    WindowProcedure procedure = nullptr;
    uint32_t style = 0;
    int32_t classExtraBytes = 0;
    int32_t windowExtraBytes = 0;
    InstanceHandle instance = nullptr;
};

// False when the class is registered already or the description lacks a name or procedure.
bool RegisterWindowClass(const WindowClass& windowClass);
bool UnregisterWindowClass(const char16_t* name);

inline constexpr uint32_t WindowStyleVisible = 0x10000000;

// A window of this process, or the running window of another process started from the same program
// folder (such a handle can only be brought to the front); null when there is none.
WindowHandle FindWindow(const char16_t* className);
// False for a window of another process: the desktop gives no way to raise it.
bool BringToFront(WindowHandle window);

// Creates a window of a registered class. The procedure receives MessageCreate and MessageFocusGained
// before the call returns. Null when the class is unknown, another process holds the class's lock, or
// the desktop window cannot be made.
WindowHandle CreateWindow(const char16_t* className, const char16_t* title, uint32_t style, int32_t x, int32_t y,
                          int32_t width, int32_t height);
void DestroyWindow(WindowHandle window);
// True when the last attempt to take a class's lock failed because its file could not be opened or
// made (the program folder cannot be written), not because another process holds it.
bool LockFileRefused();
bool IsWindow(WindowHandle window);

// The window's own pointer-sized slot (the program keeps its window object there).
void SetWindowUserData(WindowHandle window, void* data);
void* GetWindowUserData(WindowHandle window);

enum ShowCommand : int32_t {
    ShowHide = 0,
    ShowNormal = 1,
    ShowMinimized = 6,
};
// Minimising takes the focus away (MessageFocusLost follows); the desktop gives it back when the user
// restores the window.
void ShowWindow(WindowHandle window, int32_t command);

void SetCapture(WindowHandle window);
void ReleaseCapture();
WindowHandle GetCapture();

// Painting happens in the display; these only close the paint request.
void BeginPaint(WindowHandle window);
void EndPaint(WindowHandle window);

MessageResult DefaultWindowProcedure(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);

struct Message {
    WindowHandle window = nullptr;
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
};

// Looks at the queue without waiting; when remove is set the message is taken out of it. A quit message
// comes after every other waiting message; once the frame limit is reached every peek finds one.
bool PeekMessage(Message& message, bool remove);
// Waits for a message and takes it; false for the quit message. In a headless process nothing can arrive
// while it waits (no frame passes), so an empty queue reads as the quit.
bool GetMessage(Message& message);
// Waits, at most the time given, until a message may be waiting: a desktop event, an end signal
// (device/EndSignals.h). In a headless process, or where the desktop cannot be waited on, it sleeps a
// millisecond instead.
void WaitMessage(uint32_t timeoutMilliseconds);
// Calls the procedure of the message's window (nothing for a message without a window).
MessageResult DispatchMessage(const Message& message);
// Calls the window's procedure at once.
MessageResult SendMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
bool PostMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
void PostQuitMessage(int32_t exitCode);

}  // namespace device
