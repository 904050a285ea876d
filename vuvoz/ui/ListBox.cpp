/*
 * Keeps a top row and a selection over items that a subclass counts and draws. OnPenDown sets the
 * selection, and OnClick then compares it with the row of the previous click to detect a double
 * tap. Selecting a hidden row moves the attached bar, and the bar's own notifications come back
 * through OnScroll to move the rows.
 */
#include "vuvoz/ui/ListBox.h"

#include <algorithm>

#include "device/Clock.h"
#include "vuvoz/ui/ScrollBar.h"

ListBox::ListBox(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, int32_t id)
    : Control(owner, listener, rect, ViewKindListBox, id, ViewVisibleEnabled)
{ }

int32_t ListBox::VisibleRows() const
{
    int32_t rowHeight = RowHeight();
    return rowHeight > 0 ? GetRect().h / rowHeight : 0;
}

void ListBox::AttachScrollBar(ScrollBar* bar)
{
    m_bar = bar;
    if (m_bar == nullptr) {
        return;
    }
    m_bar->SetListener(&m_scrollListener);
    m_bar->SetRange(ItemCount(), VisibleRows());
    m_bar->SetPos(m_top);
}

void ListBox::Reset()
{
    m_top = 0;
    if (m_bar != nullptr) {
        m_bar->SetRange(ItemCount(), VisibleRows());
    }
    // Set directly rather than through Select, which would skip the notification when the index is
    // unchanged.
    m_selection = ItemCount() > 0 ? 0 : -1;
    Invalidate();
    Notify(NotifySelectionChanged, m_selection);
}

void ListBox::ScrollTo(int32_t top)
{
    m_top = top;
    if (m_bar != nullptr) {
        m_bar->SetPos(top);
    }
}

void ListBox::Select(int32_t index, bool notify)
{
    // A tap on the selected row ends here without a notification; only OnClick can still report
    // it, as an activation.
    if (index == m_selection) {
        return;
    }
    m_selection = index;
    if (index != -1) {
        // Counting at least one row keeps the arithmetic valid for a list lower than a row. With 5
        // rows and top 0, selecting 7 makes 3 the top, so 7 is the last whole row.
        int32_t rows = std::max(VisibleRows(), 1);
        if (index < m_top) {
            ScrollTo(index);
        } else if (index > m_top + rows - 1) {
            ScrollTo(index - rows + 1);
        }
    }
    Invalidate();
    // Last: the listener may rebuild or delete the list.
    if (notify) {
        Notify(NotifySelectionChanged, index);
    }
}

void ListBox::SelectPrev(bool notify)
{
    if (m_selection >= 1) {
        Select(m_selection - 1, notify);
    }
}

void ListBox::SelectNext(bool notify)
{
    if (m_selection + 1 < ItemCount()) {
        Select(m_selection + 1, notify);
    }
}

int32_t ListBox::RowAt(Point point) const
{
    int32_t rowHeight = RowHeight();
    Rect abs = AbsoluteRect();
    if (rowHeight <= 0 || point.y < abs.y || point.y >= abs.y + abs.h) {
        return -1;
    }
    // With rows 20 high and top index 3, a point 45 below the list's top gives 2 + 3 = 5.
    return (point.y - abs.y) / rowHeight + m_top;
}

void ListBox::OnPenDown(Point point)
{
    int32_t row = RowAt(point);
    Select(row >= 0 && row < ItemCount() ? row : -1, true);
}

void ListBox::OnClick(Point)
{
    if (Listener() == nullptr) {
        return;
    }
    uint32_t now = device::TickCount();
    // The unsigned difference stays correct when the tick counter wraps. Two clicks on the same
    // tick do not pair, nor do clicks on empty space.
    if (m_hasLastClick && now != m_lastClickTime && now - m_lastClickTime < DoubleClickMs && m_selection != -1 &&
        m_selection == m_lastClickedIndex) {
        // Cleared before the notification, so a third quick tap starts a new pair and nothing here
        // touches the list after its listener has run.
        m_hasLastClick = false;
        m_lastClickTime = 0;
        m_lastClickedIndex = -1;
        Notify(NotifyItemActivated, m_selection);
    } else {
        m_hasLastClick = true;
        m_lastClickTime = now;
        m_lastClickedIndex = m_selection;
    }
}

void ListBox::OnScroll(View*, int32_t, int32_t value)
{
    m_top = value;
    Invalidate();
}

void ListBox::Draw()
{
    Rect abs = AbsoluteRect();
    DrawBackground(abs);
    int32_t rowHeight = RowHeight();
    if (rowHeight <= 0) {
        return;
    }
    int32_t end = std::min(ItemCount(), m_top + VisibleRows());
    for (int32_t i = std::max(m_top, 0); i < end; ++i) {
        DrawItem(i, i == m_selection, Rect{abs.x, abs.y + (i - m_top) * rowHeight, abs.w, rowHeight});
    }
}

void ListBox::DrawBackground(const Rect&)
{ }
void ListBox::DrawItem(int32_t, bool, const Rect&)
{ }
