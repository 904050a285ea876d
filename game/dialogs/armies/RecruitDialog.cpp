/*
 * Sells creatures from an offered stack into a target army. OnCreate works out how many the buyer
 * can take, the slider and the Max button feed SetCount, and Buy moves the creatures and charges
 * the player. DrawBody shows the price of one and of the current count from the same m_cost that
 * Buy charges. Stack and army are references changed in place, only in Buy, so Cancel leaves both
 * untouched.
 */
#include "game/dialogs/armies/RecruitDialog.h"

#include <algorithm>

#include "game/dialogs/info/CreatureInfoDialog.h"
#include "game/media/DrawingRoutines.h"
#include "game/media/TextComposer.h"
#include "game/media/TextStylePreset.h"
#include "game/media/UiText.h"
#include "game/media/UiTextIds.h"
#include "game/model/armies/CreatureTable.h"
#include "game/model/heroes/Player.h"
#include "game/model/program/GameServices.h"
#include "game/model/world/World.h"
#include "game/widgets/GameScrollBar.h"
#include "game/widgets/GlyphButton.h"
#include "game/widgets/IconButton.h"
#include "game/widgets/TextButton.h"
#include "vuvoz/ui/MessageDialog.h"

namespace {

constexpr uint32_t MaxGlyph = 73;
constexpr int32_t CostText = 50;
constexpr int32_t RecruitText = 51;
constexpr int32_t TotalText = 52;
constexpr int32_t NoRoomText = 163;

// Guards the lookups by creature type: a negative type, or one equal to CreatureCount, is refused.
bool IsCreature(CreatureId type)
{
    return type >= 0 && type < CreatureCount;
}

String Labelled(int32_t textId)
{
    String label = UiTextString(textId);
    label.Append(u":");
    return label;
}

// The four lines of a box: a label, a number, a label, a resource list; each centred at the box's top.
void DrawBox(Surface& surface, Rect box, int32_t firstLabel, int32_t number, int32_t secondLabel,
             const int32_t (&amounts)[7])
{
    // The box is passed by value, so shrinking it does not alter the caller's rectangle.
    box.Deflate(3);
    TheTextComposer.DrawCentredRow(TextStylePreset::SmallBody, surface, Labelled(firstLabel), box, 11);
    TheTextComposer.DrawCentredRow(TextStylePreset::Caption, surface, FormatNumber(number, false), box, 14);
    TheTextComposer.DrawCentredRow(TextStylePreset::SmallBody, surface, Labelled(secondLabel), box, 11);
    TheTextComposer.DrawCentredRow(TextStylePreset::Caption, surface, FormatResourceList(amounts), box, 0);
}

}  // namespace

// The frame colour also identifies the buyer, so a negative colour gives a dialog that can be
// looked at but not bought from.
RecruitDialog::RecruitDialog(ViewDispatcher* owner, CreatureStack& stack, Army& target, int32_t frameColour)
    : FramedDialog(owner, frameColour), m_buyer(frameColour), m_stack(stack), m_target(target)
{ }

// Looked up anew on each call; null when there is no world or the colour is negative, and callers
// must test for it.
Player* RecruitDialog::Buyer() const
{
    World* world = Services().world;
    return world != nullptr && m_buyer >= 0 ? world->FindPlayer(m_buyer) : nullptr;
}

void RecruitDialog::OnCreate()
{
    m_available = std::max(m_stack.count, 0);
    m_cost = IsCreature(m_stack.type) ? CreatureOf(m_stack.type).cost : ResourceSet{};
    const Player* buyer = Buyer();
    // The smaller of stock and purse sets the limit: with 12 on offer and resources for 8, m_max
    // is 8. Without a buyer or a valid creature it is 0.
    m_max = buyer != nullptr && IsCreature(m_stack.type)
        ? std::min(m_available, buyer->Resources().AffordableCount(m_cost))
        : 0;
    // SetCount clamps between 0 and m_max, and std::clamp needs an upper bound that is not below
    // the lower one.
    m_max = std::max(m_max, 0);
    const Rect c = GetClientRect();
    const int32_t m = c.x + c.w / 2, bottom = c.y + c.h;
    // A negative type would put the sprite number before the first portrait, so it is raised to 0.
    m_creatureButton =
        AddNewChild<IconButton>(Owner(), this, Rect{m - 22, 34, 44, 56},
                                UiSprite::CreaturePortrait + static_cast<uint32_t>(std::max(m_stack.type, 0)),
                                CreatureButtonId, ViewVisibleEnabled);
    m_slider =
        AddNewChild<GameScrollBar>(Owner(), this, Rect{m - 80, bottom - 46, 160, 15}, SliderId, ScrollBar::Horizontal);
    // Zero is a position too, so a limit of 8 needs nine positions, 0 to 8.
    m_slider->SetRange(m_max + 1, 1);
    m_maxButton = AddNewChild<GlyphButton>(Owner(), this, Rect{m - 65, bottom - 20, 40, 19}, MaxGlyph, MaxId,
                                           m_max != 0 ? ViewVisibleEnabled : ViewVisible);
    // Starts disabled; SetCount enables it once the count is above zero.
    m_ok =
        AddNewChild<TextButton>(Owner(), this, Rect{m - 20, bottom - 20, 40, 19}, UiTextId::Ok, DialogOk, ViewVisible);
    AddNewChild<TextButton>(Owner(), this, Rect{m + 25, bottom - 20, 40, 19}, UiTextId::Cancel, DialogCancel,
                            ViewVisibleEnabled);
}

