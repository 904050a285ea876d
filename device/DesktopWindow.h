#pragma once

// The desktop window that shows the device's screen (not used by a headless process): the screen
// turned as the player holds the device, scaled by a whole factor that fits the desktop. Its mouse,
// keyboard, focus and close events become the device window's messages.

#include <cstdint>
#include <memory>
#include <string>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace device {

struct DeviceState;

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

private:
    DesktopWindow() = default;
    void Fit(int32_t pictureWidth, int32_t pictureHeight);

    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    uint32_t m_id = 0;
    int32_t m_textureWidth = 0;
    int32_t m_textureHeight = 0;
};

// Turns the desktop's waiting events into messages of the device windows.
void PumpDesktopEvents(DeviceState& state);

}  // namespace device
