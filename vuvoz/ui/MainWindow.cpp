#include "vuvoz/ui/MainWindow.h"

#include "vuvoz/platform/Display.h"
#include "vuvoz/platform/Input.h"
#include "vuvoz/ui/Application.h"

namespace {

// The window the procedure serves; fetched from the window's user data on the first message after
// creation.
MainWindow* ServedWindow = nullptr;

constexpr uint32_t ClassStyleRedraw = 0x0003;  // redraw on horizontal and vertical resize
constexpr uint32_t HideShellControls = 0x2A;  // task bar, input-panel button and start icon

}  // namespace

MainWindow::~MainWindow()
{
    Destroy();
}

bool MainWindow::Create(device::InstanceHandle instance, const char16_t* title, Size size, Application* application)
{
    m_application = application;
    if (device::WindowHandle running = device::FindWindow(ClassName)) {
        device::BringToFront(running);
        return false;
    }
    device::WindowClass windowClass;
    windowClass.name = ClassName;
    windowClass.procedure = &MainWindow::WndProcThunk;
    windowClass.style = ClassStyleRedraw;
    windowClass.classExtraBytes = 4;
    windowClass.windowExtraBytes = 4;
    windowClass.instance = instance;
    // Registered once per process; a second registration finds the class there already.
    device::RegisterWindowClass(windowClass);

    m_width = size.w;
    m_height = size.h;
    m_window = device::CreateWindow(ClassName, title, device::WindowStyleVisible, 0, 0, size.w, size.h);
    if (m_window == nullptr)
        return false;
    if (m_application != nullptr)
        m_application->CallFullScreen(m_window, HideShellControls);
    device::SetWindowUserData(m_window, this);
    m_created = true;
    return true;
}

void MainWindow::Destroy()
{
    if (m_window != nullptr) {
        if (m_captured)
            device::ReleaseCapture();
        device::DestroyWindow(m_window);
    }
    m_window = nullptr;
    m_created = false;
    m_captured = false;
    // The procedure must not serve a window that is gone.
    if (ServedWindow == this)
        ServedWindow = nullptr;
}

device::MessageResult MainWindow::WndProcThunk(device::WindowHandle window, uint32_t message, uintptr_t wParam,
                                               intptr_t lParam)
{
    if (ServedWindow == nullptr)
        ServedWindow = static_cast<MainWindow*>(device::GetWindowUserData(window));
    if (ServedWindow == nullptr)
        return 1;  // a message sent while the window is being created
    return ServedWindow->WndProc(window, message, wParam, lParam);
}

device::MessageResult MainWindow::WndProc(device::WindowHandle window, uint32_t message, uintptr_t wParam,
                                          intptr_t lParam)
{
    const int32_t x = device::PointX(lParam);
    const int32_t y = device::PointY(lParam);
    Application* application = m_application;
    switch (message) {
    case device::MessageFocusGained:
        if (application != nullptr)
            application->Resume();
        return 0;
    case device::MessageFocusLost:
        // The pen up that happens while the focus is away never reaches this window: the capture goes
        // now, or the next tap would be ignored as a second pen down. The suspend hands the views the
        // pen up and the key ups they are owed.
        if (m_captured) {
            device::ReleaseCapture();
            m_captured = false;
        }
        if (application != nullptr)
            application->Suspend();
        return 0;
    case device::MessagePaint:
        if (application != nullptr && application->IsInitialised() && !application->IsSuspended()) {
            device::BeginPaint(window);
            application->GetDisplay().PresentAll();
            device::EndPaint(window);
        }
        return 0;
    case device::MessageClose:
        device::PostQuitMessage(0);
        return 0;
    case device::MessageEraseBackground:
        return 0;
    case device::MessageKeyDown:
        if ((lParam & device::KeyRepeatBit) == 0 && application != nullptr)
            application->GetInput().OnKeyDown(static_cast<int32_t>(wParam & 0xFFFF));
        return 0;
    case device::MessageKeyUp:
        if (application != nullptr)
            application->GetInput().OnKeyUp(static_cast<int32_t>(wParam & 0xFFFF));
        return 0;
    case device::MessageMouseMove:
        if ((wParam & device::MouseLeftButton) != 0 && application != nullptr)
            application->GetInput().OnPenMove(x, y);
        return 0;
    case device::MessageLeftButtonDown:
        if (!m_captured) {
            device::SetCapture(window);
            if (application != nullptr)
                application->GetInput().OnPenDown(x, y);
            m_captured = true;
        }
        return 0;
    case device::MessageLeftButtonUp:
        if (m_captured) {
            device::ReleaseCapture();
            if (application != nullptr)
                application->GetInput().OnPenUp(x, y);
            m_captured = false;
        }
        return 0;
    case device::MessageRightButtonDown:
        if (application != nullptr)
            application->GetInput().OnKeyDown(RightButtonKeyCode);
        return 0;
    case device::MessageRightButtonUp:
        if (application != nullptr)
            application->GetInput().OnKeyUp(RightButtonKeyCode);
        return 0;
    default:
        return device::DefaultWindowProcedure(window, message, wParam, lParam);
    }
}
