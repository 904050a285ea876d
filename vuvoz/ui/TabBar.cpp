/*
 * Maps pen positions to equal-width cells and tracks a press from pen down to release. OnPenDown
 * arms an enabled cell, OnPenMove keeps it hot while the pen is over it, and OnPenUp commits the
 * selection if the release lands on the same cell. m_pressed is -1 when no press is armed, which
 * makes OnPenUp do nothing after a tap on a disabled cell.
 */
#include "vuvoz/ui/TabBar.h"

TabBar::TabBar(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, int32_t count, int32_t id,
               uint32_t flags)
    : Control(owner, listener, rect, ViewKindTabBar, id, flags),
      m_cellEnabled(count > 0 ? static_cast<size_t>(count) : 0, 1),
      m_cellWidth(count > 0 ? rect.w / count : 0),
      m_count(count > 0 ? count : 0)
{ }

Point TabBar::Local(Point point) const
{
    Point origin = AbsoluteOrigin();
    return Point{point.x - origin.x, point.y - origin.y};
}

int32_t TabBar::CellAt(Point localPoint) const
{
    const Rect& r = GetRect();
    if (!RectContainsPoint(Rect{0, 0, r.w, r.h}, localPoint) || m_cellWidth <= 0) {
        return -1;
    }
    // A 320 wide bar with 3 cells has 106 per cell: x 317 is in cell 2, while 318 gives 3 and so
    // becomes -1.
    int32_t cell = localPoint.x / m_cellWidth;
    // The last few columns of a bar whose width is not a multiple of its count belong to no cell.
    return cell < m_count ? cell : -1;
}

bool TabBar::IsCellEnabled(int32_t cell) const
{
    return cell >= 0 && cell < m_count && m_cellEnabled[static_cast<size_t>(cell)] != 0;
}

void TabBar::SetCellEnabled(int32_t cell, bool enabled)
{
    if (cell >= 0 && cell < m_count) {
        m_cellEnabled[static_cast<size_t>(cell)] = enabled ? 1 : 0;
    }
}

void TabBar::OnPenDown(Point point)
{
    int32_t cell = CellAt(Local(point));
    if (IsCellEnabled(cell)) {
        m_pressed = cell;
        m_hot = cell;
    }
    Invalidate();
}

void TabBar::OnPenMove(Point point)
{
    int32_t cell = CellAt(Local(point));
    if (cell != m_hot) {
        Invalidate();
    }
    // Another cell never lights up during a press, but sliding back onto the pressed one makes it
    // hot again.
    m_hot = (cell == m_pressed) ? cell : -1;
}

void TabBar::OnPenUp(Point point)
{
    if (m_pressed == -1) {
        return;
    }
    int32_t cell = CellAt(Local(point));
    int32_t code = -1;
    if (cell == m_pressed) {
        // Compared before m_selected is overwritten; afterwards a new selection would look like a
        // repeated tap.
        code = (cell != m_selected) ? NotifyTabSelected : NotifyClick;
        m_selected = cell;
    }
    m_pressed = -1;
    m_hot = -1;
    Invalidate();
    // Last: the listener may rebuild the screen that holds this bar.
    if (code != -1 && IsEnabled()) {
        Notify(code, cell);
    }
}

void TabBar::Draw()
{
    Rect abs = AbsoluteRect();
    for (int32_t i = 0; i < m_count; ++i) {
        uint32_t state = 0;
        if (i == m_hot) {
            state |= CellHot;
        }
        if (i == m_selected) {
            state |= CellSelected;
        }
        if (m_cellEnabled[static_cast<size_t>(i)] == 0) {
            state |= CellDisabled;
        }
        DrawCell(i, state, Rect{abs.x + i * m_cellWidth, abs.y, m_cellWidth, abs.h});
    }
}

void TabBar::DrawCell(int32_t, uint32_t, const Rect&)
{ }
