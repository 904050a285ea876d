#pragma once
// SpellButton: a spell's icon in the spell frame, or the empty frame. It has no pressed or disabled look.
// The owner sets the spell and the enabled flag itself (the spell book enables it exactly while a spell
// is shown) and invalidates it; it only points at the spell object.

#include "game/media/UiSprite.h"
#include "vuvoz/ui/Button.h"

class Spell;

class SpellButton : public Button {
public:
    SpellButton(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, int32_t id);

    void SetSpell(const Spell* spell) { m_spell = spell; }
    const Spell* GetSpell() const { return m_spell; }
    void Draw() override;

private:
    const Spell* m_spell = nullptr;
};
