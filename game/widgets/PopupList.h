#pragma once
// PopupList: the small lists that drop down from the toolbars (heroes, castles, the adventure menu) and
// close as soon as a row is chosen. Rows are drawn one below the other from a pixel under the popup's top
// inside a black outline; a list longer than its visible rows gets a vertical scroll bar at its right,
// and opens scrolled so that the current row is the last one shown.
//
// A row is chosen by a pen down and a release on the same row: the dispatcher closes the popup (its
// deletion waits for the dispatch to return) and only then is the select callback called with the row,
// so the callback never touches the list. A pen point is read two lines lower than the rows are drawn:
// the top two lines of every row but the first choose the row above it.

#include <cstdint>

#include "vuvoz/ui/CommandListener.h"
#include "vuvoz/ui/PopupView.h"

class GameScrollBar;
class Surface;

class PopupList : public PopupView {
public:
    using SelectCallback = void (*)(int32_t row);
    static constexpr int32_t ScrollBarId = 1024;
    static constexpr int32_t ScrollBarWidth = 16;

    PopupList(ViewDispatcher* owner, SelectCallback onSelect, int32_t rowCount, int32_t visibleRows,
              int32_t selectedRow, Size rowSize);

    Size GetSize() override;
    Size GetMinSize() override { return Size{10, 10}; }
    void OnLayout(const Rect& rect) override;
    void OnClose() override { }

    void Draw() override;
    void OnPenDown(Point point) override;
    void OnClick(Point point) override;

    // Draws one row; state bit 1 the selected row, bit 0 the pressed row.
    virtual void DrawItem(int32_t row, Surface& surface, const Rect& rowRect, uint32_t state) = 0;

    // The row a screen point inside the popup chooses (top row added): read three pixels below the point,
    // so the top two lines of a row choose the row above it.
    int32_t RowAt(Point point) const;
    int32_t TopRow() const { return m_topRow; }
    int32_t PressedRow() const { return m_pressedRow; }
    int32_t RowCount() const { return m_rowCount; }
    GameScrollBar* ScrollBarChild() const { return m_scrollBar; }

    static constexpr uint32_t RowSelected = 2;
    static constexpr uint32_t RowPressed = 1;

private:
    class InnerListener : public CommandListener {
    public:
        explicit InnerListener(PopupList& list) : m_list(list) { }
        void OnCommand(View* sender, int32_t code, int32_t value) override;

    private:
        PopupList& m_list;
    };

    InnerListener m_inner{*this};
    SelectCallback m_onSelect;
    GameScrollBar* m_scrollBar = nullptr;  // a child
    int32_t m_topRow = 0;
    int32_t m_pressedRow = -1;
    int32_t m_rowCount;
    int32_t m_visibleRows;
    int32_t m_selectedRow;
    int32_t m_rowWidth;
    int32_t m_rowHeight;
};
