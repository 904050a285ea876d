/*
 * Builds a message from a spell's name and description and adds the spell's icon to it. The base
 * class draws its part first, then the frame and the icon go on top, placed from the bottom edge.
 */
#include "game/dialogs/info/SpellInfoDialog.h"

#include <algorithm>

#include "game/media/SpriteManager.h"
#include "game/media/TextStylePreset.h"
#include "game/media/UiText.h"
#include "game/widgets/SpellButton.h"

// Descriptions are stored four to a spell, so spell 5 at row 2 reads entry 22. Clamping the row
// keeps the lookup within the spell's own four.
SpellInfoDialog::SpellInfoDialog(ViewDispatcher* owner, int32_t spell, int32_t row, int32_t frameColour)
    : MessageDialog(owner, UiTextString(UiTextId::SpellNames + spell),
                    UiTextString(UiTextId::SpellDescriptions + 4 * spell + std::clamp(row, 0, 3)),
                    MessageDialogStyle{frameColour, &TextStylePreset::Title, &TextStylePreset::Body}),
      m_spell(spell)
{ }

Size SpellInfoDialog::GetContentSize()
{
    Size size = MessageDialog::GetContentSize();
    size.h += IconSpace;
    return size;
}

void SpellInfoDialog::DrawBody(const Rect& bodyRect)
{
    MessageDialog::DrawBody(bodyRect);
    Surface* surface = BackBuffer();
    if (surface == nullptr)
        return;
    const int32_t cx = bodyRect.x + bodyRect.w / 2, bottom = bodyRect.y + bodyRect.h;
    TheSpriteManager.Draw(UiSprite::SpellFrame, *surface, cx - 30, bottom - 62);
    TheSpriteManager.Draw(UiSprite::SpellIcon + static_cast<uint32_t>(m_spell), *surface, cx - 15, bottom - 55);
}
