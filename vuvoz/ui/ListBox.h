#pragma once

// ListBox: a column of equal rows over an item list, scrolled by an attached ScrollBar (usually a sibling,
// not owned). A tap selects the row under the pen (NotifySelectionChanged; below the last item it
// deselects with -1), and tapping the selected item again within 500 ms activates it
// (NotifyItemActivated). The game's lists supply the drawing, the row height and the item count.

#include "vuvoz/ui/Control.h"

class ScrollBar;

class ListBox : public Control {
public:
    static constexpr uint32_t DoubleClickMs = 500;

    ListBox(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, int32_t id);

    void AttachScrollBar(ScrollBar* bar);
    ScrollBar* AttachedScrollBar() const { return m_bar; }
    // After the items changed: back to the top, the first item selected (or none), the listener told.
    void Reset();
    // Stores the top index; no redraw, no scroll bar update.
    void SetTopIndex(int32_t index) { m_top = index; }
    int32_t TopIndex() const { return m_top; }
    int32_t Selection() const { return m_selection; }
    void Select(int32_t index, bool notify);
    void SelectPrev(bool notify = true);
    void SelectNext(bool notify = true);
    // The row index under a screen point (top index added; it may pass the item count), -1 above or
    // below the list and for a list whose rows have no height.
    int32_t RowAt(Point point) const;
    // Whole rows that fit the height.
    int32_t VisibleRows() const;

    void OnPenDown(Point point) override;
    void OnClick(Point point) override;
    void Draw() override;

    virtual void DrawBackground(const Rect& rect);
    virtual void DrawItem(int32_t index, bool selected, const Rect& rect);
    virtual int32_t RowHeight() const = 0;
    virtual int32_t ItemCount() const = 0;

    // The attached bar's listener: any notification moves the top index to the bar's position.
    void OnScroll(View* sender, int32_t code, int32_t value);

private:
    class ScrollListener : public CommandListener {
    public:
        explicit ScrollListener(ListBox& list) : m_list(list) { }
        void OnCommand(View* sender, int32_t code, int32_t value) override { m_list.OnScroll(sender, code, value); }

    private:
        ListBox& m_list;
    };

    void ScrollTo(int32_t top);

    ScrollListener m_scrollListener{*this};
    ScrollBar* m_bar = nullptr;
    int32_t m_top = 0;
    int32_t m_selection = -1;
    uint32_t m_lastClickTime = 0;
    bool m_hasLastClick = false;
    int32_t m_lastClickedIndex = -1;
};
