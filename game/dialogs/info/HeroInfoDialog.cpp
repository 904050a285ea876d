/*
 * Draws a hero's picture, stats and mana for the battle screen and offers three buttons whose ids
 * are the dialog's results. OnCreate puts the buttons in the bottom 20 pixels of the client rect,
 * DrawBody fills the space above from a small table of cells, and OnCommand ends the dialog with
 * the clicked button's id. Nothing here surrenders or retreats by itself; the choice is only
 * handed back as that id. The hero is held by reference and read again at each draw, so it must
 * outlive the dialog.
 */
#include "game/dialogs/info/HeroInfoDialog.h"

#include "game/media/DrawingRoutines.h"
#include "game/media/SpriteManager.h"
#include "game/media/TextComposer.h"
#include "game/media/UiText.h"
#include "game/media/UiTextIds.h"
#include "game/model/heroes/Hero.h"
#include "game/widgets/HeroHeading.h"
#include "game/widgets/TextButton.h"

namespace {

constexpr int32_t CloseCaption = 9;
constexpr TextStyle LabelStyle{0, 0xFE10, 0, TextDecoration::DropShadow};
constexpr TextStyle LuckLabelStyle{0, 0xC7F0, 0, TextDecoration::DropShadow};
constexpr TextStyle ManaStyle{0, 0xFC10, 0, TextDecoration::DropShadow};
constexpr TextStyle ValueStyle{0, 0xFFE0, 0, TextDecoration::DropShadow};

// One label and value pair: the text id of the label, the index passed to Hero::GetStat, and the
// flag FormatNumber gets with the value, set for morale and luck only.
struct StatCell {
    int32_t label;
    int32_t stat;
    bool plus;
};
// Rows at y' + 0, 10 and 25: attack and defence, spell power and knowledge, morale and luck.
constexpr StatCell StatCells[3][2] = {
    {{355, 0, false}, {356, 1, false}}, {{357, 2, false}, {358, 3, false}}, {{364, 35, true}, {365, 36, true}}};
constexpr int32_t RowOffsets[3] = {0, 10, 25};

}  // namespace

HeroInfoDialog::HeroInfoDialog(ViewDispatcher* owner, const Hero& hero, uint32_t buttonFlags)
    : FramedDialog(owner, hero.OwnerColour()), m_hero(hero), m_buttonFlags(buttonFlags)
{ }

void HeroInfoDialog::OnCreate()
{
    const Rect c = GetClientRect();
    const int32_t x = c.x, w = c.w, y = c.y + c.h - 20;
    // The buttons are 52 wide and start 57 apart, so the row runs from 83 left of the centre to 83
    // right of it with gaps of 5. A button whose flag is not set is still shown, but not enabled.
    AddNewChild<TextButton>(Owner(), this, Rect{x + w / 2 - 83, y, 52, 19}, UiTextId::Surrender, SurrenderId,
                            (m_buttonFlags & SurrenderEnabled) != 0 ? ViewVisibleEnabled : ViewVisible);
    AddNewChild<TextButton>(Owner(), this, Rect{x + w / 2 - 26, y, 52, 19}, UiTextId::Retreat, RetreatId,
                            (m_buttonFlags & RetreatEnabled) != 0 ? ViewVisibleEnabled : ViewVisible);
    AddNewChild<TextButton>(Owner(), this, Rect{x + w / 2 + 31, y, 52, 19}, CloseCaption, CloseId, ViewVisibleEnabled);
}

void HeroInfoDialog::DrawBody(const Rect& bodyRect)
{
    Surface* surface = BackBuffer();
    if (surface == nullptr)
        return;
    const String heading = HeroHeading(m_hero);
    TheTextComposer.DrawDefault(*surface, bodyRect.Origin(), heading, bodyRect, AlignTop, Point{});
    Rect inner = bodyRect;
    inner.y += 15;
    inner.Deflate(5);
    const int32_t px = inner.x, py = inner.y, pw = inner.w;
    DrawBevel(*surface, Rect{px, py, 50, 50}, 1);
    TheSpriteManager.Draw(m_hero.Template().pictureSpriteId, *surface, px + 1, py + 1);
    // Each column is b / 2 wide: a right-aligned label of l pixels, then 15 for the value. With pw
    // at 170, b is 115 and l is 42, so the second column starts 57 after the first.
    const int32_t c = px + 57, b = pw - 55, l = b / 2 - 15, e = c + b / 2;
    for (int row = 0; row < 3; ++row) {
        const int32_t rowY = py + RowOffsets[row];
        for (int column = 0; column < 2; ++column) {
            const StatCell& cell = StatCells[row][column];
            const int32_t left = column == 0 ? c : e;
            String label = UiTextString(cell.label);
            label.Append(u" :");
            const Rect labelRect{left, rowY, l, 10};
            TheTextComposer.Draw(row == 2 ? LuckLabelStyle : LabelStyle, *surface, labelRect.Origin(), label, labelRect,
                                 AlignRight | AlignTop, Point{});
            const Rect valueRect{left + b / 2 - 15, rowY, 15, 10};
            TheTextComposer.Draw(ValueStyle, *surface, valueRect.Origin(),
                                 FormatNumber(m_hero.GetStat(cell.stat), cell.plus), valueRect, AlignLeft | AlignTop,
                                 Point{});
        }
    }
    String mana = UiTextString(UiTextId::Mana);
    mana.AppendFormat(u" : %d / %d", m_hero.SpellPoints(), m_hero.MaxSpellPoints());
    const Rect manaRect{c, py + 40, b, 10};
    TheTextComposer.Draw(ManaStyle, *surface, manaRect.Origin(), mana, manaRect, AlignTop, Point{});
}

void HeroInfoDialog::OnCommand(View* sender, int32_t code, int32_t)
{
    if (sender != nullptr && code == NotifyClick)
        EndDialog(sender->Id());
}
