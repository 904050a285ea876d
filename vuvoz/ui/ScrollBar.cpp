/*
 * Turns pen input and arrow taps into a clamped scroll position, and that position into thumb
 * geometry. SetPos is the gate: paging, dragging and the arrows go through it, and when it reports
 * a move they invalidate the bar and then notify the listener. Layout derives the track, thumb and
 * trailing space from total, page and position, so it must run after a change to any of them;
 * HitTest and Draw read the stored results. A drag begins in OnPenDown on the thumb, continues in
 * OnPenMove and ends in OnPenUp.
 */
#include "vuvoz/ui/ScrollBar.h"

#include <algorithm>

ScrollBar::ScrollBar(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, int32_t id,
                     uint32_t orientation)
    : Control(owner, listener, rect, ViewKindScrollBar, id, ViewVisibleEnabled), m_orientation(orientation)
{
    Rect back;
    Rect forward;
    int32_t backImage;
    int32_t forwardImage;
    if (IsHorizontal()) {
        back = Rect{0, 0, ArrowSize, rect.h};
        forward = Rect{rect.w - ArrowSize, 0, ArrowSize, rect.h};
        backImage = PartLeft;
        forwardImage = PartRight;
    } else {
        back = Rect{0, 0, rect.w, ArrowSize};
        forward = Rect{0, rect.h - ArrowSize, rect.w, ArrowSize};
        backImage = PartUp;
        forwardImage = PartDown;
    }
    // OnArrow tells the arrows apart by id + 1 and id + 2, so both places must change together.
    m_backArrow = AddNewChild<ImageButton>(owner, &m_arrowListener, back, id + 1, ViewVisibleEnabled,
                                           static_cast<ImageSource*>(this), backImage);
    m_forwardArrow = AddNewChild<ImageButton>(owner, &m_arrowListener, forward, id + 2, ViewVisibleEnabled,
                                              static_cast<ImageSource*>(this), forwardImage);
    // The total is still 0 here, so the thumb fills the track until SetRange is called.
    Layout();
}

Point ScrollBar::Local(Point point) const
{
    Point origin = AbsoluteOrigin();
    return Point{point.x - origin.x, point.y - origin.y};
}

void ScrollBar::Layout()
{
    int32_t length = IsHorizontal() ? GetRect().w : GetRect().h;
    // A bar too short for its two arrows has no track at all rather than a negative one.
    m_trackLength = std::max(0, length - 2 * ArrowSize);
    // With a track of 100, total 50, page 10 and position 20, the thumb is 100 * 10 / 50 = 20
    // long, its offset 20 * (100 - 20) / 40 = 40, and 40 remain after it.
    if (m_total != 0) {
        int64_t shown = std::min(m_page, m_total);
        int64_t thumb = int64_t{m_trackLength} * shown / m_total;
        // Keeps the thumb large enough to grab; the next step still cuts it to the track on a very
        // short bar.
        if (thumb < 20) {
            thumb = 19;
        }
        m_thumbLength = static_cast<int32_t>(std::min<int64_t>(thumb, m_trackLength));
        int64_t range = int64_t{m_total} - m_page;
        if (m_position == 0 || range <= 0) {
            m_thumbOffset = 0;
        } else {
            m_thumbOffset = static_cast<int32_t>(int64_t{m_position} * (m_trackLength - m_thumbLength) / range);
        }
        m_spaceAfter = m_trackLength - m_thumbOffset - m_thumbLength;
    } else {
        m_thumbOffset = 0;
        m_thumbLength = m_trackLength;
        m_spaceAfter = 0;
    }
}

void ScrollBar::SetRange(int32_t total, int32_t page)
{
    m_total = total;
    m_page = page;
    m_position = 0;
    Layout();
}

bool ScrollBar::SetPos(int32_t position)
{
    int32_t target = 0;
    if (position >= 0) {
        int64_t last = std::max<int64_t>(int64_t{m_total} - m_page, 0);
        target = static_cast<int32_t>(std::min<int64_t>(position, last));
    }
    if (m_total == 0 || target == m_position) {
        return false;
    }
    m_position = target;
    Layout();
    return true;
}

