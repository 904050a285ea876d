#pragma once

// The desktop window that shows the device's screen (not used by a headless process): the screen
// turned as the player holds the device, scaled by a whole factor that fits the desktop: on X11 by the
// display server from a picture-sized copy it holds (device/XRenderPresenter.h), elsewhere, or when the server
// cannot, drawn into the window's own pixels (device/PictureScaler.h). Its mouse, keyboard, focus and close
// events become the device window's messages.

#include <cstdint>
#include <memory>
#include <string>

#include "device/PictureScaler.h"

struct SDL_Window;

namespace device {

struct DeviceState;
class XRenderPresenter;

class DesktopWindow {
public:
    // Null when the desktop cannot show a window.
    static std::unique_ptr<DesktopWindow> Create(const std::string& title, const DeviceState& state);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    SDL_Window* SdlWindow() const { return m_window; }
    uint32_t Id() const { return m_id; }
    // Shows the screen again when it changed (or the desktop asked for it).
    void Refresh(DeviceState& state);
    void Minimize();
    void Raise();
    void Show(bool visible);
    void CaptureMouse(bool capture);
    // Where the picture lies in the window at the window's size now.
    PicturePlacement Placement(int32_t pictureWidth, int32_t pictureHeight) const;
    // Whether the display server scales the picture (else it is drawn into the window's own pixels).
    bool ScaledByDisplayServer() const { return m_presenter != nullptr; }

private:
    DesktopWindow();
    // The window (hidden) and its presenter for a picture of the size given; false when SDL refuses it.
    [[nodiscard]] bool Make(int32_t pictureWidth, int32_t pictureHeight);
    void Unmake();
    void Fit(int32_t pictureWidth, int32_t pictureHeight);
    void DrawIntoSurface(const headless::Picture& picture);

    SDL_Window* m_window = nullptr;
    // Null when the window draws into its own pixels; never both, as the window's pixels, once asked
    // for, are an image of the window's size in the process.
    std::unique_ptr<XRenderPresenter> m_presenter;
    std::string m_title;
    uint32_t m_id = 0;
    // Asked to be shown before its first picture: it is shown with that picture.
    bool m_showPending = false;
    bool m_shownOnce = false;
    int32_t m_pictureWidth = 0;
    int32_t m_pictureHeight = 0;
};

// Turns the desktop's waiting events into messages of the device windows.
void PumpDesktopEvents(DeviceState& state);

}  // namespace device
