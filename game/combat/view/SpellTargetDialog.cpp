/*
 * Lets the player pick one of several stacks through a row of caption buttons. OnCreate makes a
 * button per candidate, and LayOutButtons shows those inside the scroll window and hides the rest.
 * The selection lives in the buttons themselves; OnCommand looks it up when Ok is pressed and
 * writes its index out before ending the dialog.
 */
#include "game/combat/view/SpellTargetDialog.h"

#include "game/combat/view/CaptionButton.h"
#include "game/media/UiTextIds.h"
#include "game/widgets/GameScrollBar.h"
#include "game/widgets/TextButton.h"

namespace { }  // namespace

SpellTargetDialog::SpellTargetDialog(ViewDispatcher* owner, const std::vector<BattleUnit*>& candidates,
                                     const std::vector<String>& captions, int32_t colour, int32_t* chosenIndex)
    : FramedDialog(owner, colour), m_candidates(candidates), m_captions(captions), m_chosenIndex(chosenIndex)
{
    // OnCreate reads a caption for each candidate, so the lists must be equally long; missing
    // captions become empty strings and surplus ones are dropped.
    m_captions.resize(m_candidates.size());
}

void SpellTargetDialog::OnCreate()
{
    const Rect c = GetClientRect();
    m_scrollBar = AddNewChild<GameScrollBar>(Owner(), this, Rect{c.x + c.w / 2 - 65, c.y + c.h - 46, 130, 15},
                                             ScrollBarId, ScrollBar::Horizontal);
    m_scrollBar->SetRange(static_cast<int32_t>(m_candidates.size()), 1);
    m_scrollBar->SetPos(0);
    // Position and visibility are left to LayOutButtons, which therefore has to run after this
    // loop.
    for (size_t i = 0; i < m_candidates.size(); ++i)
        m_buttons.push_back(AddNewChild<CaptionButton>(Owner(), this, Point{0, 0}, 0, m_candidates[i], m_captions[i]));
    m_ok = AddNewChild<TextButton>(Owner(), this, Rect{c.x + c.w / 2 - 40, c.y + c.h - 20, 40, 19}, UiTextId::Ok,
                                   DialogOk, ViewVisibleEnabled);
    m_cancel = AddNewChild<TextButton>(Owner(), this, Rect{c.x + c.w / 2, c.y + c.h - 20, 40, 19}, UiTextId::Cancel,
                                       DialogCancel, ViewVisibleEnabled);
    LayOutButtons();
}

void SpellTargetDialog::LayOutButtons()
{
    const Rect c = GetClientRect();
    const int32_t position = m_scrollBar != nullptr ? m_scrollBar->Position() : 0;
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        // The slot in the window: at scroll position 2, button 3 gets slot 1 and stands 35 pixels
        // left of the centre, while button 1 gets -1 and is hidden.
        const int32_t shown = static_cast<int32_t>(i) - position;
        const bool visible = shown >= 0 && shown < VisibleButtons;
        m_buttons[i]->SetVisible(visible);
        if (visible)
            m_buttons[i]->MoveTo(Point{c.x + c.w / 2 - 65 + 30 * shown, c.y + c.h - 81});
    }
    Invalidate();
}

void SpellTargetDialog::OnClick(Point point)
{
    (void)point;
    // Reached from CaptionButton::Select before the tapped button marks itself, so at most one
    // button stays selected.
    for (CaptionButton* button : m_buttons)
        button->ClearSelection();
}

// Does nothing, so a pen up does not end this dialog as it does CombatResultDialog.
void SpellTargetDialog::OnPenUp(Point point)
{
    (void)point;
}

void SpellTargetDialog::OnCommand(View* sender, int32_t code, int32_t value)
{
    (void)value;
    // Once a result is set, later commands must not change the answer or the chosen index.
    if (sender == nullptr || Result() != DialogRunning)
        return;
    if (sender == m_scrollBar) {
        if (code != NotifyClick)
            LayOutButtons();
        return;
    }
    if (code != NotifyClick)
        return;
    if (sender == m_cancel) {
        EndDialog(DialogCancel);
        return;
    }
    if (sender != m_ok)
        return;
    // With nothing selected the loop finds no button, and Ok leaves the dialog open.
    for (size_t i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i]->IsSelected()) {
            if (m_chosenIndex != nullptr)
                *m_chosenIndex = static_cast<int32_t>(i);
            EndDialog(DialogOk);
            return;
        }
}
