/*
 * Keeps a selection flag for one battle stack's cell and redraws when it changes. A click goes
 * through Select, which lets the parent react before the flag is set.
 */
#include "game/combat/view/CaptionButton.h"

#include "game/combat/rules/BattleUnit.h"
#include "game/media/DrawingRoutines.h"

CaptionButton::CaptionButton(ViewDispatcher* owner, CommandListener* listener, Point point, int32_t id,
                             const BattleUnit* value, const String& caption)
    : Control(owner, listener, Rect{point.x, point.y, Side, Side}, ViewKindPlain, id, ViewVisibleEnabled),
      m_value(value),
      m_caption(caption)
{ }

void CaptionButton::Draw()
{
    if (Surface* surface = BackBuffer()) {
        // Without a stack, -1 stands in for the creature.
        const int32_t creature = m_value != nullptr ? m_value->creature : -1;
        DrawBattleArmySlot(*surface, AbsoluteRect(), creature, m_caption, 2, m_selected != 0 ? 1u : 0u, false, false);
    }
}

void CaptionButton::OnClick(Point point)
{
    Select(point);
}

void CaptionButton::Select(Point point)
{
    // The parent must go first: SpellTargetDialog::OnClick clears all its buttons, this one
    // included, and would wipe a flag set earlier.
    if (View* parent = Parent())
        parent->OnClick(point);
    m_selected = 1;
    Invalidate();
}

void CaptionButton::ClearSelection()
{
    m_selected = 0;
    Invalidate();
}
