// The run's environment at work: a child process with ZV_HEADLESS, ZV_FRAMES, ZV_INPUT and ZV_SCREENSHOT
// set runs a small frame loop of its own, and the parent checks what it saw and left behind.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <png.h>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "device/Clock.h"
#include "device/Gapi.h"
#include "device/Headless.h"
#include "device/Session.h"
#include "device/Window.h"

namespace {

std::string helperLog;

device::MessageResult Log(device::WindowHandle, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    char line[96];
    if (message == device::MessageLeftButtonDown || message == device::MessageLeftButtonUp) {
        std::snprintf(line, sizeof(line), "%s %d %d @%u\n", message == device::MessageLeftButtonDown ? "down" : "up",
                      device::PointX(lParam), device::PointY(lParam), device::PresentedFrameCount());
        helperLog += line;
    } else if (message == device::MessageKeyDown) {
        std::snprintf(line, sizeof(line), "key 0x%x @%u\n", unsigned(wParam), device::PresentedFrameCount());
        helperLog += line;
    }
    return 0;
}

// The child's whole run: a frame loop until a quit, then the end of the process.
[[noreturn]] void RunChild()
{
    device::headless::RestartFromEnvironment();
    device::WindowClass windowClass;
    windowClass.name = u"SESSIONWND";
    windowClass.procedure = &Log;
    device::RegisterWindowClass(windowClass);
    char folder[] = "/tmp/zv-session-lock-XXXXXX";
    if (mkdtemp(folder) == nullptr)
        _exit(20);
    device::headless::SetStateFolder(folder);
    device::WindowHandle window = device::CreateWindow(u"SESSIONWND", u"", device::WindowStyleVisible, 0, 0, 240, 320);
    if (window == nullptr || device::GapiOpenDisplay(window, device::GapiFullScreen) != 1)
        _exit(21);
    uint32_t loops = 0;
    for (;;) {
        device::Message message;
        bool quit = false;
        while (device::PeekMessage(message, true)) {
            if (message.message == device::MessageQuit) {
                quit = true;
                break;
            }
            device::DispatchMessage(message);
        }
        if (quit || ++loops > 1000)
            break;
        auto* frame = static_cast<uint16_t*>(device::GapiBeginDraw());
        for (int i = 0; i < 240 * 320; ++i)
            frame[i] = static_cast<uint16_t>(device::PresentedFrameCount() + 1);
        frame[319 * 240] = 0xF800;  // the screen's bottom-left: the picture's top-left when held left side up
        device::GapiEndDraw();
        device::NotePresentedFrame();
        device::Sleep(1);
    }
    device::SetViewRotation(device::ViewRotation::Clockwise);
    std::printf("%sframes %u loops %u tick %u\n", helperLog.c_str(), device::PresentedFrameCount(), loops,
                device::TickCount());
    std::fflush(stdout);
    device::DestroyWindow(window);
    unlink((std::string(folder) + "/SESSIONWND.lock").c_str());
    unlink((std::string(folder) + "/DeviceRegistry.txt").c_str());
    rmdir(folder);
    std::exit(0);  // as any run ends: the screenshot is written on the way out
}

TEST(SessionEnvironment, FramesInputAndScreenshotFromTheEnvironment)
{
    char folder[] = "/tmp/zv-session-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string script = std::string(folder) + "/input.txt";
    const std::string shot = std::string(folder) + "/shot.png";
    std::ofstream(script) << "0 tap 0 0\n2 pen down 319 239\n2 key down up\n9 tap 1 1\n";
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(out[1], 1);
        close(out[0]);
        setenv("ZV_HEADLESS", "1", 1);
        setenv("ZV_FRAMES", "3", 1);
        setenv("ZV_INPUT", script.c_str(), 1);
        setenv("ZV_SCREENSHOT", shot.c_str(), 1);
        RunChild();
    }
    close(out[1]);
    std::string printed;
    char buffer[512];
    ssize_t n = 0;
    while ((n = read(out[0], buffer, sizeof(buffer))) > 0)
        printed.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << printed;

    // The script's events arrive at their frames, in the metrics' space of the portrait screen (the view
    // is upright in this loop: nothing turned it). Frame 9 never comes: the run ends after 3 frames.
    EXPECT_NE(printed.find("down 0 0 @0\nup 0 0 @0\ndown 319 239 @2\nkey 0x26 @2\nframes 3 loops 3 tick 3\n"),
              std::string::npos)
        << printed;

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_NE(png_image_begin_read_from_file(&image, shot.c_str()), 0) << "the screenshot is written at exit";
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_NE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr), 0);
    EXPECT_EQ(image.width, 320u) << "the screen as the player sees it";
    EXPECT_EQ(image.height, 240u);
    EXPECT_EQ(rgb[0], 255);
    EXPECT_EQ(rgb[1], 0);
    EXPECT_EQ(rgb[3 * 5 + 2], (3 << 3) | (3 >> 2)) << "the last frame drawn";
    std::remove(script.c_str());
    std::remove(shot.c_str());
    rmdir(folder);
}

}  // namespace

// The frame log names what each frame did, as the program said it: the names of one frame joined once
// each, "-" for a frame that named nothing; and a name given with no log open is dropped, not carried
// into the next log's first frame.
TEST(SessionEnvironment, TheFrameLogNamesWhatEachFrameDid)
{
    char folder[] = "/tmp/zv-frame-log-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string log = std::string(folder) + "/frames.txt";
    device::NoteFrameWork("before");
    setenv("ZV_FRAME_TIMES", log.c_str(), 1);
    device::headless::RestartFromEnvironment();
    device::NoteFrameWork("end-turn");
    device::NoteFrameWork("computer");
    device::NoteFrameWork("end-turn");
    device::NotePresentedFrame();
    device::NotePresentedFrame();
    device::NoteFrameWork("battle");
    device::NotePresentedFrame();
    unsetenv("ZV_FRAME_TIMES");
    device::headless::RestartFromEnvironment();  // closes the log

    std::ifstream in(log);
    std::vector<std::string> kinds;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::vector<std::string> words;
        std::string word;
        while (fields >> word)
            words.push_back(word);
        ASSERT_EQ(words.size(), 6u) << line;
        kinds.push_back(words[5]);
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"end-turn+computer", "-", "battle"}));
    std::remove(log.c_str());
    rmdir(folder);
}
