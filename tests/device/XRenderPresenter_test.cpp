// The picture put on a window on X11 by the display server: read back from the server, every window pixel
// is the picture's pixel at the whole-factor placement or black, at every size, for either way up of the
// picture. Run where an X display is (test.sh runs them under a virtual one); skipped elsewhere. And a
// window on another display server gets no presenter, with nothing to say.

#include "device/XRenderPresenter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "device/SdlLibrary.h"
#include "tests/device/WindowReadBack.h"

namespace {

using device::test::ReadBack;

device::headless::Picture Stripes(int32_t width, int32_t height)
{
    device::headless::Picture picture;
    picture.width = width;
    picture.height = height;
    for (int32_t i = 0; i < width * height; ++i)
        picture.pixels.push_back(static_cast<uint16_t>(0x0841u * static_cast<uint32_t>(i + 1) + 0x1000u));
    return picture;
}

device::headless::Picture White(int32_t width, int32_t height)
{
    device::headless::Picture picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0xFFFF);
    return picture;
}

// SDL's video on the driver the environment gives, and one shown window.
class SdlWindowTest : public ::testing::Test {
protected:
    bool Open(int32_t width, int32_t height)
    {
        if (!device::OpenSdl() || device::Sdl().InitSubSystem(SDL_INIT_VIDEO) != 0)
            return false;
        m_video = true;
        m_window = device::Sdl().CreateWindow("presenter", 0, 0, width, height, SDL_WINDOW_SHOWN);
        return m_window != nullptr;
    }
    void TearDown() override
    {
        m_presenter.reset();
        if (m_window != nullptr)
            device::Sdl().DestroyWindow(m_window);
        if (m_video)
            device::Sdl().QuitSubSystem(SDL_INIT_VIDEO);
    }

    SDL_Window* m_window = nullptr;
    std::unique_ptr<device::XRenderPresenter> m_presenter;
    bool m_video = false;
};

class XRenderPresenterTest : public SdlWindowTest {
protected:
    void SetUp() override
    {
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        if (std::getenv("DISPLAY") == nullptr || (driver != nullptr && std::string(driver) != "x11"))
            GTEST_SKIP() << "no X display";
        if (!Open(40, 30))
            GTEST_SKIP() << "no window can be shown on the display";
        std::string whyNot;
        m_presenter = device::XRenderPresenter::Create(m_window, whyNot);
        ASSERT_NE(m_presenter, nullptr) << whyNot;
    }

    // The window at the size asked for, as the server has it (a window manager may give another).
    void Resize(int32_t width, int32_t height)
    {
        device::Sdl().SetWindowSize(m_window, width, height);
        ASSERT_TRUE(device::test::ServerWindowSize(m_window, m_width, m_height));
    }

    void Present(const device::headless::Picture& picture, const device::PicturePlacement& placement)
    {
        std::string whyNot;
        ASSERT_TRUE(m_presenter->Present(picture, placement, m_width, m_height, whyNot)) << whyNot;
    }

    void ExpectShown(const device::headless::Picture& picture, const device::PicturePlacement& placement)
    {
        ReadBack shown;
        ASSERT_TRUE(device::test::ReadFromServer(m_window, shown));
        ASSERT_EQ(shown.width, m_width);
        EXPECT_EQ(device::test::WrongPixels(picture, placement, shown), 0);
    }

    int32_t m_width = 0;
    int32_t m_height = 0;
};

struct ShownCase {
    int32_t pictureWidth;
    int32_t pictureHeight;
    int32_t windowWidth;
    int32_t windowHeight;
};

TEST_F(XRenderPresenterTest, EveryWindowPixelIsItsPicturePixelOrBlack)
{
    const ShownCase cases[] = {
        {4, 3, 13, 11},  // factor 3, a row of black above and below
        {4, 3, 30, 10},  // factor 3, black left and right
        {3, 4, 13, 11},  // the picture turned: factor 2, black all around
        {4, 3, 12, 9},  // factor 3 filling the window
        {4, 3, 3, 2},  // a window smaller than the picture: its top-left part
        {4, 3, 40, 30},  // factor 10
        {5, 37, 15, 111},  // sent in bands of rows, the last one short: factor 3
        {320, 240, 640, 480},  // the game's picture, fifteen whole bands: factor 2
        {4, 3, 28, 21},  // factor 7, whose inverse the server's fixed point cannot hold exactly
        {320, 240, 960, 720},  // the game's picture at factor 3, the rounding of its inverse gathered over 960 pixels
    };
    for (const ShownCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pictureWidth << " x " << c.pictureHeight << " in " << c.windowWidth
                                        << " x " << c.windowHeight);
        Resize(c.windowWidth, c.windowHeight);
        // The whole window white first, so that the black around the picture is drawn, not left over.
        const device::headless::Picture white = White(m_width, m_height);
        const device::PicturePlacement whole = device::PlacePicture(m_width, m_height, m_width, m_height);
        Present(white, whole);
        ExpectShown(white, whole);
        const device::headless::Picture picture = Stripes(c.pictureWidth, c.pictureHeight);
        const device::PicturePlacement placement =
            device::PlacePicture(picture.width, picture.height, m_width, m_height);
        Present(picture, placement);
        ExpectShown(picture, placement);
    }
}

// The same picture again after a change of its pixels: each present uploads it anew.
TEST_F(XRenderPresenterTest, AChangedPictureIsShownChanged)
{
    Resize(16, 12);
    device::headless::Picture picture = Stripes(4, 3);
    const device::PicturePlacement placement = device::PlacePicture(4, 3, m_width, m_height);
    Present(picture, placement);
    picture.pixels[5] = 0xF800;
    Present(picture, placement);
    ExpectShown(picture, placement);
}

// The window gone under it (an X error for every request on it): the present answers false, says which
// error, and the process goes on (SDL's own handler would end it).
TEST_F(XRenderPresenterTest, AnXErrorIsAnsweredFalseAndSaid)
{
    Resize(16, 12);
    device::Sdl().DestroyWindow(m_window);
    m_window = nullptr;
    const device::headless::Picture picture = Stripes(4, 3);
    std::string whyNot;
    EXPECT_FALSE(m_presenter->Present(picture, device::PlacePicture(4, 3, 16, 12), 16, 12, whyNot));
    EXPECT_NE(whyNot.find("error"), std::string::npos) << whyNot;
}

TEST_F(SdlWindowTest, AWindowOnAnotherDisplayServerGetsNoPresenterAndNoWordOfIt)
{
    const char* before = std::getenv("SDL_VIDEODRIVER");
    const std::string kept = before != nullptr ? before : "";
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const bool opened = Open(32, 24);
    if (before != nullptr)
        setenv("SDL_VIDEODRIVER", kept.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
    if (!opened)
        GTEST_SKIP() << "SDL has no offscreen driver here";
    std::string whyNot = "unset";
    m_presenter = device::XRenderPresenter::Create(m_window, whyNot);
    EXPECT_EQ(m_presenter, nullptr);
    EXPECT_EQ(whyNot, "");
}

}  // namespace
