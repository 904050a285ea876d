#pragma once

// The display: the back buffer that the whole view tree is painted into, and its copy onto the device's
// frame buffer. The game's picture is landscape (320 x 240 on the usual 240 x 320 portrait screen), so the
// copy turns it by a quarter one way or the other (see vuvoz/platform/ScreenTransform.h); on a device whose raw
// frame buffer is 480 x 640 every logical pixel becomes a 2 x 2 block. The frame buffer is the driver's
// raw one when it offers it, else the display library's begin-draw and end-draw pair.
//
// Every copy is bounded by both real buffers: it reads only the back buffer's own pixels and writes only
// inside the frame buffer's own width and height, whatever sizes the flags and properties promise. Where
// the two do not match, the part of the picture that has no place is left out.

#include <cstdint>

#include "device/Gapi.h"
#include "device/Screen.h"
#include "device/Window.h"
#include "vuvoz/base/Rect.h"
#include "vuvoz/gfx/Surface.h"
#include "vuvoz/platform/ScreenTransform.h"

// What the application and the main window need of a display, in this slot order.
class DisplayInterface {
public:
    virtual ~DisplayInterface() = default;
    virtual void Suspend() = 0;
    virtual void Resume() = 0;
    virtual void PresentAll() = 0;
};

// A frame buffer to copy into: pixel (column, row) of a grid of width x height pixels lies at
// base + column x xPitch + row x yPitch bytes. scale 2 makes every screen pixel a 2 x 2 block of it.
struct FrameTarget {
    uint8_t* base = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t xPitch = 0;
    int32_t yPitch = 0;
    int32_t scale = 1;
};

class Display : public DisplayInterface {
public:
    static constexpr uint32_t FlagLandscape = 0x02;
    static constexpr uint32_t FlagWide = 0x04;
    static constexpr uint32_t FlagRotation = 0x10;

    Display() = default;
    ~Display() override;
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // Opens the display library full screen on the window, sizes the back buffer and takes the driver's
    // raw frame buffer when there is one. False when the library cannot be loaded or opened.
    bool Open(device::WindowHandle window, Size screenSize, uint32_t flags);
    void Close();
    // The logical size follows the screen transform: on a portrait screen changing landscape exchanges
    // the logical width and height and resizes the back buffer (its content is lost); changing the
    // rotation alone keeps it.
    void SetOrientation(bool landscape, bool rotation);

    // Copies the whole back buffer to the screen; the rectangle only says that something changed.
    void Present(const Rect& rect);
    void PresentAll() override;
    void Suspend() override;
    void Resume() override;

    // Kept for the settings; the picture's brightness comes from the sprites' own gamma.
    void SetGamma(float factor) { m_gamma = factor; }
    float Gamma() const { return m_gamma; }

    Surface& BackBuffer() { return m_backBuffer; }
    const Surface& BackBuffer() const { return m_backBuffer; }
    int32_t LogicalWidth() const { return m_logicalWidth; }
    int32_t LogicalHeight() const { return m_logicalHeight; }
    uint32_t Flags() const { return m_flags; }
    bool IsOpen() const { return m_opened; }
    bool IsDoubled() const { return m_doubled; }
    bool HasRawFrameBuffer() const { return m_rawFrame != nullptr; }
    const device::GXDisplayProperties& Properties() const { return m_properties; }
    // How the picture lies on the screen; the input maps the pen through its inverse.
    const ScreenTransform& Transform() const { return m_transform; }

    // The copy itself: the source's pixels placed by the transform (scaled by the target's scale),
    // clipped to both buffers.
    static void CopyToFrame(const Surface& source, const ScreenTransform& transform, const FrameTarget& target);
    // The frame buffer of the display library's properties at base; the landscape layout is expressed
    // in pitches.
    static FrameTarget TargetOfProperties(void* base, const device::GXDisplayProperties& properties);

private:
    void UpdateTransform();

    device::GXDisplayProperties m_properties;
    device::RawFrameBufferInfo m_raw;
    uint16_t* m_rawFrame = nullptr;
    bool m_doubled = false;
    Surface m_backBuffer;
    float m_gamma = 1.0f;
    int32_t m_logicalWidth = 0;
    int32_t m_logicalHeight = 0;
    int32_t m_screenWidth = 0;
    int32_t m_screenHeight = 0;
    device::WindowHandle m_window = nullptr;
    uint32_t m_flags = 0;
    ScreenTransform m_transform;
    bool m_opened = false;
};
