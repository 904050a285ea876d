/*
 * Draws either the empty-slot sprite or the frame with the spell's icon over it, centred in the
 * button's rect. The button starts visible but not enabled, and a spell set on it must outlive its
 * use here.
 */
#include "game/widgets/SpellButton.h"

#include "game/media/DrawingRoutines.h"
#include "game/model/spells/Spell.h"

SpellButton::SpellButton(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, int32_t id)
    : Button(owner, listener, rect, id, ViewVisible)
{ }

void SpellButton::Draw()
{
    Surface* surface = BackBuffer();
    if (surface == nullptr)
        return;
    const Rect rect = AbsoluteRect();
    if (m_spell == nullptr) {
        DrawSpriteCentered(*surface, UiSprite::NoSpell, rect, 63, Point{});
        return;
    }
    DrawSpriteCentered(*surface, UiSprite::SpellFrame, rect, 63, Point{});
    DrawSpriteCentered(*surface, UiSprite::SpellIcon + m_spell->Id(), rect, 63, Point{});
}
