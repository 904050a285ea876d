#pragma once

// TabBar: a row of equal cells, one of them selected. Tapping another enabled cell selects it
// (NotifyTabSelected with the cell); tapping the selected cell again sends NotifyClick with the cell.
// The game's tab bars draw the cells.

#include <vector>

#include "vuvoz/ui/Control.h"

class TabBar : public Control {
public:
    static constexpr uint32_t CellHot = 1;
    static constexpr uint32_t CellSelected = 2;
    static constexpr uint32_t CellDisabled = 4;

    TabBar(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, int32_t count, int32_t id,
           uint32_t flags);

    // The cell under a local point, or -1 outside the bar (and for a bar without cells).
    int32_t CellAt(Point localPoint) const;

    int32_t Count() const { return m_count; }
    int32_t CellWidth() const { return m_cellWidth; }
    int32_t Selected() const { return m_selected; }
    void SetSelected(int32_t cell) { m_selected = cell; }
    bool IsCellEnabled(int32_t cell) const;
    void SetCellEnabled(int32_t cell, bool enabled);
    int32_t HotCell() const { return m_hot; }
    int32_t PressedCell() const { return m_pressed; }

    void OnPenDown(Point point) override;
    void OnPenMove(Point point) override;
    void OnPenUp(Point point) override;
    void Draw() override;

    // Draws one cell; state is CellHot | CellSelected | CellDisabled.
    virtual void DrawCell(int32_t index, uint32_t state, const Rect& rect);

private:
    Point Local(Point point) const;

    std::vector<int32_t> m_cellEnabled;
    int32_t m_cellWidth = 0;
    int32_t m_count = 0;
    int32_t m_selected = 0;
    int32_t m_hot = -1;
    int32_t m_pressed = -1;
};
