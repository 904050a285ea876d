/*
 * Lists the caller's log lines and opens the activated one in full in a message box. Dialog and
 * list both keep a reference to the same vector, so it must outlive them; the list asks it for its
 * size and text at each use. OnCreate joins list and scroll bar and moves both to the end of the
 * log, after which the list reports activated rows to the dialog's OnCommand.
 */
#include "game/dialogs/info/CombatLogDialog.h"

#include "game/media/DrawingRoutines.h"
#include "game/media/TextComposer.h"
#include "game/media/TextStylePreset.h"
#include "game/media/UiText.h"
#include "game/media/UiTextIds.h"
#include "game/widgets/GameScrollBar.h"
#include "game/widgets/TextButton.h"
#include "vuvoz/gfx/Line.h"
#include "vuvoz/ui/MessageDialog.h"
#include "vuvoz/ui/ScrollBar.h"

namespace { }  // namespace

// ---- CombatLogList.

CombatLogList::CombatLogList(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, int32_t id,
                             const std::vector<String>& log)
    : ListBox(owner, listener, rect, id), m_log(log)
{ }

void CombatLogList::DrawBackground(const Rect& rect)
{
    if (Surface* surface = BackBuffer())
        DrawListBackground(*surface, rect);
}

void CombatLogList::DrawItem(int32_t index, bool selected, const Rect& rect)
{
    Surface* surface = BackBuffer();
    if (surface == nullptr || index < 0 || index >= ItemCount())
        return;
    if (selected)
        DrawSelectedRow(*surface, rect);
    // The inset comes before the cut, so the text is shortened to the narrower width it is drawn
    // in. The selection bar above still fills the whole row.
    Rect r = rect;
    r.Deflate(2);
    const String shown =
        TheTextComposer.TruncateToWidth(m_log[static_cast<size_t>(index)], r.w, TextStylePreset::SmallBody);
    TheTextComposer.DrawDefault(*surface, r.Origin(), shown, r, AlignLeft, Point{});
}

// ---- CombatLogDialog.

CombatLogDialog::CombatLogDialog(ViewDispatcher* owner, int32_t colour, const std::vector<String>& log)
    : FramedDialog(owner, colour), m_log(log)
{ }

void CombatLogDialog::OnCreate()
{
    const Rect c = GetClientRect();
    const int32_t x = c.x, y = c.y, w = c.w, h = c.h;
    // The list starts where its scroll bar does, so the bar runs beside it and the list's frame line stays
    // out of the title's 15 rows.
    m_list = AddNewChild<CombatLogList>(Owner(), this, Rect{x + 5, y + 20, w - 26, 135}, ListId, m_log);
    // One pixel stays free between the two: with w at 260 the list covers x + 5 to x + 238 and the
    // bar starts at x + 240.
    m_scrollBar = AddNewChild<GameScrollBar>(Owner(), nullptr, Rect{x + w - 20, y + 20, 15, 135}, ScrollBarId, 0);
    AddNewChild<TextButton>(Owner(), this, Rect{x + w / 2 - 20, y + h - 20, 40, 19}, UiTextId::Ok, DialogOk,
                            ViewVisibleEnabled);
    m_list->AttachScrollBar(m_scrollBar);
    // The newest line at the bottom.
    const uint32_t visible = static_cast<uint32_t>(m_list->GetRect().h) / static_cast<uint32_t>(m_list->RowHeight());
    if (m_log.size() > visible) {
        const int32_t top = static_cast<int32_t>(m_log.size() - visible);
        // Bar and list get the same position, so that they agree from the start.
        m_scrollBar->SetPos(top);
        m_list->SetTopIndex(top);
    }
}

void CombatLogDialog::DrawBody(const Rect& bodyRect)
{
    if (Surface* surface = BackBuffer()) {
        const Rect line{bodyRect.x, bodyRect.y, bodyRect.w, 15};
        TheTextComposer.Draw(TextStylePreset::Title, *surface, line.Origin(), UiTextString(CombatLogTitle), line,
                             AlignNone, Point{});
    }
}

void CombatLogDialog::OnCommand(View* sender, int32_t code, int32_t value)
{
    // A command that arrives after the dialog has its result is dropped.
    if (sender == nullptr || Result() != DialogRunning)
        return;
    if (sender == m_list) {
        // The value is the row and is checked against the log before it is used as an index.
        // Whatever the code, a command from the list ends in this branch.
        if (code == NotifyItemActivated && value >= 0 && value < m_list->ItemCount()) {
            MessageDialog whole(Owner(), UiTextString(CombatLogTitle), m_log[static_cast<size_t>(value)],
                                MessageDialogStyle{FrameColour(), &TextStylePreset::Title, &TextStylePreset::Body});
            whole.DoModal();
        }
        return;
    }
    if (sender->Id() == DialogOk && code == NotifyClick)
        EndDialog(DialogOk);
}
