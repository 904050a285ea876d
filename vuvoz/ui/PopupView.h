#pragma once

// PopupView: a small transient root shown above everything (quick-info popups, popup lists).
//
// It sizes itself (the larger of GetSize and GetMinSize on each axis), is placed next to an anchor point
// inside an area by the AlignFlags (1 top edge at the anchor, 4 bottom edge at it, 8 left edge at it,
// 2 right edge at it; an axis without a flag is centred) and is held inside the area. The dispatcher's
// popup closes on a pen down outside it; a popup that a screen keeps as its own child is placed with
// PlaceAt directly and removed by that screen.

#include "vuvoz/ui/View.h"

class PopupView : public View {
public:
    explicit PopupView(ViewDispatcher* owner);

    // The size the content wants and the smallest size.
    virtual Size GetSize() = 0;
    virtual Size GetMinSize() = 0;
    // Told the placed rect.
    virtual void OnLayout(const Rect& rect);
    // The popup is being hidden.
    virtual void OnClose();

    // Sizes, places and shows the popup.
    void PlaceAt(Point anchor, const Rect& area, uint32_t flags);
    // OnClose, then hidden and invalidated; the popup stays alive.
    void Hide();
};
