#pragma once
// Dragging in tests: the tint of the dragged item under the pen, read from the picture against the
// item drawn over what lies beneath it, green or red.

#include <functional>

#include "tests/support/DialogTestKit.h"
#include "vuvoz/ui/ViewDispatcher.h"

enum class Tint {
    Green,
    Red,
    Neither
};

inline const char* TintName(Tint tint)
{
    return tint == Tint::Green ? "green" : tint == Tint::Red ? "red" : "neither";
}

// Paints a frame without the dispatcher's overlay (the dragged item) and one with it, and tells which tint
// the item under the pen has: the picture must equal what lies beneath with the item drawn and tinted.
// Neither when no overlay is shown.
Tint TintUnderPen(Harness& h, View& root, const Rect& itemRect,
                  const std::function<void(Surface&, const Rect&)>& drawItem);
