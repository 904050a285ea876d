/*
 * Turns a finished battle into texts and loss lists once, in the constructor, and afterwards only
 * measures and draws them. GetContentSize and DrawBody share one vertical layout, so a changed
 * step in one needs the same change in the other. A pen up or the Ok button ends the dialog with
 * the same answer.
 */
#include "game/combat/view/CombatResultDialog.h"

#include <algorithm>

#include "game/combat/rules/Battle.h"
#include "game/combat/rules/BattleParticipants.h"
#include "game/combat/rules/CombatSides.h"
#include "game/media/DrawingRoutines.h"
#include "game/media/TextComposer.h"
#include "game/media/TextStylePreset.h"
#include "game/media/UiText.h"
#include "game/media/UiTextIds.h"
#include "game/model/heroes/Hero.h"
#include "game/widgets/TextButton.h"

namespace {

constexpr int32_t NoneText = 25;
constexpr int32_t CasualtiesText = 238;
constexpr int32_t AttackerText = 239;
constexpr int32_t DefenderText = 240;
constexpr int32_t VictoryTitles[] = {266, 267, 268};  // by ending: fought out, fled, surrendered
constexpr int32_t ValorExperienceText = 269;
constexpr int32_t HeroDefeatTexts[] = {270, 272, 273};
constexpr int32_t ForcesDefeatText = 271;

// With two human players the attacker is told the result, with two computer sides the defender.
const CombatParticipant* HumanSide(const Battle& battle)
{
    return IsComputerSide(battle.Attacker()) ? battle.Defender() : battle.Attacker();
}

// Gives null for a side that is not a HeroParticipant; the constructor then picks the texts that
// need no hero's name.
const Hero* HeroOf(const CombatParticipant* side)
{
    return QueryAs<HeroParticipant>(side) != nullptr ? side->GetHero() : nullptr;
}

String NameOf(const Hero* hero)
{
    return hero != nullptr ? hero->GetName() : String();
}

// Stacks without losses are skipped, so a side that lost nothing keeps an empty list and gets the
// "none" text.
void AddLosses(CasualtyList& list, const BattleArmy& army)
{
    for (const auto& stack : army.Stacks())
        if (stack->Losses() > 0)
            list.Add(stack->creature, stack->Losses());
}

}  // namespace

void CasualtyList::Add(int32_t creature, int32_t count)
{
    // Stacks of one kind are merged: losses of 5 and 3 from two stacks of the same creature make
    // one entry of 8.
    for (Entry& entry : m_entries)
        if (entry.creature == creature) {
            entry.count += count;
            return;
        }
    m_entries.push_back(Entry{creature, count});
}

int32_t BattleSideColour(const Battle& battle)
{
    const CombatParticipant* side = HumanSide(battle);
    return side != nullptr ? side->OwnerPlayerId() : -1;
}

CombatResultDialog::CombatResultDialog(ViewDispatcher* owner, const Battle& battle, const BattleResult& result)
    : FramedDialog(owner, BattleSideColour(battle)), m_result(result)
{
    const bool attackerIsComputer = IsComputerSide(battle.Attacker());
    // Won from the human side's view. An outcome that is neither AttackerWon nor DefenderWon
    // counts as a defeat.
    const bool won =
        (result.outcome == AttackerWon && !attackerIsComputer) || (result.outcome == DefenderWon && attackerIsComputer);
    const Hero* hero = HeroOf(HumanSide(battle));
    // Both text tables have three entries, so a larger ending value is held to the last one.
    const size_t ending = std::min<size_t>(static_cast<size_t>(result.ending), 2);
    // The title is set only on a victory, and a victory without a hero leaves the message empty;
    // measuring and drawing both allow for either being empty.
    if (won) {
        m_title = UiTextString(VictoryTitles[ending]);
        if (hero != nullptr)
            m_message = String::Format(UiText(ValorExperienceText), NameOf(hero).Chars(), result.experience);
    } else if (hero == nullptr) {
        m_message = UiTextString(ForcesDefeatText);
    } else {
        m_message = String::Format(UiText(HeroDefeatTexts[ending]), NameOf(hero).Chars());
    }
    AddLosses(m_attackerCasualties, battle.AttackerArmy());
    AddLosses(m_defenderCasualties, battle.DefenderArmy());
}

