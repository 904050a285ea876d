/*
 * Lets the player pick one of a hero's spells and reports the choice, without casting or spending
 * anything itself. The context both filters the spells by kind and settles whether the panel has
 * its sixth tab. The selection lives in the panel: the up and down keys are passed to it, its
 * notices come back through OnCommand, and there the Cast button is matched to the hero's spell
 * points.
 */
#include "game/dialogs/armies/SpellBookDialog.h"

#include "game/dialogs/armies/SpellBookPanel.h"
#include "game/media/TextComposer.h"
#include "game/media/UiText.h"
#include "game/media/UiTextIds.h"
#include "game/model/heroes/Hero.h"
#include "game/model/spells/Spell.h"
#include "game/widgets/HeroHeading.h"
#include "game/widgets/TextButton.h"

namespace {

constexpr int32_t CastCaption = 11;
constexpr int32_t KeyUp = 1;
constexpr int32_t KeyDown = 2;

}  // namespace

SpellBookDialog::SpellBookDialog(ViewDispatcher* owner, Hero& hero, int32_t context)
    : FramedDialog(owner, hero.OwnerColour()), m_hero(hero), m_context(context)
{ }

void SpellBookDialog::OnCreate()
{
    const Rect client = GetClientRect();
    const int32_t x = client.x, y = client.y, w = client.w, h = client.h;
    m_panel = AddNewChild<SpellBookPanel>(Owner(), this, Rect{x + 5, y + 30, w - 10, h - 59}, PanelId, &m_hero,
                                          (m_context & FromAdventureMap) == 0);
    // The context values double as the panel's kind mask, 1 for adventure spells and 2 for combat
    // spells; the mask has to be in place before RebuildList fills the list.
    m_panel->SetKindMask(m_context);
    // The list's first notice reaches the Cast button: both buttons exist before the list is built.
    m_cast = AddNewChild<TextButton>(Owner(), this, Rect{x + w / 2 - 62, y + h - 20, 60, 19}, CastCaption, CastId,
                                     ViewVisible);
    AddNewChild<TextButton>(Owner(), this, Rect{x + w / 2 + 3, y + h - 20, 60, 19}, UiTextId::Cancel, CancelId,
                            ViewVisibleEnabled);
    m_panel->RebuildList();
}

int32_t SpellBookDialog::SelectedSpell() const
{
    return m_panel != nullptr ? m_panel->SelectedSpell() : -1;
}

bool SpellBookDialog::CanCastSelected() const
{
    const int32_t spell = SelectedSpell();
    // A negative id means no selection and must stop here, before a cost is asked for; points
    // equal to the cost are enough.
    return spell >= 0 && m_hero.SpellPoints() >= GetSpellManaCost(spell, &m_hero);
}

void SpellBookDialog::DrawBody(const Rect& bodyRect)
{
    Surface* surface = BackBuffer();
    if (surface == nullptr)
        return;
    const String heading = HeroHeading(m_hero);
    TheTextComposer.DrawDefault(*surface, bodyRect.Origin(), heading, bodyRect, AlignTop, Point{});
    const Rect manaLine{bodyRect.x, bodyRect.y + 13, bodyRect.w, bodyRect.h - 13};
    const String mana =
        String::Format(u"#FC83%s: #FFB5%d / %d", UiText(UiTextId::Mana), m_hero.SpellPoints(), m_hero.MaxSpellPoints());
    TheTextComposer.DrawDefault(*surface, manaLine.Origin(), mana, manaLine, AlignTop, Point{});
}

bool SpellBookDialog::OnKeyDown(int32_t key)
{
    if (m_panel == nullptr)
        return false;
    if (key == KeyUp) {
        m_panel->SelectPrev();
        return true;
    }
    if (key == KeyDown) {
        m_panel->SelectNext();
        return true;
    }
    return false;
}

void SpellBookDialog::OnCommand(View* sender, int32_t code, int32_t value)
{
    // The sender is the panel's list, not the panel: it passes because the list is built with the
    // panel's own id.
    if (sender != nullptr && sender->Id() == PanelId) {
        const bool castable = CanCastSelected();
        if (m_cast != nullptr) {
            m_cast->SetEnabled(castable);
            m_cast->Invalidate();
        }
        // A second tap on a row ends the dialog with the Cast button's result, but does nothing
        // more for a spell the hero cannot afford.
        if (code == NotifyItemActivated && castable)
            EndDialog(CastId);
        return;
    }
    DialogCommand::OnCommand(*this, sender, code, value);
}
