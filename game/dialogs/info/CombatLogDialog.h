#pragma once
// CombatLogDialog: the running battle's log lines in a scrolling list that opens at the newest line.
// Rows are cut to the list's width; activating one shows the whole line in a message. The lines are
// mark-up texts that bring their own font and colour, so they are drawn in the composer's default style.
// DoModal answers 0 (Ok); a quit ends it with -1.

#include <vector>

#include "vuvoz/base/String.h"
#include "vuvoz/ui/FramedDialog.h"
#include "vuvoz/ui/ListBox.h"

class GameScrollBar;

class CombatLogList : public ListBox {
public:
    CombatLogList(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, int32_t id,
                  const std::vector<String>& log);

    void DrawBackground(const Rect& rect) override;
    void DrawItem(int32_t index, bool selected, const Rect& rect) override;
    int32_t RowHeight() const override { return 15; }
    int32_t ItemCount() const override { return static_cast<int32_t>(m_log.size()); }

private:
    const std::vector<String>& m_log;
};

class CombatLogDialog : public FramedDialog {
public:
    static constexpr int32_t ListId = 101;
    static constexpr int32_t ScrollBarId = 102;
    static constexpr int32_t CombatLogTitle = 241;  // "Combat Log"

    // colour: the owner of the side whose turn it is (-1 none); the log stays the caller's.
    CombatLogDialog(ViewDispatcher* owner, int32_t colour, const std::vector<String>& log);

    Size GetContentSize() override { return Size{260, 184}; }
    void OnCreate() override;
    void DrawBody(const Rect& bodyRect) override;
    void OnCommand(View* sender, int32_t code, int32_t value) override;

    CombatLogList* List() const { return m_list; }

private:
    const std::vector<String>& m_log;
    CombatLogList* m_list = nullptr;  // children
    GameScrollBar* m_scrollBar = nullptr;
};
