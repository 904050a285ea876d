#pragma once

// The device's screen: its metrics, the display driver's raw frame buffer, and how the desktop shows it.
//
// The screen is portrait, 240 x 320 as the screen metrics report it; pen coordinates are in that space.
// A 480 x 640 device (ZV_SCREEN=480x640) keeps reporting 240 x 320 to the program, whose pen points are
// scaled down accordingly, while its display driver hands out the true 480 x 640 frame buffer.
//
// The desktop window shows the device screen turned the way the player holds the device, scaled by the
// largest whole factor that fits the desktop. The display says how the picture lies (SetViewRotation);
// the desktop's arrow keys are turned the same way, so that the arrow pointing up on the desktop is the
// device's direction key at the top of the held device.

#include <cstdint>

namespace device {

struct ScreenMetrics {
    int32_t width = 0;
    int32_t height = 0;
};
ScreenMetrics GetScreenMetrics();

// What the driver's raw frame buffer request fills in.
struct RawFrameBufferInfo {
    uint16_t format = 0;
    uint16_t bitsPerPixel = 0;
    void* frame = nullptr;  // pixel (column, row) at frame + column x xStride + row x yStride bytes
    int32_t xStride = 0;
    int32_t yStride = 0;
    int32_t width = 0;
    int32_t height = 0;
};
inline constexpr int32_t RawFrameBufferEscape = 0x20001;
// The driver's answer to the raw frame buffer escape: positive with the record filled on success, 0 when
// the driver offers no raw frame buffer (the default 240 x 320 device), negative for an unknown escape.
int32_t DisplayEscape(int32_t escape, void* out, uint32_t outSize);

// Which way the player holds the device: the device screen turned by this much is what the desktop shows.
enum class ViewRotation : int32_t {
    Upright = 0,  // as built (portrait)
    Clockwise = 1,  // the screen's left edge at the top
    CounterClockwise = 3,  // the screen's right edge at the top
    HalfTurn = 2,
};
void SetViewRotation(ViewRotation rotation);
ViewRotation GetViewRotation();

}  // namespace device
