/*
 * Keeps a 16-bit back buffer in the logical size given by the screen transform and copies it whole
 * into the device's frame buffer. Open stores the screen size and flags, loads the display
 * library, derives the transform and then looks for a raw frame buffer. Present describes
 * whichever frame it has as a FrameTarget, and CopyToFrame places each source row through the
 * transform, clipped to both buffers. SetOrientation recomputes the transform and resizes the back
 * buffer when the logical size changes, so picture and transform stay matched.
 */
#include "vuvoz/platform/Display.h"

#include <algorithm>
#include <cstring>

#include "device/Screen.h"
#include "vuvoz/platform/Gapi.h"

namespace {

device::ViewRotation ViewRotationOf(ScreenTurn turn)
{
    switch (turn) {
    case ScreenTurn::LeftEdgeUp:
        return device::ViewRotation::Clockwise;
    case ScreenTurn::RightEdgeUp:
        return device::ViewRotation::CounterClockwise;
    case ScreenTurn::HalfTurn:
        return device::ViewRotation::HalfTurn;
    // Any value outside the enumeration is shown upright, just like None.
    case ScreenTurn::None:
    default:
        return device::ViewRotation::Upright;
    }
}

// The x with 0 <= base + step x < limit, as a half-open range [first, last), for a step of -1, 0 or 1.
void AllowedRange(int64_t base, int64_t step, int64_t limit, int64_t& first, int64_t& last)
{
    // Narrows the range the caller passes in rather than setting it, so two calls in a row
    // intersect their limits. With step 0 the coordinate is the same for every x: the range is
    // left alone or emptied.
    if (step == 0) {
        if (base >= 0 && base < limit)
            return;
        first = 0;
        last = 0;
    } else if (step > 0) {
        first = std::max(first, -base);
        last = std::min(last, limit - base);
    } else {
        // From base - x < limit comes x >= base - limit + 1, and from base - x >= 0 comes x < base
        // + 1. With base 239, limit 240 and a range of [0, 320), the result is [0, 240).
        first = std::max(first, base - limit + 1);
        last = std::min(last, base + 1);
    }
}

}  // namespace

Display::~Display()
{
    // Close calls the library without checking that it is open, so the test is made here.
    if (m_opened)
        Close();
}

bool Display::Open(device::WindowHandle window, Size screenSize, uint32_t flags)
{
    m_window = window;
    m_flags = flags;
    m_screenWidth = screenSize.w;
    m_screenHeight = screenSize.h;
    if (!Gapi.Load())
        return false;
    if (Gapi.openDisplay(window, device::GapiFullScreen) == 0)
        return false;
    m_properties = Gapi.displayProperties();
    // Needs the screen size and flags stored above; the logical size and the back buffer are in
    // turn taken from its result.
    UpdateTransform();
    m_logicalWidth = m_transform.logicalWidth;
    m_logicalHeight = m_transform.logicalHeight;
    m_backBuffer.Create(Size{m_logicalWidth, m_logicalHeight}, Rgb565);

    // Cleared first, so that opening again without a usable raw buffer falls back to begin-draw
    // and end-draw.
    m_rawFrame = nullptr;
    m_doubled = false;
    device::RawFrameBufferInfo raw;
    if (device::DisplayEscape(device::RawFrameBufferEscape, &raw, sizeof(raw)) > 0 && raw.frame != nullptr &&
        raw.bitsPerPixel == 16 && raw.width > 0 && raw.height > 0) {
        m_raw = raw;
        m_rawFrame = static_cast<uint16_t*>(raw.frame);
        m_doubled = raw.width == 480 && raw.height == 640;
    }
    m_opened = true;
    return true;
}

void Display::Close()
{
    Gapi.closeDisplay();
    m_rawFrame = nullptr;
    m_opened = false;
}

void Display::SetOrientation(bool landscape, bool rotation)
{
    // Only these two bits change; FlagWide and the rest keep the values given to Open.
    m_flags = landscape ? (m_flags | FlagLandscape) : (m_flags & ~FlagLandscape);
    m_flags = rotation ? (m_flags | FlagRotation) : (m_flags & ~FlagRotation);
    UpdateTransform();
    // The logical size follows the transform: on a portrait screen a change of landscape exchanges width
    // and height (and the back buffer's content is lost); on a screen wider than high it stays as it is.
    if (m_transform.logicalWidth != m_logicalWidth || m_transform.logicalHeight != m_logicalHeight) {
        m_logicalWidth = m_transform.logicalWidth;
        m_logicalHeight = m_transform.logicalHeight;
        m_backBuffer.Resize(Size{m_logicalWidth, m_logicalHeight});
    }
}

void Display::UpdateTransform()
{
    m_transform = ScreenTransform::For(m_screenWidth, m_screenHeight, m_flags);
    // The device's view rotation is set together with the transform, so the two cannot drift
    // apart.
    device::SetViewRotation(ViewRotationOf(m_transform.turn));
}

void Display::Present(const Rect&)
{
    // The raw buffer is written directly, without begin-draw or end-draw.
    if (m_rawFrame != nullptr) {
        FrameTarget target;
        target.base = reinterpret_cast<uint8_t*>(m_rawFrame);
        target.width = m_raw.width;
        target.height = m_raw.height;
        target.xPitch = m_raw.xStride;
        target.yPitch = m_raw.yStride;
        target.scale = m_doubled ? 2 : 1;
        CopyToFrame(m_backBuffer, m_transform, target);
        return;
    }
    void* frame = Gapi.beginDraw();
    // No end-draw here, since no frame was obtained. Otherwise the copy must lie between the two
    // calls.
    if (frame == nullptr)
        return;
    CopyToFrame(m_backBuffer, m_transform, TargetOfProperties(frame, m_properties));
    Gapi.endDraw();
}

