// The desktop window shows the device's screen at the whole-factor placement that taps are mapped back
// through, black around it, at the default size and after a resize to a size that is no multiple of the
// picture's: on X11 scaled by the display server with no window-sized image in the process, on another
// display server (SDL's offscreen driver here) drawn into the window's own pixels.

#include "device/DesktopWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <tuple>

#include "device/DeviceState.h"
#include "device/SdlLibrary.h"
#include "tests/device/WindowReadBack.h"

namespace {

using device::test::ReadBack;

// Lines of this process's mappings that are shared images of the System V kind (SDL's window surface on
// X11 is one, of the window's size).
int32_t SharedImagesMapped()
{
    std::ifstream maps("/proc/self/maps");
    int32_t count = 0;
    for (std::string line; std::getline(maps, line);)
        count += line.find("/SYSV") != std::string::npos ? 1 : 0;
    return count;
}

class DesktopWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        device::PrepareScreen(m_state);
        for (size_t i = 0; i < m_state.screen.size(); ++i)
            m_state.screen[i] = static_cast<uint16_t>(i * 0x9E37u + (i >> 7));
    }
    void TearDown() override
    {
        m_window.reset();
        if (device::SdlOpened())
            device::Sdl().QuitSubSystem(SDL_INIT_VIDEO);
    }

    // The window made on the driver given, or on the one SDL finds.
    bool Create(const char* driver)
    {
        const char* before = std::getenv("SDL_VIDEODRIVER");
        const std::string kept = before != nullptr ? before : "";
        if (driver != nullptr)
            setenv("SDL_VIDEODRIVER", driver, 1);
        m_window = device::DesktopWindow::Create("window", m_state);
        if (before != nullptr)
            setenv("SDL_VIDEODRIVER", kept.c_str(), 1);
        else
            unsetenv("SDL_VIDEODRIVER");
        if (m_window != nullptr)
            m_window->Show(true);
        return m_window != nullptr;
    }

    // Refreshes the window and reads it back; the placement is the one taps are mapped through.
    void Refresh(bool fromServer, ReadBack& shown, device::PicturePlacement& placement)
    {
        m_state.screenChanged = true;
        m_window->Refresh(m_state);
        ASSERT_TRUE(fromServer ? device::test::ReadFromServer(m_window->SdlWindow(), shown)
                               : device::test::ReadSurface(m_window->SdlWindow(), shown));
        const device::headless::Picture picture = device::RenderShownPicture(m_state);
        placement = m_window->Placement(picture.width, picture.height);
        EXPECT_EQ(device::test::WrongPixels(picture, placement, shown), 0);
    }

    void Resize(int32_t width, int32_t height)
    {
        device::Sdl().SetWindowSize(m_window->SdlWindow(), width, height);
        int32_t serverWidth = 0;
        int32_t serverHeight = 0;
        std::ignore = device::test::ServerWindowSize(m_window->SdlWindow(), serverWidth, serverHeight);
    }

    device::DeviceState m_state;
    std::unique_ptr<device::DesktopWindow> m_window;
};

TEST_F(DesktopWindowTest, OnX11TheServerScalesThePictureAndTheProcessHoldsNoWindowSizedImage)
{
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (std::getenv("DISPLAY") == nullptr || (driver != nullptr && std::string(driver) != "x11"))
        GTEST_SKIP() << "no X display";
    if (!Create(nullptr))
        GTEST_SKIP() << "no window can be shown on the display";
    ASSERT_TRUE(m_window->ScaledByDisplayServer());
    ReadBack shown;
    device::PicturePlacement placement;
    Refresh(true, shown, placement);
    EXPECT_EQ(SharedImagesMapped(), 0);
    // The default size: the largest whole factor that fits the desktop, the picture filling the window.
    EXPECT_GT(placement.factor, 1);
    EXPECT_EQ(placement.left, 0);
    EXPECT_EQ(placement.top, 0);
    Resize(shown.width - 7, shown.height + 9);
    Refresh(true, shown, placement);
    EXPECT_EQ(SharedImagesMapped(), 0);
    EXPECT_TRUE(placement.left > 0 || placement.top > 0);
}

TEST_F(DesktopWindowTest, OnAnotherDisplayServerThePictureIsDrawnIntoTheWindowsOwnPixels)
{
    if (!Create("offscreen"))
        GTEST_SKIP() << "SDL has no offscreen driver here";
    EXPECT_FALSE(m_window->ScaledByDisplayServer());
    ReadBack shown;
    device::PicturePlacement placement;
    Refresh(false, shown, placement);
    Resize(shown.width - 7, shown.height + 9);
    Refresh(false, shown, placement);
    EXPECT_TRUE(placement.left > 0 || placement.top > 0);
}

}  // namespace
