/*
 * Keeps the device's 16-bit screen pixels in the shared DeviceState and converts between the
 * screen as built and the picture as the player sees it. PrepareScreen sizes the buffer, and
 * drawing through DisplayEscape, rendering and the size queries rely on the dimensions it stores.
 * Two coordinate spaces run side by side: points use the reported screen size, while pixel copies
 * use the real, scaled one. Both go through the same pair of turning functions, so pen points and
 * pixels agree for any rotation.
 */
#include "device/Screen.h"

#include <cstring>

#include "device/DeviceState.h"

namespace device {

int32_t ScreenPixelScale(const DeviceState& state)
{
    // A rawScale of 0 still gives a usable 1:1 buffer; it only makes DisplayEscape refuse to hand
    // it out.
    return state.setup.rawScale > 1 ? state.setup.rawScale : 1;
}

void PrepareScreen(DeviceState& state)
{
    const int32_t scale = ScreenPixelScale(state);
    state.screenPixelWidth = state.setup.screenWidth * scale;
    state.screenPixelHeight = state.setup.screenHeight * scale;
    // A 240 x 320 setup with a rawScale of 2 gets 480 x 640 zeroed pixels. The assign may move the
    // storage, so a frame pointer handed out by DisplayEscape before this must be asked for again.
    state.screen.assign(static_cast<size_t>(state.screenPixelWidth) * static_cast<size_t>(state.screenPixelHeight), 0);
    state.gapiStaging.clear();
    state.screenChanged = true;
}

ScreenMetrics GetScreenMetrics()
{
    const DeviceState& state = State();
    return {state.setup.screenWidth, state.setup.screenHeight};
}

int32_t DisplayEscape(int32_t escape, void* out, uint32_t outSize)
{
    DeviceState& state = State();
    if (escape != RawFrameBufferEscape)
        return -1;
    // An unknown escape has already answered -1, so 0 means the request is known but cannot be
    // met; out is then left untouched.
    if (state.setup.rawScale <= 0 || out == nullptr || outSize < sizeof(RawFrameBufferInfo))
        return 0;
    RawFrameBufferInfo info;
    info.format = 1;  // RGB565
    info.bitsPerPixel = 16;
    info.frame = state.screen.data();
    info.xStride = 2;
    // Strides are in bytes, not pixels: a row 480 pixels wide gives 960.
    info.yStride = 2 * state.screenPixelWidth;
    info.width = state.screenPixelWidth;
    info.height = state.screenPixelHeight;
    std::memcpy(out, &info, sizeof(info));
    return 1;
}

void SetViewRotation(ViewRotation rotation)
{
    DeviceState& state = State();
    if (state.viewRotation != rotation) {
        state.viewRotation = rotation;
        state.screenChanged = true;
    }
}

ViewRotation GetViewRotation()
{
    return State().viewRotation;
}

namespace {

// Where picture point (x, y) of a screen of width x height lies on the screen, turned by rotation.
void PictureToScreenIn(ViewRotation rotation, int32_t width, int32_t height, int32_t x, int32_t y, int32_t& column,
                       int32_t& row)
{
    // Width and height are those of the unturned screen. On a 240 x 320 screen turned Clockwise,
    // picture point (10, 20) lies at column 20, row 319 - 10 = 309. A value outside the enum
    // counts as Upright.
    switch (rotation) {
    case ViewRotation::Clockwise:
        column = y;
        row = height - 1 - x;
        break;
    case ViewRotation::CounterClockwise:
        column = width - 1 - y;
        row = x;
        break;
    case ViewRotation::HalfTurn:
        column = width - 1 - x;
        row = height - 1 - y;
        break;
    case ViewRotation::Upright:
    default:
        column = x;
        row = y;
        break;
    }
}

// The exact inverse of PictureToScreenIn, so the two must change together: Clockwise on 240 x 320,
// column 20, row 309 gives back (10, 20). Neither clamps, so a point outside stays outside.
void ScreenToPictureIn(ViewRotation rotation, int32_t width, int32_t height, int32_t column, int32_t row, int32_t& x,
                       int32_t& y)
{
    switch (rotation) {
    case ViewRotation::Clockwise:
        x = height - 1 - row;
        y = column;
        break;
    case ViewRotation::CounterClockwise:
        x = row;
        y = width - 1 - column;
        break;
    case ViewRotation::HalfTurn:
        x = width - 1 - column;
        y = height - 1 - row;
        break;
    case ViewRotation::Upright:
    default:
        x = column;
        y = row;
        break;
    }
}

bool QuarterTurned(ViewRotation rotation)
{
    return rotation == ViewRotation::Clockwise || rotation == ViewRotation::CounterClockwise;
}

}  // namespace

void PictureToScreenPoint(const DeviceState& state, int32_t x, int32_t y, int32_t& screenX, int32_t& screenY)
{
    PictureToScreenIn(state.viewRotation, state.setup.screenWidth, state.setup.screenHeight, x, y, screenX, screenY);
}

void ScreenToPicturePoint(const DeviceState& state, int32_t screenX, int32_t screenY, int32_t& x, int32_t& y)
{
    ScreenToPictureIn(state.viewRotation, state.setup.screenWidth, state.setup.screenHeight, screenX, screenY, x, y);
}

void ShownPictureSize(const DeviceState& state, int32_t& width, int32_t& height)
{
    const bool turned = QuarterTurned(state.viewRotation);
    width = turned ? state.screenPixelHeight : state.screenPixelWidth;
    height = turned ? state.screenPixelWidth : state.screenPixelHeight;
}

headless::Picture RenderShownPicture(const DeviceState& state)
{
    headless::Picture picture;
    const int32_t width = state.screenPixelWidth;
    const int32_t height = state.screenPixelHeight;
    ShownPictureSize(state, picture.width, picture.height);
    // Turning only rearranges pixels, so the count stays the same even when width and height swap.
    picture.pixels.resize(state.screen.size());
    for (int32_t y = 0; y < picture.height; ++y) {
        for (int32_t x = 0; x < picture.width; ++x) {
            int32_t column = 0;
            int32_t row = 0;
            // Walking the picture and looking up its source on the screen fills each picture pixel
            // exactly once.
            PictureToScreenIn(state.viewRotation, width, height, x, y, column, row);
            picture.pixels[static_cast<size_t>(y) * picture.width + x] =
                state.screen[static_cast<size_t>(row) * width + column];
        }
    }
    return picture;
}

uint16_t TurnDirectionKey(uint16_t code, ViewRotation rotation)
{
    // Clockwise order: a picture turned by r quarter turns has the device's key (d - r) where it shows d.
    static constexpr uint16_t order[4] = {0x26, 0x27, 0x28, 0x25};  // up, right, down, left
    for (int32_t d = 0; d < 4; ++d) {
        // The enum's values serve as quarter turns, and adding 8 keeps the remainder from going
        // negative. Up (d = 0) under Clockwise gives (0 - 1 + 8) % 4 = 3, the left key. Other keys
        // pass through unchanged.
        if (order[d] == code)
            return order[(d - static_cast<int32_t>(rotation) + 8) % 4];
    }
    return code;
}

namespace headless {

void PictureToScreen(int32_t x, int32_t y, int32_t& screenX, int32_t& screenY)
{
    PictureToScreenPoint(State(), x, y, screenX, screenY);
}

void ScreenToPicture(int32_t screenX, int32_t screenY, int32_t& x, int32_t& y)
{
    ScreenToPicturePoint(State(), screenX, screenY, x, y);
}

Picture ScreenContents()
{
    const DeviceState& state = State();
    Picture picture;
    picture.width = state.screenPixelWidth;
    picture.height = state.screenPixelHeight;
    // A copy of the unturned frame, so later drawing does not alter it.
    picture.pixels = state.screen;
    return picture;
}

Picture ShownPicture()
{
    return RenderShownPicture(State());
}

}  // namespace headless

}  // namespace device
