#pragma once
// SpellInfoDialog: a message titled with a spell's name whose text is the spell's description at the
// caster's level in its school (0 none to 3 expert), with the spell's icon in its frame underneath.

#include "game/media/UiTextIds.h"
#include "vuvoz/ui/MessageDialog.h"

class SpellInfoDialog : public MessageDialog {
public:
    static constexpr int32_t IconSpace = 46;

    SpellInfoDialog(ViewDispatcher* owner, int32_t spell, int32_t row, int32_t frameColour);

    Size GetContentSize() override;
    void DrawBody(const Rect& bodyRect) override;

private:
    int32_t m_spell;
};
