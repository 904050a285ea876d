/*
 * Places the newcomers in a temporary army owned by the dialog and pairs its strip with the strip
 * of the hero's real army. Changes to the hero's side are lasting as soon as they are made, while
 * the temporary army ends with the dialog. Code that wants the leftovers must read Group before
 * then.
 */
#include "game/dialogs/armies/MakeRoomDialog.h"

#include "game/media/TextComposer.h"
#include "game/media/TextStylePreset.h"
#include "game/media/UiText.h"
#include "game/media/UiTextIds.h"
#include "game/model/heroes/Hero.h"
#include "game/widgets/ArmyStrip.h"
#include "game/widgets/TextButton.h"
#include "game/widgets/ToggleButton.h"

namespace {

constexpr int32_t MakeRoomText = 156;

}  // namespace

// An empty group has no creature to name, so the message stays empty and the text lookup by type
// is skipped.
MakeRoomDialog::MakeRoomDialog(ViewDispatcher* owner, Hero& hero, const CreatureStack& group)
    : FramedDialog(owner, hero.OwnerColour()),
      m_hero(hero),
      m_message(group.IsEmpty() ? String()
                                : String::Format(UiText(MakeRoomText), UiText(CreatureGroupText(group.type))))
{
    // The newcomers start as a single stack in the first slot; the caller's stack is const and
    // stays as it was.
    m_group[0] = group;
}

void MakeRoomDialog::OnCreate()
{
    const Rect c = GetClientRect();
    const int32_t x = c.x, y = c.y, w = c.w, h = c.h;
    // Made before the strips, which both take its pointer. Its 71 pixels cover two 35-pixel rows
    // and the one-pixel gap.
    m_toggle = AddNewChild<ToggleButton>(Owner(), this, Rect{x + 257, y + 20, 20, 71}, UiSprite::SplitToggle,
                                         SplitToggleId, ViewVisibleEnabled, false);
    m_groupStrip = AddNewChild<ArmyStrip>(Owner(), this, Point{x + 5, y + 20}, m_toggle, CellSize, GroupStripId);
    // True lets this strip be emptied; the hero's strip gets false.
    m_groupStrip->SetArmy(&m_group, nullptr, true);
    m_heroStrip = AddNewChild<ArmyStrip>(Owner(), this, Point{x + 5, y + 56}, m_toggle, CellSize, HeroStripId);
    m_heroStrip->SetArmy(&m_hero.GetArmy(), &m_hero, false);
    m_groupStrip->AddPartner(m_heroStrip);
    m_heroStrip->AddPartner(m_groupStrip);
    AddNewChild<TextButton>(Owner(), this, Rect{x + w / 2 - 20, y + h - 20, 40, 19}, UiTextId::Ok, DialogOk,
                            ViewVisibleEnabled);
}

void MakeRoomDialog::DrawBody(const Rect& bodyRect)
{
    if (Surface* surface = BackBuffer()) {
        const Rect line{bodyRect.x, bodyRect.y, bodyRect.w, 15};
        TheTextComposer.Draw(TextStylePreset::Caption, *surface, line.Origin(), m_message, line, AlignTop, Point{});
    }
}

void MakeRoomDialog::OnCommand(View* sender, int32_t code, int32_t)
{
    if (sender != nullptr && sender->Id() == DialogOk && code == NotifyClick)
        EndDialog(DialogOk);
}
