#pragma once

// How the logical picture lies on the device's screen. The display copies the back buffer by it and the
// input turns pen points back through its inverse, so that a point drawn at (x, y) and tapped on the
// screen comes back to the views as (x, y), whichever way the picture is turned.
//
// The game's picture is landscape. On a portrait screen (240 x 320) it is turned by a quarter: with the
// rotation flag clear the top of the picture runs along the screen's left edge (the device is held with
// its left side up), with it set along the right edge. On a screen wider than high the picture needs no
// quarter turn: it is shown as it is, or upside down with the rotation flag. With the landscape flag
// clear the picture is the screen as it is.
//
// Screen coordinates are those of the device's screen metrics, which are also the pen's; a display that
// doubles every pixel scales them by two on its own.

#include <cstdint>

#include "vuvoz/base/Rect.h"

enum class ScreenTurn : int32_t {
    None = 0,
    LeftEdgeUp = 1,  // landscape on a portrait screen, rotation flag clear
    RightEdgeUp = 3,  // landscape on a portrait screen, rotation flag set
    HalfTurn = 2,  // a screen wider than high, rotation flag set
};

struct ScreenTransform {
    // Flags as the application hands them to the input and the display.
    static constexpr uint32_t FlagLandscape = 0x02;
    static constexpr uint32_t FlagWide = 0x04;
    static constexpr uint32_t FlagRotation = 0x10;

    ScreenTurn turn = ScreenTurn::None;
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
    int32_t logicalWidth = 0;
    int32_t logicalHeight = 0;

    // The transform for a screen of the given metrics and the flags (0x02 landscape, 0x04 screen wider
    // than high, 0x10 the other rotation).
    static ScreenTransform For(int32_t screenWidth, int32_t screenHeight, uint32_t flags);

    // Where logical pixel p lands on the screen.
    Point ToScreen(Point logical) const;
    // The logical point shown at screen point s: the exact inverse of ToScreen. Points off the screen map
    // to points off the logical screen; nothing is clamped. Computed wide, so any 32-bit input is safe.
    Point ToLogical(Point screen) const;
};
