#pragma once

// The shown picture put on a desktop window on X11 by the display server itself: the server holds a copy of
// the picture's own size (320 x 240), sent to it each frame a band of rows at a time through one band-high
// image in the process (20 kB rather than the picture's 300 kB), and its rendering extension scales it by
// the whole factor (nearest pixel) into the window, at the placement that device/PictureScaler.h gives, and
// fills the rest black. Drawn into the window's own pixels instead, the process would hold an image of the
// window's size: 4.8 MB at a factor of 4.
// Every failure (another display server, a library or call missing, a server without the extension, an X
// error) answers null or false, and the window draws into its own pixels.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "device/PictureScaler.h"

struct SDL_Window;
struct _XDisplay;
struct _XGC;
struct _XImage;

namespace device {

struct XCalls;

class XRenderPresenter {
public:
    // Null when the window cannot be drawn so; `whyNot` says why, and is empty where nothing is missing
    // (a window on another display server).
    static std::unique_ptr<XRenderPresenter> Create(SDL_Window* window, std::string& whyNot);
    // Frees what it made in the server; before the window goes.
    ~XRenderPresenter();
    // The server is gone: what was made there goes with it, so the destructor frees only the process's
    // own memory and asks the server nothing.
    void ForgetServer() { m_x = nullptr; }
    XRenderPresenter(const XRenderPresenter&) = delete;
    XRenderPresenter& operator=(const XRenderPresenter&) = delete;

    // Shows the picture at its placement in a window of the given size, every other window pixel black.
    // False after an X error, saying which in `whyNot`: the presenter is spent, and the window draws into
    // its own pixels from then on.
    [[nodiscard]] bool Present(const headless::Picture& picture, const PicturePlacement& placement, int32_t windowWidth,
                               int32_t windowHeight, std::string& whyNot);

private:
    XRenderPresenter() = default;
    [[nodiscard]] bool MakeImage(int32_t width, int32_t height);
    void FreeImage();
    void Upload(const headless::Picture& picture);
    void Compose(const PicturePlacement& placement, int32_t windowWidth, int32_t windowHeight);

    const XCalls* m_x = nullptr;
    _XDisplay* m_display = nullptr;
    unsigned long m_window = 0;
    unsigned long m_windowPicture = 0;
    // The rows of the picture sent at once.
    static constexpr int32_t BandRows = 16;
    // The band-high image and its pixels in the process; the picture-sized copy in the server.
    _XImage* m_image = nullptr;
    std::vector<uint8_t> m_pixels;
    unsigned long m_pixmap = 0;
    unsigned long m_pixmapPicture = 0;
    _XGC* m_gc = nullptr;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_factor = 0;
};

}  // namespace device
