#pragma once

// The program's only window: full screen and borderless. The picture does not go through it (the display
// writes the frame buffer itself); the window holds the focus, receives the pen and the keys and answers
// paint and close requests, turning its messages into calls on the Application and its Input. Its class
// name also keeps a single instance of the program running.

#include <cstdint>

#include "device/Window.h"
#include "vuvoz/base/Rect.h"

class Application;

class MainWindow {
public:
    static constexpr char16_t ClassName[] = u"GXLMWND";
    // The code the right button's press and release reach the key handlers as.
    static constexpr int32_t RightButtonKeyCode = 0x0C;

    MainWindow() = default;
    ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // False when a window of the class runs already (it is brought to the front: another process's
    // window cannot be raised from here, see device/Window.h) or the window cannot be made.
    bool Create(device::InstanceHandle instance, const char16_t* title, Size size, Application* application);
    // Destroys the system window; harmless when there is none.
    void Destroy();

    // The procedure registered with the window class.
    static device::MessageResult WndProcThunk(device::WindowHandle window, uint32_t message, uintptr_t wParam,
                                              intptr_t lParam);
    device::MessageResult WndProc(device::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);

    void SetApplication(Application* application) { m_application = application; }
    device::WindowHandle Handle() const { return m_window; }
    bool IsCreated() const { return m_created; }
    bool IsCaptured() const { return m_captured; }
    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }

private:
    int32_t m_width = 0;
    int32_t m_height = 0;
    bool m_captured = false;
    bool m_created = false;
    device::WindowHandle m_window = nullptr;
    Application* m_application = nullptr;
};
