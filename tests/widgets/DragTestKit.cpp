/*
 * Grabs the picture with the overlay detached, puts the overlay back, then rebuilds the expected
 * item on a copy of that picture once per tint and compares the pixels.
 */
#include "tests/widgets/DragTestKit.h"

#include "vuvoz/gfx/Fill.h"

Tint TintUnderPen(Harness& h, View& root, const Rect& itemRect,
                  const std::function<void(Surface&, const Rect&)>& drawItem)
{
    ViewDispatcher& dispatcher = h.Dispatcher();
    ViewOverlay* overlay = dispatcher.Overlay();
    if (overlay == nullptr)
        return Tint::Neither;
    dispatcher.SetOverlay(nullptr);
    root.Invalidate();
    h.Step(1);
    // Copied before the second frame paints the overlay into the picture again.
    Surface beneath(h.BackBuffer());
    dispatcher.SetOverlay(overlay);
    root.Invalidate();
    h.Step(1);
    const auto matches = [&](uint16_t tint) {
        Surface expected(beneath);
        drawItem(expected, itemRect);
        FillRect(expected, itemRect, tint, 32);
        // Pixels outside the surface are skipped, so an item partly off the screen is judged by
        // its visible part.
        for (int32_t y = itemRect.y; y < itemRect.y + itemRect.h; ++y)
            for (int32_t x = itemRect.x; x < itemRect.x + itemRect.w; ++x)
                if (x >= 0 && y >= 0 && x < expected.Width() && y < expected.Height() &&
                    expected.At(x, y) != h.Pixel(x, y))
                    return false;
        return true;
    };
    if (matches(0x07E0))
        return Tint::Green;
    if (matches(0xF800))
        return Tint::Red;
    return Tint::Neither;
}
