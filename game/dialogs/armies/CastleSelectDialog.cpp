/*
 * Lets the player choose one castle without a visiting hero. The list reports selection changes
 * and activations to the dialog's OnCommand, which enables the confirm button or ends the dialog.
 * Both ways of choosing, activating a row or pressing confirm, test IsOccupied and set m_chosen
 * before EndDialog, so a caller can read the choice once DoModal returns. The list holds a
 * reference to the dialog's own copy of the castle vector, so that copy must not change or go away
 * while the list is in use.
 */
#include "game/dialogs/armies/CastleSelectDialog.h"

#include <algorithm>

#include "game/media/DrawingRoutines.h"
#include "game/media/SpriteManager.h"
#include "game/media/TextComposer.h"
#include "game/media/TextStylePreset.h"
#include "game/media/UiSprite.h"
#include "game/media/UiText.h"
#include "game/media/UiTextIds.h"
#include "game/model/castles/Castle.h"
#include "game/model/heroes/Hero.h"
#include "game/widgets/CastleButton.h"
#include "game/widgets/GameScrollBar.h"
#include "game/widgets/TextButton.h"
#include "vuvoz/gfx/Fill.h"
#include "vuvoz/gfx/Line.h"
#include "vuvoz/gfx/Shade.h"

namespace {

constexpr int32_t UnoccupiedText = 45;
constexpr TextStyle VisitorStyle{0, 0xFC10, 0, TextDecoration::DropShadow};
constexpr TextStyle UnoccupiedStyle{0, 0x87F0, 0, TextDecoration::DropShadow};

}  // namespace

// ---- CastleSelectList.

CastleSelectList::CastleSelectList(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, int32_t id,
                                   const std::vector<Castle*>& castles)
    : ListBox(owner, listener, rect, id), m_castles(castles)
{ }

// Null for a row outside the list, such as the -1 of an empty selection, so callers may pass a row
// unchecked.
Castle* CastleSelectList::CastleAt(int32_t row) const
{
    return row >= 0 && row < ItemCount() ? m_castles[static_cast<size_t>(row)] : nullptr;
}

// A missing row counts as occupied, so the one test in OnCommand turns down both visited castles
// and invalid rows.
bool CastleSelectList::IsOccupied(int32_t row) const
{
    const Castle* castle = CastleAt(row);
    return castle == nullptr || castle->VisitingHero() != nullptr;
}

void CastleSelectList::DrawBackground(const Rect& rect)
{
    if (Surface* surface = BackBuffer())
        DrawListBackground(*surface, rect);
}

void CastleSelectList::DrawItem(int32_t index, bool selected, const Rect& rect)
{
    Surface* surface = BackBuffer();
    const Castle* castle = CastleAt(index);
    if (surface == nullptr || castle == nullptr)
        return;
    if (selected)
        DrawSelectedRow(*surface, rect);
    // The 22-pixel icon frame with 2 pixels above and below fills the 26-pixel row; the two
    // 10-pixel text lines beside it take 20 of those 22.
    Rect r = rect;
    r.Deflate(2);
    // The icon is drawn one pixel further in, which leaves this fill showing as an edge at the top
    // and left.
    FillRect(*surface, Rect{r.x, r.y, 34, 22}, 0, 255);
    TheSpriteManager.Draw(UiSprite::CastleIconOf(castle->Race(), castle->Size()), *surface, r.x + 1, r.y + 1);
    const Rect nameRect{r.x + 36, r.y, r.w - 36, 10};
    TheTextComposer.Draw(TextStylePreset::Caption, *surface, nameRect.Origin(), castle->Name(), nameRect, AlignTop,
                         Point{});
    const Rect visitorRect{r.x + 36, r.y + 10, r.w - 36, 10};
    if (const Hero* visitor = castle->VisitingHero())
        TheTextComposer.Draw(VisitorStyle, *surface, visitorRect.Origin(), visitor->GetName(), visitorRect, AlignTop,
                             Point{});
    else
        TheTextComposer.Draw(UnoccupiedStyle, *surface, visitorRect.Origin(), UiTextString(UnoccupiedText), visitorRect,
                             AlignTop, Point{});
}

