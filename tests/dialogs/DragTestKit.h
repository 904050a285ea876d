#pragma once
// Dragging in tests: the tint of the dragged item under the pen, read from the picture against the
// item drawn over what lies beneath it, green or red.

#include <functional>

#include "tests/dialogs/DialogTestKit.h"
#include "vuvoz/ViewDispatcher.h"

enum class Tint { Green, Red, Neither };

inline const char* TintName(Tint tint)
{
    return tint == Tint::Green ? "green" : tint == Tint::Red ? "red" : "neither";
}

// Paints a frame without the overlay and one with it, and tells which tint the item under the pen has:
// the picture must equal what lies beneath with the item drawn and tinted.
Tint TintUnderPen(Harness& h, View& root, ViewOverlay& overlay, const Rect& itemRect,
                  const std::function<void(Surface&, const Rect&)>& drawItem);
