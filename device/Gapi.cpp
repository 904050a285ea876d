/*
 * Carries out the display and key library's calls on the shared DeviceState, where flags for open,
 * suspended and drawing decide what each call may do. A frame runs from GapiBeginDraw, which hands
 * out pixel memory, to GapiEndDraw, which copies a staging buffer to the screen where one was used
 * and marks the screen changed. Opening comes first, since without it no memory is handed out. The
 * input calls only keep their own flag and do not depend on the display.
 */
#include "device/Gapi.h"

#include "device/DeviceState.h"
#include "device/KeyCodes.h"

namespace device {

namespace {

// Begin-draw hands out the screen itself when the library's layout is the screen's own; otherwise a
// buffer of the library's layout that end-draw copies onto the screen.
bool DrawsIntoScreen(const DeviceState& state)
{
    return !state.setup.gapiLandscapeLayout && ScreenPixelScale(state) == 1;
}

// Puts the finished staging frame on the screen, turning each buffer index into a screen column
// and row and then filling a block of scale by scale screen pixels.
void CopyStagingToScreen(DeviceState& state)
{
    const int32_t width = state.setup.screenWidth;
    const int32_t height = state.setup.screenHeight;
    const int32_t scale = ScreenPixelScale(state);
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    // A buffer that does not match the current setup is dropped, because the index arithmetic
    // below would otherwise read past its end.
    if (state.gapiStaging.size() != count)
        return;
    for (size_t i = 0; i < count; ++i) {
        int32_t column = 0;
        int32_t row = 0;
        // On a 240 x 320 screen in the landscape layout, index 321 gives column 1 and row 320 - 1
        // - 1 = 318; in the portrait layout it gives column 81, row 1.
        if (state.setup.gapiLandscapeLayout) {
            column = static_cast<int32_t>(i / static_cast<size_t>(height));
            row = height - 1 - static_cast<int32_t>(i % static_cast<size_t>(height));
        } else {
            column = static_cast<int32_t>(i % static_cast<size_t>(width));
            row = static_cast<int32_t>(i / static_cast<size_t>(width));
        }
        const uint16_t pixel = state.gapiStaging[i];
        for (int32_t dy = 0; dy < scale; ++dy) {
            // The stride is screenPixelWidth, the width in real pixels, so at scale 2 the logical
            // pixel (3, 5) starts at real row 10, column 6.
            uint16_t* out = &state.screen[static_cast<size_t>(row * scale + dy) * state.screenPixelWidth +
                                          static_cast<size_t>(column * scale)];
            for (int32_t dx = 0; dx < scale; ++dx)
                out[dx] = pixel;
        }
    }
}

}  // namespace

// Fails when the display is open already, so a second open needs GapiCloseDisplay first. The flags
// are ignored.
int GapiOpenDisplay(WindowHandle window, uint32_t)
{
    DeviceState& state = State();
    if (!IsWindow(window) || state.displayOpen)
        return 0;
    state.displayOpen = true;
    state.displaySuspended = false;
    state.drawing = false;
    return 1;
}

int GapiCloseDisplay()
{
    DeviceState& state = State();
    state.displayOpen = false;
    state.displaySuspended = false;
    state.drawing = false;
    return 1;
}

void* GapiBeginDraw()
{
    DeviceState& state = State();
    if (!state.displayOpen || state.displaySuspended)
        return nullptr;
    state.drawing = true;
    if (DrawsIntoScreen(state))
        return state.screen.data();
    const size_t count = static_cast<size_t>(state.setup.screenWidth) * static_cast<size_t>(state.setup.screenHeight);
    // The buffer is cleared only when its size changes; otherwise the previous frame's pixels are
    // still there for a game that redraws only parts.
    if (state.gapiStaging.size() != count)
        state.gapiStaging.assign(count, 0);
    return state.gapiStaging.data();
}

int GapiEndDraw()
{
    DeviceState& state = State();
    // An end without a begin fails and leaves the screen unmarked.
    if (!state.drawing)
        return 0;
    state.drawing = false;
    if (!DrawsIntoScreen(state))
        CopyStagingToScreen(state);
    state.screenChanged = true;
    return 1;
}

// Only GapiBeginDraw looks at this flag, so a frame begun before the suspension can still be
// ended.
int GapiSuspend()
{
    DeviceState& state = State();
    state.displaySuspended = true;
    return 1;
}

int GapiResume()
{
    DeviceState& state = State();
    state.displaySuspended = false;
    return 1;
}

GXDisplayProperties GapiGetDisplayProperties()
{
    const DeviceState& state = State();
    GXDisplayProperties properties;
    properties.cxWidth = static_cast<uint32_t>(state.setup.screenWidth);
    properties.cyHeight = static_cast<uint32_t>(state.setup.screenHeight);
    properties.bitsPerPixel = 16;
    properties.formatFlags = GapiFormatDirect565;
    // For 240 x 320 the landscape pitches are 640 and -2: one column to the right is a whole
    // buffer row of 320 pixels ahead, one row down is one pixel back. The portrait pitches are 2
    // and 480.
    if (state.setup.gapiLandscapeLayout) {
        properties.formatFlags |= GapiFormatLandscape;
        properties.xPitch = 2 * state.setup.screenHeight;
        properties.yPitch = -2;
    } else {
        properties.xPitch = 2;
        properties.yPitch = 2 * state.setup.screenWidth;
    }
    return properties;
}

int GapiSetViewport(uint32_t, uint32_t, uint32_t, uint32_t)
{
    return 1;
}

int GapiIsDisplayDRAMBuffer()
{
    return 0;
}

int GapiOpenInput()
{
    State().inputOpen = true;
    return 1;
}

int GapiCloseInput()
{
    State().inputOpen = false;
    return 1;
}

// Options other than GapiLandscapeKeys get the portrait directions. The key points stay at 0, 0.
GXKeyList GapiGetDefaultKeys(int options)
{
    GXKeyList keys;
    keys.up = static_cast<int16_t>(KeyCodeUp);
    keys.down = static_cast<int16_t>(KeyCodeDown);
    keys.left = static_cast<int16_t>(KeyCodeLeft);
    keys.right = static_cast<int16_t>(KeyCodeRight);
    if (options == GapiLandscapeKeys) {
        // The device held with its left side up.
        keys.up = static_cast<int16_t>(KeyCodeLeft);
        keys.right = static_cast<int16_t>(KeyCodeUp);
        keys.down = static_cast<int16_t>(KeyCodeRight);
        keys.left = static_cast<int16_t>(KeyCodeDown);
    }
    keys.a = static_cast<int16_t>(DeviceKeyA);
    keys.b = static_cast<int16_t>(DeviceKeyB);
    keys.c = static_cast<int16_t>(DeviceKeyC);
    keys.start = static_cast<int16_t>(DeviceKeyStart);
    return keys;
}

namespace headless {

bool IsDisplayOpen()
{
    return State().displayOpen;
}
bool IsDisplaySuspended()
{
    return State().displaySuspended;
}
bool IsInputOpen()
{
    return State().inputOpen;
}

}  // namespace headless

}  // namespace device
