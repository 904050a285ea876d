/*
 * Lays out one button per spell slot and fills the slots from the castle's guild buildings, one
 * building for each level. The buttons sit in one flat array, level after level, so a slot's array
 * index is also its command id less FirstButtonId; the constructor and OnCommand both rest on
 * that. SetCastle has to run again when the buildings change, since a button keeps the spell it
 * was last given. A tap reads the spell back from the button, not from the castle.
 */
#include "game/screens/castle/MageGuildPage.h"

#include "game/media/UiText.h"
#include "game/model/castles/BuildingKinds.h"
#include "game/model/castles/Castle.h"
#include "game/model/spells/Spell.h"
#include "game/widgets/SpellButton.h"
#include "vuvoz/ui/MessageDialog.h"

namespace {

constexpr Size ButtonSize{61, 36};
constexpr int32_t ButtonPitch = 64;

// The first button index of a level's row.
int32_t RowStart(int32_t level)
{
    // Adds up the rows before this one: level 1 starts at 0, level 3 at 5 + 4 = 9, and level 5 at
    // 14, the last slot.
    int32_t start = 0;
    for (int32_t l = 1; l < level; ++l)
        start += MageGuildPage::RowSize(l);
    return start;
}

}  // namespace

MageGuildPage::MageGuildPage(ViewDispatcher* owner) : CastlePage(owner)
{
    for (int32_t level = 1; level <= LevelCount; ++level) {
        const int32_t row = level - 1;
        const int32_t count = RowSize(level);
        // Centres the row on x = 160. The 3 is the gap that would follow the last button (64 -
        // 61): five buttons run from 2 to 319, a single one starts at 130.
        const int32_t x0 = 160 - (ButtonPitch * count - 3) / 2;
        for (int32_t i = 0; i < count; ++i) {
            const int32_t index = RowStart(level) + i;
            m_buttons[static_cast<size_t>(index)] = AddNewChild<SpellButton>(
                owner, this, Rect{x0 + ButtonPitch * i, 145 - 36 * row, ButtonSize.w, ButtonSize.h},
                FirstButtonId + index);
        }
    }
}

SpellButton* MageGuildPage::ButtonAt(int32_t level, int32_t index) const
{
    if (level < 1 || level > LevelCount || index < 0 || index >= RowSize(level))
        return nullptr;
    return m_buttons[static_cast<size_t>(RowStart(level) + index)];
}

void MageGuildPage::SetCastle(Castle* castle)
{
    m_castle = castle;
    for (int32_t level = 1; level <= LevelCount; ++level) {
        const Building* building =
            castle != nullptr ? castle->Buildings().FindById(FirstMageGuildId + level - 1) : nullptr;
        // With no castle, no building or an unbuilt one, guild stays null and the loop below
        // empties and disables the whole row.
        const auto* guild = building != nullptr && building->IsBuilt() ? QueryAs<MageGuildBuilding>(building) : nullptr;
        for (int32_t i = 0; i < RowSize(level); ++i) {
            // A saved guild may offer more spells than its row holds: the row shows what fits.
            const Spell* spell = nullptr;
            if (guild != nullptr && static_cast<size_t>(i) < guild->OfferedSpells().size())
                spell = SpellObjects().At(guild->OfferedSpells()[static_cast<size_t>(i)]);
            SpellButton* button = ButtonAt(level, i);
            button->SetSpell(spell);
            button->SetEnabled(spell != nullptr);
            button->Invalidate();
        }
    }
    Invalidate();
}

void MageGuildPage::OnCommand(View* sender, int32_t code, int32_t value)
{
    (void)code;
    (void)value;
    // Keeps the array index taken from the id within 0 to 14.
    if (sender == nullptr || sender->Id() < FirstButtonId || sender->Id() >= FirstButtonId + ButtonCount ||
        Owner() == nullptr)
        return;
    const Spell* spell = m_buttons[static_cast<size_t>(sender->Id() - FirstButtonId)]->GetSpell();
    if (spell == nullptr)
        return;
    const int32_t id = static_cast<int32_t>(spell->Id());
    SpriteMessageDialog dialog(Owner(), UiTextString(SpellNameText(id)), UiTextString(SpellDescriptionText(id, 0)),
                               UiSprite::SpellIcon + static_cast<uint32_t>(id),
                               m_castle != nullptr ? m_castle->Owner() : -1);
    dialog.DoModal();
}