// ---- CastleSelectDialog.

CastleSelectDialog::CastleSelectDialog(ViewDispatcher* owner, const std::vector<Castle*>& castles, int32_t frameColour,
                                       const String& title, int32_t confirmCaption)
    : FramedDialog(owner, frameColour),
      m_castles(castles),
      m_title(title),
      m_confirmCaption(static_cast<int16_t>(confirmCaption))
{ }

void CastleSelectDialog::OnCreate()
{
    const Rect c = GetClientRect();
    const int32_t x = c.x, y = c.y, w = c.w, h = c.h;
    // At 26 pixels a row, the height of 130 shows five castles at once. The scroll bar beside it
    // gets no listener, because it works with the list through AttachScrollBar and not through
    // OnCommand.
    m_list = AddNewChild<CastleSelectList>(Owner(), this, Rect{x + 5, y + 20, w - 26, 130}, ListId, m_castles);
    m_scrollBar = AddNewChild<GameScrollBar>(Owner(), nullptr, Rect{x + w - 20, y + 20, 15, 130}, ScrollBarId, 0);
    // The list's first notice enables the confirm button: it exists before the list is reset.
    m_confirm = AddNewChild<TextButton>(Owner(), this, Rect{x + w / 2 - 65, y + h - 20, 60, 19}, m_confirmCaption,
                                        DialogOk, ViewVisible);
    AddNewChild<TextButton>(Owner(), this, Rect{x + w / 2 + 5, y + h - 20, 60, 19}, UiTextId::Cancel, DialogCancel,
                            ViewVisibleEnabled);
    m_list->AttachScrollBar(m_scrollBar);
    m_list->Reset();
}

// Searches by pointer, so if the same castle stood in the list twice the first position would be
// the answer.
int32_t CastleSelectDialog::ChosenIndex() const
{
    if (m_chosen == nullptr)
        return -1;
    const auto found = std::find(m_castles.begin(), m_castles.end(), m_chosen);
    return found != m_castles.end() ? static_cast<int32_t>(found - m_castles.begin()) : -1;
}

void CastleSelectDialog::DrawBody(const Rect& bodyRect)
{
    if (Surface* surface = BackBuffer()) {
        const Rect line{bodyRect.x, bodyRect.y, bodyRect.w, 15};
        TheTextComposer.Draw(TextStylePreset::Title, *surface, line.Origin(), m_title, line, AlignNone, Point{});
    }
}

void CastleSelectDialog::OnCommand(View* sender, int32_t code, int32_t value)
{
    // Once a result is set, later notices must not replace it or change the chosen castle.
    if (sender == nullptr || Result() != DialogRunning)
        return;
    if (sender->Id() == DialogCancel) {
        EndDialog(DialogCancel);
        return;
    }
    if (sender == m_list) {
        // The button may not exist yet when the list sends a notice, hence the null test. A value
        // of -1, no selection, disables it.
        if (code == NotifySelectionChanged && m_confirm != nullptr) {
            m_confirm->SetEnabled(value >= 0 && !m_list->IsOccupied(value));
            m_confirm->Invalidate();
        } else if (code == NotifyItemActivated && !m_list->IsOccupied(value)) {
            // Activating a row does not go through the confirm button, so the occupied test is
            // made here as well.
            m_chosen = m_list->CastleAt(value);
            EndDialog(DialogOk);
        }
        return;
    }
    // With nothing selected, Selection gives a row that IsOccupied reports as taken, and the
    // dialog stays open.
    if (sender == m_confirm && !m_list->IsOccupied(m_list->Selection())) {
        m_chosen = m_list->CastleAt(m_list->Selection());
        EndDialog(DialogOk);
    }
}
