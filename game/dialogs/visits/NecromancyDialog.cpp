/*
 * Reports the creatures raised after a battle in a sentence and an army cell. The sentence is
 * formatted once in the constructor because its wrapped height decides both the dialog's height
 * and, through CellRect, where DrawBody puts the cell. A click on Ok ends the dialog.
 */
#include "game/dialogs/visits/NecromancyDialog.h"

#include "game/dialogs/info/InfoDialog.h"
#include "game/media/DrawingRoutines.h"
#include "game/media/TextComposer.h"
#include "game/media/TextStylePreset.h"
#include "game/media/UiText.h"
#include "game/media/UiTextIds.h"
#include "game/model/armies/CreatureRecord.h"
#include "game/widgets/TextButton.h"

namespace {

constexpr int32_t ExactCounts = 2;

}  // namespace

// The count goes in before the creature's name, so a translated sentence must keep %d ahead of %s.
NecromancyDialog::NecromancyDialog(ViewDispatcher* owner, int32_t colour, CreatureId creature, int32_t count)
    : FramedDialog(owner, colour),
      m_creature(creature),
      m_count(count),
      m_sentence(String::Format(UiText(SentenceText), static_cast<int>(count), UiText(CreatureGroupText(creature))))
{ }

Size NecromancyDialog::GetContentSize()
{
    // Measured from the end of the sentence's height, the cell takes 25 + 42 = 67 of the 96. The
    // button's top lies 20 above the bottom, at 76, which leaves 9 between them.
    return Size{ContentWidth, WrappedHeight(m_sentence, ContentWidth, TextStylePreset::SmallBody) + 96};
}

void NecromancyDialog::OnCreate()
{
    const Rect c = GetClientRect();
    AddNewChild<TextButton>(Owner(), this, Rect{c.x + c.w / 2 - 20, c.y + c.h - 20, 40, 19}, UiTextId::Ok, DialogOk,
                            ViewVisibleEnabled);
}

Rect NecromancyDialog::CellRect(const Rect& bodyRect) const
{
    const int32_t t = WrappedHeight(m_sentence, bodyRect.w, TextStylePreset::SmallBody);
    // Half the cell's width is subtracted from the middle: a body 150 wide puts the cell from x +
    // 57 to x + 93.
    return Rect{bodyRect.x + bodyRect.w / 2 - 18, bodyRect.y + t + 25, 36, 42};
}

void NecromancyDialog::DrawBody(const Rect& bodyRect)
{
    Surface* surface = BackBuffer();
    if (surface == nullptr)
        return;
    const int32_t x = bodyRect.x, y = bodyRect.y, w = bodyRect.w;
    const Rect titleLine{x, y, w, 15};
    TheTextComposer.Draw(TextStylePreset::Title, *surface, titleLine.Origin(), UiTextString(NecromancyTitle), titleLine,
                         AlignNone, Point{});
    TheTextComposer.DrawWrapped(TextStylePreset::SmallBody, *surface, m_sentence, Rect{x, y + 10, w, bodyRect.h});
    DrawArmyCell(*surface, CellRect(bodyRect), m_creature, m_count, ExactCounts);
}

void NecromancyDialog::OnCommand(View* sender, int32_t code, int32_t)
{
    if (sender != nullptr && sender->Id() == DialogOk && code == NotifyClick)
        EndDialog(DialogOk);
}
