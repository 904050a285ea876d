#include "vuvoz/ui/PopupView.h"

#include <algorithm>

PopupView::PopupView(ViewDispatcher* owner) : View(owner, Rect{0, 0, 0, 0}, ViewKindPlain, 0, ViewEnabled)
{ }

void PopupView::OnLayout(const Rect&)
{ }

void PopupView::OnClose()
{ }

void PopupView::PlaceAt(Point anchor, const Rect& area, uint32_t flags)
{
    Size wanted = GetSize();
    Size least = GetMinSize();
    Size size{std::max(wanted.w, least.w), std::max(wanted.h, least.h)};

    // The placement area ends or starts at the anchor on each axis with a flag.
    Rect place = area;
    if (flags & AlignRight) {
        place.w = anchor.x - area.x;
    } else if (flags & AlignLeft) {
        place.x = anchor.x;
    }
    if (flags & AlignBottom) {
        place.h = anchor.y - area.y;
    } else if (flags & AlignTop) {
        place.y = anchor.y;
    }

    Rect rect;
    PlaceRect(rect, size, place.x, place.y, place.w, place.h, flags);

    // Held inside the area; one wider than the area ends flush with its right edge.
    if (rect.x < area.x) {
        rect.x = area.x;
    } else if (rect.x + rect.w > area.x + area.w) {
        rect.x = area.x + area.w - rect.w;
    }
    if (rect.y < area.y) {
        rect.y = area.y;
    } else if (rect.y + rect.h > area.y + area.h) {
        rect.y = area.y + area.h - rect.h;
    }

    // Stored directly: a popup's placement is not a rect change its subclasses react to.
    SetRectQuietly(rect);
    OnLayout(rect);
    SetVisible(true);
    Invalidate();
}

void PopupView::Hide()
{
    OnClose();
    SetVisible(false);
    Invalidate();
}
