#include "game/widgets/PopupList.h"

#include <algorithm>

#include "game/media/DrawingRoutines.h"
#include "game/media/SpriteManager.h"
#include "game/widgets/GameScrollBar.h"
#include "vuvoz/gfx/Line.h"
#include "vuvoz/ui/ViewDispatcher.h"

namespace {

// Rows are drawn from one pixel below the popup's top, but a pen point is read three pixels lower: its
// row is (y - top - 3) / row height, the division cut toward zero. The top two lines of every row but the
// first therefore belong to the row above, and the popup's first three lines all to its top row.
constexpr int32_t PenRowOffset = 3;

}  // namespace

PopupList::PopupList(ViewDispatcher* owner, SelectCallback onSelect, int32_t rowCount, int32_t visibleRows,
                     int32_t selectedRow, Size rowSize)
    : PopupView(owner),
      m_onSelect(onSelect),
      m_rowCount(std::max(rowCount, 0)),
      m_visibleRows(std::max(visibleRows, 1)),
      m_selectedRow(selectedRow),
      m_rowWidth(rowSize.w),
      m_rowHeight(std::max(rowSize.h, 1))
{ }

Size PopupList::GetSize()
{
    const int32_t width = m_rowWidth + 2 + (m_rowCount > m_visibleRows ? ScrollBarWidth : 0);
    return Size{width, m_rowHeight * std::min(m_visibleRows, m_rowCount) + 2};
}

void PopupList::OnLayout(const Rect& rect)
{
    if (m_rowCount <= m_visibleRows || m_scrollBar != nullptr)
        return;
    m_scrollBar =
        AddNewChild<GameScrollBar>(Owner(), &m_inner, Rect{rect.w - ScrollBarWidth, 1, 15, rect.h - 2}, ScrollBarId, 0);
    m_scrollBar->SetRange(m_rowCount, m_visibleRows);
    if (m_selectedRow >= m_visibleRows)
        m_topRow = std::min(m_selectedRow, m_rowCount - 1) - m_visibleRows + 1;
    m_scrollBar->SetPos(m_topRow);
}

void PopupList::InnerListener::OnCommand(View*, int32_t, int32_t value)
{
    m_list.m_topRow = std::clamp(value, 0, std::max(m_list.m_rowCount - m_list.m_visibleRows, 0));
    m_list.Invalidate();
}

int32_t PopupList::RowAt(Point point) const
{
    return (point.y - AbsoluteRect().y - PenRowOffset) / m_rowHeight + m_topRow;
}

void PopupList::OnPenDown(Point point)
{
    const int32_t row = RowAt(point);
    if (row >= 0 && row < m_rowCount) {
        m_pressedRow = row;
        Invalidate();
    }
}

void PopupList::OnClick(Point point)
{
    const int32_t row = RowAt(point);
    if (row < 0 || row >= m_rowCount || row != m_pressedRow) {
        m_pressedRow = -1;
        return;
    }
    // The popup goes first; the dispatcher frees it once this dispatch is over, and the callback is
    // called without it.
    const SelectCallback onSelect = m_onSelect;
    ViewDispatcher* dispatcher = Owner();
    if (dispatcher != nullptr && dispatcher->Popup() == this)
        dispatcher->ClosePopup();
    if (onSelect != nullptr)
        onSelect(row);
}

void PopupList::Draw()
{
    Surface* surface = BackBuffer();
    if (surface == nullptr)
        return;
    Rect rect = AbsoluteRect();
    FrameRect(*surface, rect, 0, 255);
    rect.Deflate(1);
    TheSpriteManager.TileRect(UiSprite::Background, *surface, rect);
    const int32_t last = std::min(m_topRow + m_visibleRows, m_rowCount);
    for (int32_t row = m_topRow; row < last; ++row) {
        const Rect rowRect{rect.x, rect.y + (row - m_topRow) * m_rowHeight, m_rowWidth, m_rowHeight};
        const uint32_t state = (row == m_selectedRow ? RowSelected : 0) | (row == m_pressedRow ? RowPressed : 0);
        DrawItem(row, *surface, rowRect, state);
    }
}