Size CombatResultDialog::GetContentSize()
{
    // The longer casualty row sets the width: six kinds need 180 pixels, while five or fewer fit
    // the minimum of 150.
    int32_t width =
        CellWidth * static_cast<int32_t>(std::max(m_attackerCasualties.Size(), m_defenderCasualties.Size()));
    width = std::max(width, 150);
    if (!m_title.IsEmpty())
        width = std::max(width, TheTextComposer.Measure(m_title, TextStylePreset::Title).w);
    // The 145 covers DrawBody's fixed steps, 18 + 14 + 35 + 14 + 35 = 116, and leaves 29 for the
    // Ok button at the bottom. The title's 15 is added only when there is one.
    const int32_t height = (m_title.IsEmpty() ? 0 : 15) +
        TheTextComposer.MeasureWrapped(m_message, width, TextStylePreset::SmallBody).h + 145;
    return Size{width, height};
}

void CombatResultDialog::OnCreate()
{
    const Rect c = GetClientRect();
    AddNewChild<TextButton>(Owner(), this, Rect{c.x + c.w / 2 - 20, c.y + c.h - 20, 40, 19}, UiTextId::Ok, DialogOk,
                            ViewVisibleEnabled);
}

// Draws one side's losses and returns the height to move down by.
int32_t CombatResultDialog::DrawCasualties(const CasualtyList& list, const Rect& line)
{
    Surface* surface = BackBuffer();
    if (list.Size() == 0) {
        const Rect r{line.x, line.y, line.w, 15};
        TheTextComposer.Draw(TextStylePreset::SmallBody, *surface, r.Origin(), UiTextString(NoneText), r, AlignNone,
                             Point{});
    } else {
        const int32_t n = static_cast<int32_t>(list.Size());
        int32_t x = line.x + line.w / 2 - (CellWidth * n) / 2;
        for (const CasualtyList::Entry& entry : list.Entries()) {
            DrawArmyCell(*surface, Rect{x, line.y, CellWidth, CellHeight}, entry.creature, entry.count, 2);
            x += CellWidth;
        }
    }
    // The full cell height is returned even when only the 15-pixel text was drawn, which keeps the
    // layout in step with GetContentSize.
    return CellHeight;
}

void CombatResultDialog::DrawBody(const Rect& bodyRect)
{
    Surface* surface = BackBuffer();
    if (surface == nullptr)
        return;
    const int32_t x = bodyRect.x, w = bodyRect.w;
    int32_t y = bodyRect.y;
    // Captures y by reference, so each call draws at the current height; the caller moves y on
    // itself.
    auto centred = [&](const TextStyle& style, const String& text) {
        TheTextComposer.DrawCentred(style, *surface, text, Rect{x, y, w, 15});
    };
    if (!m_title.IsEmpty()) {
        centred(TextStylePreset::Title, m_title);
        y += 15;
    }
    // The wrapped message moves y by the height it took, since its number of lines depends on the
    // text and the width.
    if (!m_message.IsEmpty())
        y += TheTextComposer.DrawWrapped(TextStylePreset::SmallBody, *surface, m_message,
                                         Rect{x, y, w, bodyRect.y + bodyRect.h - y});
    centred(TextStylePreset::Caption, UiTextString(CasualtiesText));
    y += 18;
    centred(TextStylePreset::SmallBody, UiTextString(AttackerText));
    y += 14;
    y += DrawCasualties(m_attackerCasualties, Rect{x, y, w, CellHeight});
    centred(TextStylePreset::SmallBody, UiTextString(DefenderText));
    y += 14;
    DrawCasualties(m_defenderCasualties, Rect{x, y, w, CellHeight});
}

void CombatResultDialog::OnPenUp(Point point)
{
    (void)point;
    EndDialog(DialogOk);
}

void CombatResultDialog::OnCommand(View* sender, int32_t code, int32_t value)
{
    (void)value;
    if (sender != nullptr && sender->Id() == DialogOk && code == NotifyClick)
        EndDialog(DialogOk);
}
