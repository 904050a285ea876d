#pragma once

// The display and key library ("gx.dll", reached through device/Module.h under its decorated export
// names): full-screen access to the device's frame buffer and its hardware keys.
//
// The frame buffer is the device's screen, portrait as the device is built (screen metrics 240 x 320).
// Pixel (column, row) of the screen lies at the begin-draw pointer + column x xPitch + row x yPitch bytes.
// With the landscape-layout format flag the buffer is laid out in rows of cyHeight pixels instead, one
// row per screen column from the left, each running from the bottom of the screen to the top: pixel i of
// the buffer is column i / cyHeight, row cyHeight - 1 - i % cyHeight. End-draw puts what was drawn on the
// screen. While the display is suspended (or not open) begin-draw answers null.

#include <cstdint>

#include "device/Window.h"

namespace device {

struct GXDisplayProperties {
    uint32_t cxWidth = 0;  // screen width in pixels
    uint32_t cyHeight = 0;  // screen height in pixels
    int32_t xPitch = 0;  // bytes between horizontally adjacent pixels
    int32_t yPitch = 0;  // bytes between vertically adjacent pixels
    int32_t bitsPerPixel = 0;
    uint32_t formatFlags = 0;
};

// Format flags.
inline constexpr uint32_t GapiFormatLandscape = 0x08;  // the landscape layout described above
inline constexpr uint32_t GapiFormatDirect565 = 0x80;  // 16-bit RGB565 pixels

struct GXKeyPoint {
    int32_t x = 0;
    int32_t y = 0;
};

struct GXKeyList {
    int16_t up = 0;
    GXKeyPoint upPoint;
    int16_t down = 0;
    GXKeyPoint downPoint;
    int16_t left = 0;
    GXKeyPoint leftPoint;
    int16_t right = 0;
    GXKeyPoint rightPoint;
    int16_t a = 0;
    GXKeyPoint aPoint;
    int16_t b = 0;
    GXKeyPoint bPoint;
    int16_t c = 0;
    GXKeyPoint cPoint;
    int16_t start = 0;
    GXKeyPoint startPoint;
};

inline constexpr uint32_t GapiFullScreen = 0x01;  // the open-display flag
inline constexpr int32_t GapiPortraitKeys = 0x02;  // default keys as the device is built
inline constexpr int32_t GapiLandscapeKeys = 0x03;

// The library's functions, as the program finds them by name.
int GapiOpenDisplay(WindowHandle window, uint32_t flags);  // 0: failure (no window, or open already)
int GapiCloseDisplay();
void* GapiBeginDraw();
int GapiEndDraw();
int GapiSuspend();
int GapiResume();
GXDisplayProperties GapiGetDisplayProperties();
int GapiSetViewport(uint32_t top, uint32_t height, uint32_t reserved1, uint32_t reserved2);
int GapiIsDisplayDRAMBuffer();
int GapiOpenInput();
int GapiCloseInput();
GXKeyList GapiGetDefaultKeys(int options);

using GapiOpenDisplayFunction = int (*)(WindowHandle, uint32_t);
using GapiIntFunction = int (*)();
using GapiBeginDrawFunction = void* (*)();
using GapiDisplayPropertiesFunction = GXDisplayProperties (*)();
using GapiSetViewportFunction = int (*)(uint32_t, uint32_t, uint32_t, uint32_t);
using GapiDefaultKeysFunction = GXKeyList (*)(int);

// The library's export names.
inline constexpr char GapiOpenDisplayName[] = "?GXOpenDisplay@@YAHPAUHWND__@@K@Z";
inline constexpr char GapiCloseDisplayName[] = "?GXCloseDisplay@@YAHXZ";
inline constexpr char GapiBeginDrawName[] = "?GXBeginDraw@@YAPAXXZ";
inline constexpr char GapiEndDrawName[] = "?GXEndDraw@@YAHXZ";
inline constexpr char GapiSuspendName[] = "?GXSuspend@@YAHXZ";
inline constexpr char GapiResumeName[] = "?GXResume@@YAHXZ";
inline constexpr char GapiDisplayPropertiesName[] = "?GXGetDisplayProperties@@YA?AUGXDisplayProperties@@XZ";
inline constexpr char GapiSetViewportName[] = "?GXSetViewport@@YAHKKKK@Z";
inline constexpr char GapiIsDisplayDRAMBufferName[] = "?GXIsDisplayDRAMBuffer@@YAHXZ";
inline constexpr char GapiOpenInputName[] = "?GXOpenInput@@YAHXZ";
inline constexpr char GapiCloseInputName[] = "?GXCloseInput@@YAHXZ";
inline constexpr char GapiDefaultKeysName[] = "?GXGetDefaultKeys@@YA?AUGXKeyList@@H@Z";

}  // namespace device