// The sum is done in 64 bits and clamped so that a huge page cannot wrap; SetPos then limits it to
// the valid range. At position 0 nothing moves and the listener hears nothing.
bool ScrollBar::PageUp()
{
    if (!SetPos(static_cast<int32_t>(std::max<int64_t>(int64_t{m_position} - m_page, INT32_MIN)))) {
        return false;
    }
    Invalidate();
    Notify(NotifyScrollPageBack, m_position);
    return true;
}

bool ScrollBar::PageDown()
{
    if (!SetPos(static_cast<int32_t>(std::min<int64_t>(int64_t{m_position} + m_page, INT32_MAX)))) {
        return false;
    }
    Invalidate();
    Notify(NotifyScrollPageForward, m_position);
    return true;
}

int32_t ScrollBar::HitTest(Point localPoint) const
{
    int32_t v = IsHorizontal() ? localPoint.x : localPoint.y;
    // With offset 40 and length 20, coordinates 59 to 78 hit the thumb. Lower ones, the back
    // arrow's strip included, count as before it.
    if (v - ArrowSize < m_thumbOffset) {
        return HitBeforeThumb;
    }
    if (v - ArrowSize - m_thumbOffset < m_thumbLength) {
        return HitThumb;
    }
    return HitAfterThumb;
}

void ScrollBar::OnPenDown(Point point)
{
    switch (HitTest(Local(point))) {
    case HitThumb:
        m_dragging = 1;
        m_dragStart = point;
        m_dragStartPosition = m_position;
        Invalidate();
        break;
    case HitBeforeThumb:
        PageUp();
        break;
    default:
        PageDown();
        break;
    }
}

void ScrollBar::OnPenMove(Point point)
{
    if (!m_dragging || m_trackLength <= 0) {
        return;
    }
    int64_t delta = IsHorizontal() ? int64_t{point.x} - m_dragStart.x : int64_t{point.y} - m_dragStart.y;
    // Measured from where the drag began, not from the last move, so rounding does not build up.
    // With total 50 and a track of 100, 30 pixels move the position by 15.
    int64_t target = m_dragStartPosition + int64_t{m_total} * delta / m_trackLength;
    target = std::clamp<int64_t>(target, INT32_MIN, INT32_MAX);
    if (SetPos(static_cast<int32_t>(target))) {
        Invalidate();
        Notify(NotifyScrollThumb, m_position);
    }
}

void ScrollBar::OnPenUp(Point)
{
    m_dragging = 0;
    Invalidate();
}

void ScrollBar::OnArrow(View* sender, int32_t, int32_t)
{
    if (sender == nullptr) {
        return;
    }
    if (sender->Id() == Id() + 1) {
        if (SetPos(m_position - 1)) {
            Invalidate();
            Notify(NotifyScrollLineBack, m_position);
        }
    } else if (sender->Id() == Id() + 2) {
        if (SetPos(m_position + 1)) {
            Invalidate();
            Notify(NotifyScrollLineForward, m_position);
        }
    }
}

void ScrollBar::Draw()
{
    Rect abs = AbsoluteRect();
    // Reads the bar's own flag, so a disabled ancestor does not change the thumb's look.
    uint32_t thumbState = (m_dragging ? ThumbDragging : 0) | (IsSelfEnabled() ? 0 : ThumbDisabled);
    if (IsHorizontal()) {
        DrawPart(PartTrack, Rect{abs.x + ArrowSize, abs.y, m_trackLength, abs.h}, 0);
        DrawPart(PartThumb, Rect{abs.x + ArrowSize + m_thumbOffset, abs.y, m_thumbLength, abs.h}, thumbState);
    } else {
        DrawPart(PartTrack, Rect{abs.x, abs.y + ArrowSize, abs.w, m_trackLength}, 0);
        DrawPart(PartThumb, Rect{abs.x, abs.y + ArrowSize + m_thumbOffset, abs.w, m_thumbLength}, thumbState);
    }
}

void ScrollBar::DrawPart(int32_t, const Rect&, uint32_t)
{ }

void ScrollBar::DrawImage(int32_t image, const Rect& rect, uint32_t state)
{
    DrawPart(image, rect, state);
}
