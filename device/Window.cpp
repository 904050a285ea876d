/*
 * Keeps the process's windows, their classes and one message queue in the shared DeviceState. A
 * class has to be registered before CreateWindow can use it. Input arrives inside PeekMessage,
 * which collects desktop events, due script events and end conditions before it looks at the
 * queue; DispatchMessage then hands a message to its window's procedure, while SendMessage calls
 * the procedure directly. A handle is the address of a WindowRecord and counts as valid only while
 * IsWindow finds that record in state.windows; foreign and destroyed windows sit in other lists
 * and so fail that test.
 */
#include "device/Window.h"

#include <algorithm>

#include "device/Clock.h"
#include "device/DesktopWindow.h"
#include "device/DeviceState.h"
#include "device/DisplayConnection.h"
#include "device/EndSignals.h"
#include "device/InstanceLock.h"
#include "device/Utf16.h"

namespace device {

namespace {

// The result points into state.classes, so registering or unregistering a class can invalidate it:
// use it at once and do not keep it.
WindowClassRecord* FindClass(DeviceState& state, const char16_t* name)
{
    if (name == nullptr)
        return nullptr;
    for (WindowClassRecord& record : state.classes) {
        if (record.name == name)
            return &record;
    }
    return nullptr;
}

WindowHandle OwnWindowOfClass(DeviceState& state, const std::u16string& name)
{
    for (const auto& window : state.windows) {
        if (window->className == name)
            return window.get();
    }
    return nullptr;
}

// One record is made per class name and then reused, so repeated searches give the same handle. It
// never enters state.windows, so IsWindow rejects it and PostMessage to it answers false.
WindowHandle ForeignWindowOfClass(DeviceState& state, const std::u16string& name)
{
    for (const auto& window : state.foreignWindows) {
        if (window->className == name)
            return window.get();
    }
    auto record = std::make_unique<WindowRecord>();
    record->className = name;
    record->foreign = true;
    state.foreignWindows.push_back(std::move(record));
    return state.foreignWindows.back().get();
}

void PostScriptEvent(DeviceState& state, WindowHandle window, const ScriptEvent& event)
{
    int32_t sx = 0;
    int32_t sy = 0;
    PictureToScreenPoint(state, event.x, event.y, sx, sy);
    // The point travels as two signed 16-bit halves: (-1, 2) packs to 0x0002FFFF, from which
    // PointX and PointY recover -1 and 2.
    const intptr_t point = PackPoint(sx, sy);
    const uint16_t key = event.turnsWithView ? TurnDirectionKey(event.key, state.viewRotation) : event.key;
    switch (event.kind) {
    case ScriptEvent::PenDown:
        PostMessage(window, MessageLeftButtonDown, MouseLeftButton, point);
        break;
    case ScriptEvent::PenMove:
        PostMessage(window, MessageMouseMove, MouseLeftButton, point);
        break;
    case ScriptEvent::PenUp:
        PostMessage(window, MessageLeftButtonUp, 0, point);
        break;
    case ScriptEvent::KeyDown:
        // An lParam of 0 leaves KeyRepeatBit clear, so a scripted key-down reads as a fresh press
        // even when no key-up came before it.
        PostMessage(window, MessageKeyDown, key, 0);
        break;
    case ScriptEvent::KeyUp:
        PostMessage(window, MessageKeyUp, key, 0);
        break;
    case ScriptEvent::FocusLost:
        PostMessage(window, MessageFocusLost, 0, 0);
        break;
    case ScriptEvent::FocusGained:
        PostMessage(window, MessageFocusGained, 0, 0);
        break;
    case ScriptEvent::Close:
        PostMessage(window, MessageClose, 0, 0);
        break;
    }
}

}  // namespace

// Windows are kept in creation order, so this is the oldest one still alive. When it is destroyed,
// the next oldest takes over the script input and the close requests.
WindowHandle MainWindowOf(DeviceState& state)
{
    return state.windows.empty() ? nullptr : state.windows.front().get();
}

void FeedInputScript(DeviceState& state)
{
    // Events go out strictly in script order, so a later frame number holds back whatever follows
    // it. With frames 0, 3, 2 and two frames presented, the first event is posted and the other
    // two wait for frame three.
    while (state.scriptNext < state.script.size() && state.script[state.scriptNext].frame <= state.presentedFrames) {
        WindowHandle window = MainWindowOf(state);
        if (window == nullptr)
            return;  // the events wait for the window
        PostScriptEvent(state, window, state.script[state.scriptNext]);
        ++state.scriptNext;
    }
}

bool RegisterWindowClass(const WindowClass& windowClass)
{
    DeviceState& state = State();
    if (windowClass.name == nullptr || *windowClass.name == 0 || windowClass.procedure == nullptr ||
        FindClass(state, windowClass.name) != nullptr)
        return false;
    state.classes.push_back({windowClass.name, windowClass.procedure, windowClass.style});
    return true;
}

bool UnregisterWindowClass(const char16_t* name)
{
    DeviceState& state = State();
    WindowClassRecord* record = FindClass(state, name);
    if (record == nullptr || OwnWindowOfClass(state, record->name) != nullptr)
        return false;
    // The distance from the start of the array is the record's index. The erase shifts the later
    // records down, so `record` must not be used after it.
    state.classes.erase(state.classes.begin() + (record - state.classes.data()));
    return true;
}

WindowHandle FindWindow(const char16_t* className)
{
    DeviceState& state = State();
    if (className == nullptr)
        return nullptr;
    const std::u16string name = className;
    // This process's windows are searched first; the lock is probed only for a class that has no
    // window here.
    if (WindowHandle own = OwnWindowOfClass(state, name))
        return own;
    if (InstanceLockHeldElsewhere(name))
        return ForeignWindowOfClass(state, name);
    return nullptr;
}

bool LockFileRefused()
{
    return State().lockFileRefused;
}

bool BringToFront(WindowHandle window)
{
    if (!IsWindow(window))
        return false;  // another process's window: the desktop does not let us raise it
    if (window->desktop)
        window->desktop->Raise();
    return true;
}

// Position and size are ignored. The record joins state.windows only once the lock and the desktop
// window are secured, so a failed call leaves the window list as it was.
WindowHandle CreateWindow(const char16_t* className, const char16_t* title, uint32_t style, int32_t, int32_t, int32_t,
                          int32_t)
{
    DeviceState& state = State();
    WindowClassRecord* windowClass = FindClass(state, className);
    if (windowClass == nullptr)
        return nullptr;
    // From the first window on, an end signal closes the main window.
    CatchEndSignals();
    auto record = std::make_unique<WindowRecord>();
    record->className = windowClass->name;
    record->title = title != nullptr ? title : u"";
    record->procedure = windowClass->procedure;
    // Only the first window of a class in this process takes the lock; a second one finds the
    // first in the list and goes on without it. A negative result means the lock was not obtained.
    if (OwnWindowOfClass(state, record->className) == nullptr) {
        record->lockFile = AcquireInstanceLock(record->className, &state.lockFileRefused);
        if (record->lockFile < 0)
            return nullptr;
    }
    if (!state.headless) {
        record->desktop = DesktopWindow::Create(Utf8FromUtf16(record->title), state);
        if (!record->desktop) {
            // No window will exist for DestroyWindow to clean up, so a lock taken above has to be
            // given back here.
            ReleaseInstanceLock(record->lockFile);
            return nullptr;
        }
        record->desktop->Show((style & WindowStyleVisible) != 0);
    }
    // The record must be in the list before any message is sent: SendMessage ignores a handle that
    // IsWindow does not find, and MessageCreate would be lost.
    state.windows.push_back(std::move(record));
    WindowHandle window = state.windows.back().get();
    // What the system sends a new window before it is handed back to its creator.
    SendMessage(window, MessageCreate, 0, 0);
    if ((style & WindowStyleVisible) != 0)
        SendMessage(window, MessageFocusGained, 0, 0);
    return window;
}

void DestroyWindow(WindowHandle window)
{
    DeviceState& state = State();
    if (!IsWindow(window))
        return;
    // Sent while the window is still valid, so its procedure can still read the user data and send
    // messages to it.
    SendMessage(window, MessageDestroy, 0, 0);
    if (state.capture == window)
        state.capture = nullptr;
    // This also removes what the procedure posted to the window during MessageDestroy. A quit
    // requested there survives, because it is a flag in the state and not a queue entry.
    state.queue.erase(std::remove_if(state.queue.begin(), state.queue.end(),
                                     [window](const Message& m) { return m.window == window; }),
                      state.queue.end());
    auto found = std::find_if(state.windows.begin(), state.windows.end(),
                              [window](const std::unique_ptr<WindowRecord>& w) { return w.get() == window; });
    std::unique_ptr<WindowRecord> record = std::move(*found);
    state.windows.erase(found);
    ReleaseInstanceLock(record->lockFile);
    record->lockFile = -1;
    record->desktop.reset();
    record->procedure = nullptr;
    record->userData = nullptr;
    // The record is kept, not freed, so its address cannot pass to a new window while it is held
    // here. An old handle then fails IsWindow instead of matching a stranger.
    state.retiredWindows.push_back(std::move(record));
}

// Compares addresses without reading through the handle, so a handle to a destroyed window can be
// tested too.
bool IsWindow(WindowHandle window)
{
    if (window == nullptr)
        return false;
    for (const auto& own : State().windows) {
        if (own.get() == window)
            return true;
    }
    return false;
}

void SetWindowUserData(WindowHandle window, void* data)
{
    if (IsWindow(window))
        window->userData = data;
}

void* GetWindowUserData(WindowHandle window)
{
    return IsWindow(window) ? window->userData : nullptr;
}

void ShowWindow(WindowHandle window, int32_t command)
{
    if (!IsWindow(window))
        return;
    if (command == ShowMinimized) {
        if (window->desktop) {
            window->desktop->Minimize();  // the desktop takes the focus away itself
        } else if (!window->minimized) {
            // Without a desktop window the focus messages are posted here, and the minimized flag
            // keeps them paired: minimising twice and then showing normally posts one loss and one
            // gain.
            PostMessage(window, MessageFocusLost, 0, 0);
        }
        window->minimized = true;
        return;
    }
    if (window->desktop) {
        window->desktop->Show(command != ShowHide);
    } else if (window->minimized && command != ShowHide) {
        PostMessage(window, MessageFocusGained, 0, 0);
    }
    window->minimized = false;
}

void SetCapture(WindowHandle window)
{
    DeviceState& state = State();
    if (!IsWindow(window))
        return;
    state.capture = window;
    if (window->desktop)
        window->desktop->CaptureMouse(true);
}

void ReleaseCapture()
{
    DeviceState& state = State();
    // DestroyWindow clears the capture of the window it removes, so the record read here still
    // belongs to a live window.
    if (state.capture != nullptr && state.capture->desktop)
        state.capture->desktop->CaptureMouse(false);
    state.capture = nullptr;
}

WindowHandle GetCapture()
{
    return State().capture;
}

void BeginPaint(WindowHandle)
{ }

void EndPaint(WindowHandle)
{ }

// Closing destroys the window but requests no quit; a program whose loop should end then has to
// call PostQuitMessage itself, for instance on MessageDestroy.
MessageResult DefaultWindowProcedure(WindowHandle window, uint32_t message, uintptr_t, intptr_t)
{
    if (message == MessageClose)
        DestroyWindow(window);
    return 0;
}

bool PeekMessage(Message& message, bool remove)
{
    DeviceState& state = State();
    if (!state.headless) {
        PumpDesktopEvents(state);
        // Nothing is shown before the first frame is painted: the window appears with it.
        for (const auto& window : state.windows) {
            if (window->desktop && state.presentedFrames > 0)
                window->desktop->Refresh(state);
        }
    }
    FeedInputScript(state);
    // An end signal, or the display server gone, closes the main window as its close button does.
    const bool displayLost = DisplayConnectionLost() && !state.displayLossTaken;
    if (TakeEndSignal() || displayLost) {
        // Once a lost display has been acted on, this flag keeps later peeks from posting another
        // close for it.
        state.displayLossTaken = state.displayLossTaken || displayLost;
        if (WindowHandle window = MainWindowOf(state))
            PostMessage(window, MessageClose, 0, 0);
    }
    // This comes before the queue and disregards `remove`: messages still waiting are not
    // delivered any more.
    if (state.frameLimitReached) {
        // Every loop that looks ends: the run is over.
        message = Message{nullptr, MessageQuit, 0, 0};
        return true;
    }
    if (!state.queue.empty()) {
        message = state.queue.front();
        if (remove)
            state.queue.pop_front();
        return true;
    }
    if (state.quitPending) {
        // The cast through uint32_t avoids sign extension: exit code -1 becomes 0xFFFFFFFF in a
        // 64-bit wParam as well. A peek without `remove` leaves the quit pending.
        message = Message{nullptr, MessageQuit, static_cast<uintptr_t>(static_cast<uint32_t>(state.quitCode)), 0};
        if (remove)
            state.quitPending = false;
        return true;
    }
    return false;
}

bool GetMessage(Message& message)
{
    DeviceState& state = State();
    for (;;) {
        if (PeekMessage(message, true))
            return message.message != MessageQuit;
        if (state.headless) {
            // Nothing else can arrive before a frame passes: read it as the end.
            message = Message{nullptr, MessageQuit, 0, 0};
            return false;
        }
        // Desktop input is collected only inside PeekMessage, so the loop has to keep calling it;
        // the sleep stops it from spinning.
        Sleep(1);
    }
}

void WaitMessage(uint32_t timeoutMilliseconds)
{
    DeviceState& state = State();
    WindowHandle window = MainWindowOf(state);
    // A message already queued or a pending quit would not wake a wait on the display connection,
    // so the call returns soon and lets the caller peek.
    if (state.headless || window == nullptr || !window->desktop || !state.queue.empty() || state.quitPending) {
        Sleep(1);
        return;
    }
    if (!WaitOnDisplayConnection(window->desktop->SdlWindow(), EndSignalDescriptor(), timeoutMilliseconds))
        Sleep(1);
}

MessageResult DispatchMessage(const Message& message)
{
    // Checked again at this point because the window may have been destroyed after the message was
    // taken from the queue.
    if (!IsWindow(message.window) || message.window->procedure == nullptr)
        return 0;
    return message.window->procedure(message.window, message.message, message.wParam, message.lParam);
}

MessageResult SendMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    if (!IsWindow(window) || window->procedure == nullptr)
        return 0;
    return window->procedure(window, message, wParam, lParam);
}

bool PostMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    DeviceState& state = State();
    // A null window is accepted: such a message comes out of PeekMessage, but DispatchMessage does
    // nothing with it, so the loop must handle it itself.
    if (window != nullptr && !IsWindow(window))
        return false;
    state.queue.push_back(Message{window, message, wParam, lParam});
    return true;
}

void PostQuitMessage(int32_t exitCode)
{
    DeviceState& state = State();
    // A second call before the quit is taken replaces the exit code; it does not queue another
    // quit.
    state.quitPending = true;
    state.quitCode = exitCode;
}

}  // namespace device
