#include "device/XRenderPresenter.h"

#include "device/XLibrary.h"

#include <algorithm>
#include <bit>
#include <cstdio>

namespace device {

namespace {

// The first X error since the trap was set. X reports errors when the server has answered, so each trap
// waits for the answers to everything sent under it before it is lifted; SDL's own handler, which ends
// the program, is in place again afterwards.
struct TrappedError {
    int code = 0;
    int request = 0;
    int minor = 0;
};
TrappedError trapped;

int TrapError(Display*, XErrorEvent* error)
{
    if (trapped.code == 0)
        trapped = {error->error_code, error->request_code, error->minor_code};
    return 0;
}

class ErrorTrap {
public:
    ErrorTrap(const XCalls& x, Display* display) : m_x(x), m_display(display)
    {
        trapped = {};
        m_previous = m_x.XSetErrorHandler(TrapError);
    }
    ~ErrorTrap()
    {
        if (!m_waited)
            m_x.XSync(m_display, False);
        m_x.XSetErrorHandler(m_previous);
    }
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

    // Whether the server took everything sent so far without an error; else `whyNot` says which.
    bool Clean(std::string& whyNot)
    {
        m_x.XSync(m_display, False);
        m_waited = true;
        if (trapped.code == 0)
            return true;
        char text[96];
        std::snprintf(text, sizeof(text), "the display server answered error %d to request %d.%d", trapped.code,
                      trapped.request, trapped.minor);
        whyNot = text;
        return false;
    }

private:
    const XCalls& m_x;
    Display* m_display;
    XErrorHandler m_previous = nullptr;
    bool m_waited = false;
};

// Transforms and filters came with version 0.6 of the extension.
bool CanScale(const XCalls& x, Display* display)
{
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    return x.XRenderQueryExtension(display, &eventBase, &errorBase) != 0 &&
        x.XRenderQueryVersion(display, &major, &minor) != 0 && (major > 0 || minor >= 6);
}

// The band sent and the server's picture-sized copy hold 8-bit channels in a 32-bit (or 24-bit) pixel, red highest.
constexpr int ImageDepth = 24;

// A window point (x, y) samples the picture at (x, y) / factor. The server scales fast only by an affine
// transform, whose 1 / factor is held in 16.16 fixed point: rounded, it is off by at most half a unit, which
// moves the sample taken at a window pixel's centre by less than the half pixel that keeps it on its own
// picture pixel while the picture's shown size times the factor stays under 65,536. A power of two is
// exact. Beyond that (a picture scaled more than fourteen times) the factor goes into the transform's third
// coordinate, exact at any size, which the server computes pixel by pixel.
XTransform ScaleTransform(int32_t factor, int32_t width, int32_t height)
{
    XTransform transform{};
    const int64_t unit = XDoubleToFixed(1);
    const bool exactInverse = (factor & (factor - 1)) == 0;
    const int64_t shown = static_cast<int64_t>(std::max(width, height)) * factor;
    if (exactInverse || shown * factor < unit) {
        const auto inverse = static_cast<XFixed>((unit + factor / 2) / factor);
        transform.matrix[0][0] = inverse;
        transform.matrix[1][1] = inverse;
        transform.matrix[2][2] = static_cast<XFixed>(unit);
    } else {
        transform.matrix[0][0] = static_cast<XFixed>(unit);
        transform.matrix[1][1] = static_cast<XFixed>(unit);
        transform.matrix[2][2] = static_cast<XFixed>(unit * factor);
    }
    return transform;
}

}  // namespace

std::unique_ptr<XRenderPresenter> XRenderPresenter::Create(SDL_Window* window, std::string& whyNot)
{
    whyNot.clear();
    const std::optional<X11Handles> handles = X11HandlesOf(window);
    if (!handles)
        return nullptr;
    const char* missing = "";
    const XCalls* x = OpenX(missing);
    if (x == nullptr) {
        whyNot = missing;
        return nullptr;
    }
    Display* display = handles->display;
    if (!CanScale(*x, display)) {
        whyNot = "the display server has no rendering extension that scales (0.6 or later)";
        return nullptr;
    }
    std::unique_ptr<XRenderPresenter> presenter(new XRenderPresenter);
    presenter->m_x = x;
    presenter->m_display = display;
    presenter->m_window = handles->window;
    ErrorTrap trap(*x, display);
    XWindowAttributes attributes{};
    if (x->XGetWindowAttributes(display, presenter->m_window, &attributes) == 0 || attributes.visual == nullptr) {
        whyNot = "the window's attributes cannot be read";
        return nullptr;
    }
    XRenderPictFormat* format = x->XRenderFindVisualFormat(display, attributes.visual);
    if (format == nullptr || x->XRenderFindStandardFormat(display, PictStandardRGB24) == nullptr) {
        whyNot = "the window's visual has no picture format";
        return nullptr;
    }
    presenter->m_windowPicture = x->XRenderCreatePicture(display, presenter->m_window, format, 0, nullptr);
    if (!trap.Clean(whyNot))
        return nullptr;
    return presenter;
}

XRenderPresenter::~XRenderPresenter()
{
    if (m_x == nullptr)
        return;
    const ErrorTrap trap(*m_x, m_display);
    FreeImage();
    if (m_windowPicture != 0)
        m_x->XRenderFreePicture(m_display, m_windowPicture);
}

bool XRenderPresenter::MakeImage(int32_t width, int32_t height)
{
    FreeImage();
    m_pixmap = m_x->XCreatePixmap(m_display, m_window, static_cast<unsigned>(width), static_cast<unsigned>(height),
                                  ImageDepth);
    m_gc = m_x->XCreateGC(m_display, m_pixmap, 0, nullptr);
    m_pixmapPicture = m_x->XRenderCreatePicture(
        m_display, m_pixmap, m_x->XRenderFindStandardFormat(m_display, PictStandardRGB24), 0, nullptr);
    // Every window pixel the colour of the one picture pixel it lies on: no smoothing.
    m_x->XRenderSetPictureFilter(m_display, m_pixmapPicture, FilterNearest, nullptr, 0);
    // The masks are only the image's own description; the pixmap's format gives the server the layout.
    m_image = m_x->XCreateImage(m_display, nullptr, ImageDepth, ZPixmap, 0, nullptr, static_cast<unsigned>(width),
                                static_cast<unsigned>(BandRows), 32, 0);
    if (m_image == nullptr || (m_image->bits_per_pixel != 32 && m_image->bits_per_pixel != 24))
        return false;
    // Written in the host's order; Xlib turns it when the server's differs.
    m_image->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    m_pixels.assign(static_cast<size_t>(m_image->bytes_per_line) * static_cast<size_t>(BandRows), 0);
    m_image->data = reinterpret_cast<char*>(m_pixels.data());
    m_width = width;
    m_height = height;
    m_factor = 0;
    return true;
}

void XRenderPresenter::FreeImage()
{
    if (m_image != nullptr) {
        m_image->data = nullptr;  // the pixels are the vector's
        XDestroyImage(m_image);
        m_image = nullptr;
    }
    if (m_pixmapPicture != 0)
        m_x->XRenderFreePicture(m_display, m_pixmapPicture);
    if (m_gc != nullptr)
        m_x->XFreeGC(m_display, m_gc);
    if (m_pixmap != 0)
        m_x->XFreePixmap(m_display, m_pixmap);
    m_pixmapPicture = 0;
    m_gc = nullptr;
    m_pixmap = 0;
    m_width = 0;
    m_height = 0;
    std::vector<uint8_t>().swap(m_pixels);
}

void XRenderPresenter::Upload(const headless::Picture& picture)
{
    WindowPixels band;
    band.pixels = m_pixels.data();
    band.pitch = m_image->bytes_per_line;
    band.width = m_width;
    band.height = BandRows;
    band.bytesPerPixel = m_image->bits_per_pixel / 8;
    // Xlib has copied a request's pixels into its own buffer or sent them when XPutImage returns, so the
    // one band's memory is free for the next rows at once.
    for (int32_t top = 0; top < m_height; top += BandRows) {
        const int32_t rows = std::min(BandRows, m_height - top);
        DrawPictureRows(picture, top, rows, band);
        m_x->XPutImage(m_display, m_pixmap, m_gc, m_image, 0, 0, 0, top, static_cast<unsigned>(m_width),
                       static_cast<unsigned>(rows));
    }
}

void XRenderPresenter::Compose(const PicturePlacement& placement, int32_t windowWidth, int32_t windowHeight)
{
    if (placement.factor != m_factor) {
        XTransform transform = ScaleTransform(placement.factor, m_width, m_height);
        m_x->XRenderSetPictureTransform(m_display, m_pixmapPicture, &transform);
        m_factor = placement.factor;
    }
    const int32_t shownWidth = m_width * placement.factor;
    const int32_t shownHeight = m_height * placement.factor;
    m_x->XRenderComposite(m_display, PictOpSrc, m_pixmapPicture, None, m_windowPicture, 0, 0, 0, 0, placement.left,
                          placement.top, static_cast<unsigned>(shownWidth), static_cast<unsigned>(shownHeight));
    // The black around it, in the bands above, below, left and right of the picture.
    const int32_t right = placement.left + shownWidth;
    const int32_t bottom = placement.top + shownHeight;
    const struct {
        int32_t x, y, width, height;
    } bands[] = {
        {0, 0, windowWidth, placement.top},
        {0, bottom, windowWidth, windowHeight - bottom},
        {0, placement.top, placement.left, shownHeight},
        {right, placement.top, windowWidth - right, shownHeight},
    };
    const XRenderColor black{0, 0, 0, 0xFFFF};
    for (const auto& band : bands) {
        if (band.width > 0 && band.height > 0)
            m_x->XRenderFillRectangle(m_display, PictOpSrc, m_windowPicture, &black, band.x, band.y,
                                      static_cast<unsigned>(band.width), static_cast<unsigned>(band.height));
    }
}

bool XRenderPresenter::Present(const headless::Picture& picture, const PicturePlacement& placement, int32_t windowWidth,
                               int32_t windowHeight, std::string& whyNot)
{
    if (picture.width <= 0 || picture.height <= 0 || placement.factor < 1 ||
        picture.pixels.size() < static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height))
        return true;
    ErrorTrap trap(*m_x, m_display);
    if ((picture.width != m_width || picture.height != m_height) && !MakeImage(picture.width, picture.height)) {
        whyNot = "no picture-sized image can be made";
        return false;
    }
    Upload(picture);
    Compose(placement, windowWidth, windowHeight);
    return trap.Clean(whyNot);
}

}  // namespace device
