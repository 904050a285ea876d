/*
 * Shares the creatures of two slots by a single number, m_left, the count that stays in the
 * source; the target's share is m_total - m_left, so the two always add up. The slider runs the
 * other way, from most kept to least, and each of its notices recomputes m_left. The slots
 * themselves are written only by Apply, on Ok.
 */
#include "game/dialogs/armies/SplitStackDialog.h"

#include <algorithm>

#include "game/media/DrawingRoutines.h"
#include "game/media/TextComposer.h"
#include "game/media/TextStylePreset.h"
#include "game/media/UiText.h"
#include "game/media/UiTextIds.h"
#include "game/model/armies/Army.h"
#include "game/widgets/GameScrollBar.h"
#include "game/widgets/TextButton.h"

namespace {

constexpr int32_t SplitText = 26;

// The count of the target when it holds the source's creature; an empty target adds nothing.
int32_t JoinedCount(const CreatureStack& source, const CreatureStack& target)
{
    // Apply overwrites the target whatever it held, so callers must pass an empty slot or one with
    // the same creature; a different creature counts as 0 here.
    return !target.IsEmpty() && target.type == source.type ? target.count : 0;
}

}  // namespace

SplitStackDialog::SplitStackDialog(ViewDispatcher* owner, int32_t frameColour, CreatureStack& source,
                                   CreatureStack& target, int32_t keepFlags)
    : FramedDialog(owner, frameColour),
      m_keepFlags(keepFlags),
      m_total(std::max(source.count, 0) + std::max(JoinedCount(source, target), 0)),
      m_left(std::max(source.count, 0)),
      m_source(source),
      m_target(target)
{ }

void SplitStackDialog::OnCreate()
{
    const Rect c = GetClientRect();
    const int32_t m = c.x + c.w / 2;
    m_slider = AddNewChild<GameScrollBar>(Owner(), this, Rect{m - 65, c.y + c.h - 46, 130, 15}, SliderId,
                                          ScrollBar::Horizontal);
    // Each keep flag takes one position off the range. With 10 in the source, 5 of the same
    // creature in the target and both flags set, the total is 15 and the range 14: value 0 keeps
    // 14, value 13 keeps 1, and the start is 15 - 10 - 1 = 4.
    m_slider->SetRange(m_total + 1 - KeepSourceBit() - KeepTargetBit(), 1);
    m_slider->SetPos(m_total - m_left - KeepTargetBit());
    // The count kept follows the slider as it stands: with the target's keep flag the slider cannot show
    // the whole stack kept, and an untouched Ok must not keep it either.
    m_left = std::clamp(m_total - m_slider->Position() - KeepTargetBit(), 0, m_total);
    AddNewChild<TextButton>(Owner(), this, Rect{m - 45, c.y + c.h - 20, 40, 19}, UiTextId::Ok, DialogOk,
                            ViewVisibleEnabled);
    AddNewChild<TextButton>(Owner(), this, Rect{m + 5, c.y + c.h - 20, 40, 19}, UiTextId::Cancel, DialogCancel,
                            ViewVisibleEnabled);
}

void SplitStackDialog::OnCommand(View* sender, int32_t code, int32_t value)
{
    // Notices that arrive once the dialog has its result are dropped, so a late Ok cannot apply
    // the split again.
    if (sender == nullptr || Result() != DialogRunning)
        return;
    if (sender == m_slider) {
        m_left = std::clamp(m_total - value - KeepTargetBit(), 0, m_total);
        Invalidate();
        return;
    }
    if (code != NotifyClick)
        return;
    if (sender->Id() == DialogOk) {
        Apply();
        EndDialog(DialogOk);
    } else if (sender->Id() == DialogCancel) {
        EndDialog(DialogCancel);
    }
    (void)value;
}

void SplitStackDialog::Apply()
{
    // Copied first, so that no write to the slots below can change it.
    const CreatureId creature = m_source.type;
    // Keeping everything also takes in what the target held: 10 and 5 with m_left at 15 leave 15
    // in the source and an empty target.
    if (m_left == m_total) {
        m_target = CreatureStack{};
        m_source.Set(creature, m_total);
    } else if (m_left == 0) {
        m_target.Set(creature, m_total);
        m_source = CreatureStack{};
    } else {
        m_target.Set(creature, m_total - m_left);
        m_source.Set(creature, m_left);
    }
}

void SplitStackDialog::DrawBody(const Rect& bodyRect)
{
    Surface* surface = BackBuffer();
    if (surface == nullptr)
        return;
    const int32_t x = bodyRect.x, y = bodyRect.y, w = bodyRect.w, c = x + w / 2;
    const String title = String::Format(u"%s %s", UiText(SplitText), UiText(CreatureGroupText(m_source.type)));
    TheTextComposer.Draw(TextStylePreset::Title, *surface, bodyRect.Origin(), title, Rect{x, y, w, 15}, AlignTop,
                         Point{});
    // The two counts flank the portrait: 42 + 46 + 42 = 130 pixels, the width of the slider.
    const Rect leftBox{c - 65, y + 20, 42, 46};
    TheTextComposer.Draw(TextStylePreset::Caption, *surface, leftBox.Origin(), FormatNumber(m_left, false), leftBox,
                         AlignBottom, Point{});
    DrawSpriteCentered(*surface, UiSprite::CreaturePortrait + static_cast<uint32_t>(m_source.type),
                       Rect{c - 23, y + 20, 46, 46}, 63, Point{});
    const Rect rightBox{c + 23, y + 20, 42, 46};
    TheTextComposer.Draw(TextStylePreset::Caption, *surface, rightBox.Origin(), FormatNumber(m_total - m_left, false),
                         rightBox, AlignBottom, Point{});
}