void Display::PresentAll()
{
    Present(Rect{0, 0, m_logicalWidth, m_logicalHeight});
}

void Display::Suspend()
{
    Gapi.suspend();
}

void Display::Resume()
{
    Gapi.resume();
}

FrameTarget Display::TargetOfProperties(void* base, const device::GXDisplayProperties& properties)
{
    FrameTarget target;
    // The size limit keeps the casts and the doubled height below within 32 bits. The target
    // returned has a null base, which CopyToFrame ignores.
    if (base == nullptr || properties.bitsPerPixel != 16 || properties.cxWidth > 0x7FFF || properties.cyHeight > 0x7FFF)
        return target;  // nothing can be drawn into it
    target.base = static_cast<uint8_t*>(base);
    target.width = static_cast<int32_t>(properties.cxWidth);
    target.height = static_cast<int32_t>(properties.cyHeight);
    if ((properties.formatFlags & device::GapiFormatLandscape) != 0) {
        // Rows of cyHeight pixels, one per screen column, each from the bottom of the screen to the top.
        target.base += 2 * static_cast<ptrdiff_t>(target.height - 1);
        // With cyHeight 320 the base moves on by 638 bytes, a column is 640 bytes and a row down
        // is -2, so row 319 of column 0 lies at the original base.
        target.xPitch = 2 * target.height;
        target.yPitch = -2;
    } else {
        target.xPitch = properties.xPitch;
        target.yPitch = properties.yPitch;
    }
    return target;
}

void Display::CopyToFrame(const Surface& source, const ScreenTransform& transform, const FrameTarget& target)
{
    const int32_t scale = target.scale < 1 ? 1 : target.scale;
    // The loops below write single pixels or 2 x 2 blocks, so a larger scale draws nothing.
    if (target.base == nullptr || source.IsEmpty() || scale > 2)
        return;
    // The grid counts whole blocks: a 480 x 640 buffer at scale 2 is 240 x 320. An odd pixel left
    // at the edge is not written.
    const int64_t gridWidth = target.width / scale;
    const int64_t gridHeight = target.height / scale;
    if (gridWidth <= 0 || gridHeight <= 0)
        return;
    // The transform is affine with steps of -1, 0 or 1: read its origin and steps from the transform
    // itself, so that the copy lands exactly where ToScreen says.
    const Point origin = transform.ToScreen(Point{0, 0});
    const Point alongX = transform.ToScreen(Point{1, 0});
    const Point alongY = transform.ToScreen(Point{0, 1});
    const int64_t columnX = int64_t(alongX.x) - origin.x;
    const int64_t rowX = int64_t(alongX.y) - origin.y;
    const int64_t columnY = int64_t(alongY.x) - origin.x;
    const int64_t rowY = int64_t(alongY.y) - origin.y;
    const int64_t xPitch = int64_t(target.xPitch) * scale;
    const int64_t yPitch = int64_t(target.yPitch) * scale;
    // Bytes from one source pixel to the next in the frame. If x moves one row up (rowX -1) and
    // yPitch is -2, the step is 2 and the row is contiguous.
    const int64_t step = columnX * xPitch + rowX * yPitch;
    const int64_t width = source.Width();
    const int64_t height = source.Height();

    for (int64_t y = 0; y < height; ++y) {
        const int64_t column = origin.x + columnY * y;
        const int64_t row = origin.y + rowY * y;
        int64_t first = 0;
        int64_t last = width;
        // Column and row must both lie in the grid, so the second call cuts what the first one
        // left.
        AllowedRange(column, columnX, gridWidth, first, last);
        AllowedRange(row, rowX, gridHeight, first, last);
        if (first >= last)
            continue;
        const uint16_t* in = source.Row(static_cast<int32_t>(y)) + first;
        const int64_t count = last - first;
        // The output starts at the first kept pixel, matching the offset already added to the
        // source pointer.
        uint8_t* out = target.base + (column + columnX * first) * xPitch + (row + rowX * first) * yPitch;
        if (scale == 1) {
            if (step == 2) {
                std::memcpy(out, in, static_cast<size_t>(count) * 2);
            } else {
                for (int64_t i = 0; i < count; ++i, out += step)
                    *reinterpret_cast<uint16_t*>(out) = in[i];
            }
        } else if (target.xPitch == 2) {
            // Two pixels of a row in one 32-bit store, on two rows.
            const int64_t nextRow = target.yPitch;
            for (int64_t i = 0; i < count; ++i, out += step) {
                // Both halves are equal, so byte order does not matter: 0xF800 becomes 0xF800F800.
                const uint32_t pair = uint32_t(in[i]) | (uint32_t(in[i]) << 16);
                std::memcpy(out, &pair, 4);
                std::memcpy(out + nextRow, &pair, 4);
            }
        } else {
            // Neighbours inside a block use the target's own pitches, while step uses the scaled
            // ones and moves a whole block.
            const int64_t nextColumn = target.xPitch;
            const int64_t nextRow = target.yPitch;
            for (int64_t i = 0; i < count; ++i, out += step) {
                const uint16_t pixel = in[i];
                *reinterpret_cast<uint16_t*>(out) = pixel;
                *reinterpret_cast<uint16_t*>(out + nextColumn) = pixel;
                *reinterpret_cast<uint16_t*>(out + nextRow) = pixel;
                *reinterpret_cast<uint16_t*>(out + nextColumn + nextRow) = pixel;
            }
        }
    }
}