// The one place that ties count, Ok button and repaint together, so new ways of changing the count
// should go through it. It uses m_ok, so OnCreate must have made the button first.
void RecruitDialog::SetCount(int32_t count)
{
    m_count = std::clamp(count, 0, m_max);
    m_ok->SetEnabled(m_count != 0);
    m_ok->Invalidate();
    Invalidate();
}

void RecruitDialog::OnCommand(View* sender, int32_t code, int32_t value)
{
    if (sender == nullptr || Result() != DialogRunning)
        return;
    // Handled before the click test, because slider notices carry a position and need not be
    // clicks.
    if (sender == m_slider) {
        SetCount(value);
        return;
    }
    if (code != NotifyClick)
        return;
    switch (sender->Id()) {
    case DialogOk:
        Buy();
        break;
    case DialogCancel:
        EndDialog(DialogCancel);
        break;
    case MaxId:
        // The slider is moved first and the count then set directly, so the result does not depend
        // on SetPos sending a notice.
        m_slider->SetPos(m_max);
        SetCount(m_max);
        break;
    case CreatureButtonId: {
        // A local copy goes to the info dialog, which therefore cannot alter the stack on sale;
        // dismissal is switched off as well.
        CreatureStack shown{m_stack.type, m_available};
        CreatureInfoDialog info(Owner(), m_buyer, shown, CreatureStats{}, false, 0);
        info.DoModal();
        break;
    }
    default:
        break;
    }
}

// All checks come before the first change, so a refused purchase leaves army, stack and resources
// as they were.
void RecruitDialog::Buy()
{
    Player* buyer = Buyer();
    if (m_count <= 0 || buyer == nullptr || !IsCreature(m_stack.type))
        return;
    if (!m_target.CanAccept(m_stack.type)) {
        MessageDialog message(Owner(), String(), UiTextString(NoRoomText),
                              MessageDialogStyle{m_buyer, &TextStylePreset::Title, &TextStylePreset::Body});
        message.DoModal();
        // The dialog stays open after the message, and the player can still cancel.
        return;
    }
    m_target.AddCreatures(m_stack.type, m_count);
    m_stack.count -= m_count;
    // The price is added as a negative amount: 5 creatures at 200 give -1000. The product is
    // formed in 64 bits and clamped before narrowing, and the upper bound of 0 keeps a purchase
    // from adding resources.
    for (int kind = 0; kind < ResourceKindCount; ++kind)
        buyer->AddResource(kind,
                           static_cast<int32_t>(std::clamp<int64_t>(-int64_t{m_count} * m_cost[kind], INT32_MIN, 0)));
    EndDialog(DialogOk);
}

void RecruitDialog::DrawBody(const Rect& bodyRect)
{
    Surface* surface = BackBuffer();
    // The title looks up its text by creature type, so nothing is drawn for an invalid one.
    if (surface == nullptr || !IsCreature(m_stack.type))
        return;
    Rect r = bodyRect;
    const String title = String::Format(u"%s %s", UiText(RecruitText), UiText(CreatureGroupText(m_stack.type)));
    TheTextComposer.Draw(TextStylePreset::Title, *surface, r.Origin(), title, r, AlignTop, Point{});
    r.y += 20;
    r.h -= 20;
    const int32_t b = r.x + r.w / 2;
    int32_t one[7];
    int32_t total[7];
    // DrawBox takes arrays of exactly seven amounts, so the prices are copied out here; 3
    // creatures at 250 show a total of 750.
    for (int kind = 0; kind < 7; ++kind) {
        one[kind] = m_cost[kind];
        total[kind] = static_cast<int32_t>(std::clamp<int64_t>(int64_t{m_count} * m_cost[kind], INT32_MIN, INT32_MAX));
    }
    // The boxes end 22 pixels left of the middle and start 22 right of it, leaving a gap of 44,
    // the width of the creature button.
    DrawBox(*surface, Rect{b - 100, r.y, 78, 56}, UiTextId::Available, m_available, CostText, one);
    DrawBox(*surface, Rect{b + 22, r.y, 78, 56}, RecruitText, m_count, TotalText, total);
}
