#include "device/DesktopWindow.h"

#include "device/SdlLibrary.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "device/DesktopKeyTable.h"
#include "device/DeviceState.h"
#include "device/DisplayConnection.h"
#include "device/PictureScaler.h"
#include "device/XRenderPresenter.h"

namespace device {

namespace {

WindowHandle WindowOfId(DeviceState& state, uint32_t id)
{
    for (const auto& window : state.windows) {
        if (window->desktop && window->desktop->Id() == id)
            return window.get();
    }
    return MainWindowOf(state);
}

// A mouse position in the window as a device screen point: on the picture (at the frame buffer's
// resolution) where the window shows it, then in the screen's metrics.
intptr_t ScreenPointOf(const DeviceState& state, WindowHandle window, int32_t windowX, int32_t windowY)
{
    int32_t width = 0;
    int32_t height = 0;
    ShownPictureSize(state, width, height);
    int32_t x = 0;
    int32_t y = 0;
    const PicturePlacement placement = window->desktop ? window->desktop->Placement(width, height) : PicturePlacement{};
    WindowToPicturePoint(placement, width, height, windowX, windowY, x, y);
    const int32_t scale = ScreenPixelScale(state);
    int32_t sx = 0;
    int32_t sy = 0;
    PictureToScreenPoint(state, x / scale, y / scale, sx, sy);
    return PackPoint(sx, sy);
}

uintptr_t ButtonBits(uint32_t mouseState)
{
    uintptr_t bits = 0;
    if ((mouseState & SDL_BUTTON_LMASK) != 0)
        bits |= MouseLeftButton;
    if ((mouseState & SDL_BUTTON_RMASK) != 0)
        bits |= MouseRightButton;
    return bits;
}

bool DeviceKeyOf(SDL_Keycode key, ViewRotation rotation, uint16_t& code)
{
    for (const DesktopKey& entry : DesktopKeyTable) {
        if (entry.desktop == key) {
            code = entry.turnsWithView ? TurnDirectionKey(entry.device, rotation) : entry.device;
            return true;
        }
    }
    return false;
}

}  // namespace

namespace {

// A window on X11 whose server cannot scale the picture costs an image of the window's size: said once on the
// terminal. On another display server nothing is missing, and nothing is said.
void SayWhyDrawnIntoOwnPixels(const std::string& whyNot)
{
    static bool said = false;
    if (whyNot.empty() || said)
        return;
    said = true;
    std::fprintf(stderr, "The window is drawn into its own pixels (%s).\n", whyNot.c_str());
}

struct WindowBorders {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
};

// The largest whole factor at which the picture and the window's frame fit the usable desktop.
int32_t FittingFactor(int32_t pictureWidth, int32_t pictureHeight, const SDL_Rect& usable, const WindowBorders& borders)
{
    return std::max(1,
                    std::min((usable.w - borders.left - borders.right) / pictureWidth,
                             (usable.h - borders.top - borders.bottom) / pictureHeight));
}

std::unique_ptr<DesktopWindow> Refuse()
{
    // The program ends without a message box of its own here; say on the terminal why.
    std::fprintf(stderr, "No desktop window can be shown (%s); ZV_HEADLESS=1 runs without one.\n", Sdl().GetError());
    return nullptr;
}

}  // namespace

std::unique_ptr<DesktopWindow> DesktopWindow::Create(const std::string& title, const DeviceState& state)
{
    if (!OpenSdl()) {
        std::fprintf(stderr, "No desktop window can be shown; ZV_HEADLESS=1 runs without one.\n");
        return nullptr;
    }
    Sdl().SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // The window's own pixels, never a texture of a 3D stack: a picture scaled by a whole factor needs
    // none, and loading one (a GPU's driver, or a software rasteriser under a virtual display) costs tens
    // of megabytes.
    Sdl().SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if ((Sdl().WasInit(SDL_INIT_VIDEO) & SDL_INIT_VIDEO) == 0) {
        // The game reads keys, never typed text, so the input method SDL opens on the display needs no
        // table of compose sequences: read from the locale's own file it would hold a third of a megabyte
        // all game. The program starts no other program that could inherit the setting.
        setenv("XCOMPOSEFILE", "/dev/null", 1);
        if (Sdl().InitSubSystem(SDL_INIT_VIDEO) != 0)
            return Refuse();
        // Without a desktop SDL falls back to drivers that show nothing; only take them when asked for.
        const char* driver = Sdl().GetCurrentVideoDriver();
        const bool invisible =
            driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
        if (invisible && std::getenv("SDL_VIDEODRIVER") == nullptr) {
            Sdl().QuitSubSystem(SDL_INIT_VIDEO);
            Sdl().SetError("no display found");
            return Refuse();
        }
    }
    std::unique_ptr<DesktopWindow> window(new DesktopWindow);
    window->m_title = title;
    int32_t width = 0;
    int32_t height = 0;
    ShownPictureSize(state, width, height);
    if (!window->Make(width, height))
        return Refuse();
    return window;
}

bool DesktopWindow::Make(int32_t pictureWidth, int32_t pictureHeight)
{
    // Made at its size and place at once: a later resize or move waits a while for the window manager's
    // answer (as a turn of the picture on the shown window does, in Fit). A window not yet shown has no
    // frame, so the whole usable desktop is its room.
    SDL_Rect usable{0, 0, pictureWidth, pictureHeight};
    Sdl().GetDisplayUsableBounds(0, &usable);
    const int32_t factor = FittingFactor(pictureWidth, pictureHeight, usable, WindowBorders{});
    m_window =
        Sdl().CreateWindow(m_title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, pictureWidth * factor,
                           pictureHeight * factor, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    if (m_window == nullptr)
        return false;
    m_id = Sdl().GetWindowID(m_window);
    WatchDisplayConnection(m_window);
    m_pictureWidth = pictureWidth;
    m_pictureHeight = pictureHeight;
    Sdl().SetWindowMinimumSize(m_window, pictureWidth, pictureHeight);
    std::string whyNot;
    m_presenter = XRenderPresenter::Create(m_window, whyNot);
    if (m_presenter == nullptr) {
        SayWhyDrawnIntoOwnPixels(whyNot);
        if (Sdl().GetWindowSurface(m_window) == nullptr)
            return false;
    }
    return true;
}

void DesktopWindow::Unmake()
{
    if (DisplayConnectionLost()) {
        // Nothing can be freed in a server that is gone, and SDL would wait for its answer for ever: SDL's
        // window is left to the process's end, and the presenter frees only its own memory.
        if (m_presenter != nullptr)
            m_presenter->ForgetServer();
        m_presenter.reset();
        m_window = nullptr;
        return;
    }
    // The server's copies of the picture go before the window they are drawn on.
    m_presenter.reset();
    if (m_window != nullptr)
        Sdl().DestroyWindow(m_window);
    m_window = nullptr;
}

DesktopWindow::DesktopWindow() = default;

DesktopWindow::~DesktopWindow()
{
    Unmake();
}

void DesktopWindow::Fit(int32_t pictureWidth, int32_t pictureHeight)
{
    m_pictureWidth = pictureWidth;
    m_pictureHeight = pictureHeight;
    SDL_Rect usable{0, 0, pictureWidth, pictureHeight};
    const int displayIndex = std::max(0, Sdl().GetWindowDisplayIndex(m_window));
    Sdl().GetDisplayUsableBounds(displayIndex, &usable);
    WindowBorders borders;
    Sdl().GetWindowBordersSize(m_window, &borders.top, &borders.left, &borders.bottom, &borders.right);
    const int32_t factor = FittingFactor(pictureWidth, pictureHeight, usable, borders);
    Sdl().SetWindowSize(m_window, pictureWidth * factor, pictureHeight * factor);
    Sdl().SetWindowMinimumSize(m_window, pictureWidth, pictureHeight);
    Sdl().SetWindowPosition(m_window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

void DesktopWindow::Refresh(DeviceState& state)
{
    if (!state.screenChanged || DisplayConnectionLost())
        return;
    state.screenChanged = false;
    const headless::Picture picture = RenderShownPicture(state);
    const bool resized = picture.width != m_pictureWidth || picture.height != m_pictureHeight;
    if (m_showPending) {
        // The first picture decides the window's size (the device may have been turned since the window
        // was made): a window never shown is made anew at it, which costs no answer of the window manager.
        if (resized) {
            Unmake();
            if (!Make(picture.width, picture.height)) {
                std::fprintf(stderr, "The desktop window cannot be made again (%s).\n", Sdl().GetError());
                return;
            }
        }
        m_showPending = false;
        m_shownOnce = true;
        Sdl().ShowWindow(m_window);
    } else if (resized) {
        Fit(picture.width, picture.height);
    }
    if (m_presenter != nullptr) {
        int32_t width = 0;
        int32_t height = 0;
        Sdl().GetWindowSize(m_window, &width, &height);
        // The placement that taps are mapped back through.
        const PicturePlacement placement = Placement(picture.width, picture.height);
        std::string whyNot;
        if (m_presenter->Present(picture, placement, width, height, whyNot))
            return;
        m_presenter.reset();
        SayWhyDrawnIntoOwnPixels(whyNot);
    }
    DrawIntoSurface(picture);
}

void DesktopWindow::DrawIntoSurface(const headless::Picture& picture)
{
    // Asked again each time: a resize gives the window new pixels.
    SDL_Surface* surface = Sdl().GetWindowSurface(m_window);
    if (surface == nullptr || surface->format == nullptr)
        return;
    if (Sdl().LockSurface(surface) != 0)
        return;
    WindowPixels pixels;
    pixels.pixels = static_cast<uint8_t*>(surface->pixels);
    pixels.pitch = surface->pitch;
    pixels.width = surface->w;
    pixels.height = surface->h;
    pixels.bytesPerPixel = surface->format->BytesPerPixel;
    pixels.redShift = surface->format->Rshift;
    pixels.greenShift = surface->format->Gshift;
    pixels.blueShift = surface->format->Bshift;
    pixels.redLoss = surface->format->Rloss;
    pixels.greenLoss = surface->format->Gloss;
    pixels.blueLoss = surface->format->Bloss;
    DrawScaledPicture(picture, PlacePicture(picture.width, picture.height, surface->w, surface->h), pixels);
    Sdl().UnlockSurface(surface);
    Sdl().UpdateWindowSurface(m_window);
}

PicturePlacement DesktopWindow::Placement(int32_t pictureWidth, int32_t pictureHeight) const
{
    int32_t width = 0;
    int32_t height = 0;
    Sdl().GetWindowSize(m_window, &width, &height);
    return PlacePicture(pictureWidth, pictureHeight, width, height);
}

void DesktopWindow::Minimize()
{
    if (DisplayConnectionLost())
        return;
    Sdl().MinimizeWindow(m_window);
}

void DesktopWindow::Raise()
{
    if (DisplayConnectionLost())
        return;
    Sdl().RestoreWindow(m_window);
    Sdl().RaiseWindow(m_window);
}

void DesktopWindow::Show(bool visible)
{
    if (DisplayConnectionLost())
        return;
    if (!m_shownOnce) {
        // Shown with its first picture, at that picture's size.
        m_showPending = visible;
        return;
    }
    if (visible) {
        Sdl().ShowWindow(m_window);
        Sdl().RestoreWindow(m_window);
    } else {
        Sdl().HideWindow(m_window);
    }
}

void DesktopWindow::CaptureMouse(bool capture)
{
    if (DisplayConnectionLost())
        return;
    Sdl().CaptureMouse(capture ? SDL_TRUE : SDL_FALSE);
}

void PumpDesktopEvents(DeviceState& state)
{
    if (!SdlOpened() || (Sdl().WasInit(SDL_INIT_VIDEO) & SDL_INIT_VIDEO) == 0 || DisplayConnectionLost())
        return;
    SDL_Event event;
    // The loss of the display server may be found in the middle of the events: none after it is asked for.
    while (!DisplayConnectionLost() && Sdl().PollEvent(&event) != 0) {
        switch (event.type) {
        case SDL_QUIT:  // the desktop asks the program to end: as if the window were closed
            if (WindowHandle window = MainWindowOf(state))
                PostMessage(window, MessageClose, 0, 0);
            break;
        case SDL_WINDOWEVENT: {
            WindowHandle window = WindowOfId(state, event.window.windowID);
            if (window == nullptr)
                break;
            switch (event.window.event) {
            case SDL_WINDOWEVENT_CLOSE:
                PostMessage(window, MessageClose, 0, 0);
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                PostMessage(window, MessageFocusGained, 0, 0);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                PostMessage(window, MessageFocusLost, 0, 0);
                break;
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                state.screenChanged = true;
                PostMessage(window, MessagePaint, 0, 0);
                break;
            default:
                break;
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            WindowHandle window = WindowOfId(state, event.button.windowID);
            if (window == nullptr || event.button.which == SDL_TOUCH_MOUSEID)
                break;
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            const uintptr_t buttons = ButtonBits(Sdl().GetMouseState(nullptr, nullptr));
            const intptr_t point = ScreenPointOf(state, window, event.button.x, event.button.y);
            if (event.button.button == SDL_BUTTON_LEFT)
                PostMessage(window, down ? MessageLeftButtonDown : MessageLeftButtonUp, buttons, point);
            else if (event.button.button == SDL_BUTTON_RIGHT)
                PostMessage(window, down ? MessageRightButtonDown : MessageRightButtonUp, buttons, point);
            break;
        }
        case SDL_MOUSEMOTION: {
            WindowHandle window = WindowOfId(state, event.motion.windowID);
            if (window == nullptr || event.motion.which == SDL_TOUCH_MOUSEID)
                break;
            PostMessage(window, MessageMouseMove, ButtonBits(event.motion.state),
                        ScreenPointOf(state, window, event.motion.x, event.motion.y));
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            WindowHandle window = WindowOfId(state, event.key.windowID);
            uint16_t code = 0;
            if (window == nullptr || !DeviceKeyOf(event.key.keysym.sym, state.viewRotation, code))
                break;
            if (event.type == SDL_KEYDOWN)
                PostMessage(window, MessageKeyDown, code, event.key.repeat != 0 ? KeyRepeatBit : 0);
            else
                PostMessage(window, MessageKeyUp, code, 0);
            break;
        }
        default:
            break;
        }
    }
}

}  // namespace device
