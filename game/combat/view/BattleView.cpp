/*
 * Turns pen, key and button input on the battle screen into calls on the battle, then lets the
 * driver carry on. Pen down looks up what lies under the pen and sets the hint, pen move refines
 * the target, and pen up performs the act and clears the pen state. SetTurnState decides whether
 * taps are heard at all, and Bind must have supplied a driver before taps or commands have any
 * effect. While a spell's target is chosen or automatic combat runs, a BattleBar stands in the
 * place of the hidden toolbar.
 */
#include "game/combat/view/BattleView.h"

#include <algorithm>
#include <memory>

#include "game/combat/rules/Battle.h"
#include "game/combat/rules/BattleParticipants.h"
#include "game/combat/rules/CombatSides.h"
#include "game/combat/view/BattleToolbar.h"
#include "game/combat/view/BattleViewDriver.h"
#include "game/combat/view/BattleViewGeometry.h"
#include "game/combat/view/SpellTargetDialog.h"
#include "game/combat/view/UnitInfoPopup.h"
#include "game/dialogs/armies/CastleSelectDialog.h"
#include "game/dialogs/armies/SpellBookDialog.h"
#include "game/dialogs/armies/SurrenderDialog.h"
#include "game/dialogs/info/CombatLogDialog.h"
#include "game/dialogs/info/HeroInfoDialog.h"
#include "game/dialogs/menus/GameMenuCommands.h"
#include "game/dialogs/menus/GameSettingsDialog.h"
#include "game/media/SoundBank.h"
#include "game/media/TextStylePreset.h"
#include "game/media/UiText.h"
#include "game/media/UiTextIds.h"
#include "game/model/armies/ResourceSet.h"
#include "game/model/castles/Castle.h"
#include "game/model/heroes/Hero.h"
#include "game/model/heroes/Player.h"
#include "game/model/program/Game.h"
#include "game/model/program/GameServices.h"
#include "game/model/program/Globals.h"
#include "game/model/program/Settings.h"
#include "game/model/spells/CombatSpell.h"
#include "game/model/spells/Spell.h"
#include "game/model/spells/SpellObjectTable.h"
#include "game/model/world/World.h"
#include "game/widgets/IconTabBar.h"
#include "vuvoz/ui/MessageDialog.h"
#include "vuvoz/ui/ViewDispatcher.h"

namespace {

constexpr int32_t AutoCombatText = 39;
constexpr int32_t NoTargetText = 170;
constexpr int32_t AttackHintText = 247;
constexpr int32_t ShootText = 248;
constexpr int32_t DamageHintText = 249;
constexpr int32_t DamageRangeText = 250;
constexpr int32_t CastHintText = 258;
constexpr int32_t CastAtHintText = 259;
constexpr int32_t NegationText = 274;
constexpr int32_t ShacklesText = 275;
constexpr int32_t NoGoldText = 276;
constexpr int32_t ShacklesOfWar = 3;  // artifact types
constexpr int32_t SphereOfNegation = 2;
constexpr int32_t ChooseStack = 3;  // spell shapes
constexpr int32_t ResurrectSpell = 10;
constexpr int32_t BattleStartSound = 0;
// The area a stack's information may take, and the column from which it opens to the left.
constexpr Rect InfoArea{2, 2, 316, 216};
constexpr int32_t InfoLeftColumn = 6;

String CreatureGroup(const BattleUnit& stack)
{
    return UiTextString(CreatureGroupText(stack.creature));
}

// Returns a copy of the first record for the cell, so a target kept from one pen event to the next
// does not point into the stack's own list.
template <class Record>
std::optional<Record> RecordAt(const std::vector<Record>& records, Point cell)
{
    for (const Record& record : records)
        if (record.cell == cell)
            return record;
    return std::nullopt;
}

}  // namespace

BattleView::BattleView(ViewDispatcher* owner) : GameView(owner, GameViewIndex::Adventure, false)
{
    const Rect r = GetRect();
    // The toolbar takes the bottom 21 rows: in a view 240 high it starts at row 219. State 0 keeps
    // wait, the spell book and the tap mode cells disabled until SetTurnState brings other flags.
    m_toolbar =
        AddNewChild<BattleToolbar>(owner, this, Rect{0, r.h - BattleToolbar::Height, r.w, BattleToolbar::Height});
    m_toolbar->SetState(0);
}

// The popup was handed to the dispatcher and is not a child of this view, so it has to be closed
// here or it could stay up after the view is gone.
BattleView::~BattleView()
{
    CloseInfo();
}

// ---- The driver's side.

void BattleView::Bind(BattleViewDriver& driver, int32_t terrain, std::vector<BattleViewObstacle> obstacles)
{
    // The driver is not owned and must stay alive as long as the view uses it. A side may be
    // absent or have no hero; its button then gets null and is disabled.
    m_driver = &driver;
    m_terrain = terrain;
    m_obstacles = std::move(obstacles);
    const CombatSides& sides = driver.Sides();
    Hero* attacker = sides.attacker ? sides.attacker->GetHero() : nullptr;
    Hero* defender = sides.defender ? sides.defender->GetHero() : nullptr;
    m_toolbar->SetHeroes(attacker, defender);
    DrawBackground();
    Invalidate();
}

void BattleView::OnStarted()
{
    TheSoundBank.Play(BattleStartSound, false);
}

void BattleView::AddLogLine(const String& text)
{
    m_log.push_back(text);
}

// The caller may adjust the new entry through the reference, but must not keep it: Update erases
// the entry once its time has run out.
BattleFloatingText& BattleView::ShowFloatingText(const String& text, Point cell)
{
    BattleFloatingText& floating = m_floating.emplace_back();
    floating.text = text;
    floating.cell = cell;
    Invalidate();
    return floating;
}

void BattleView::SetTurnState(uint32_t toolbarState, bool inputEnabled, int32_t tapMode)
{
    m_eventsRunning = (toolbarState & ToolbarEventsRun) != 0;
    m_inputEnabled = inputEnabled;
    // With input off the selected mode stays as it was; the driver's choice counts only when the
    // player can tap.
    if (inputEnabled) {
        m_tapMode = tapMode;
        m_toolbar->TapModes()->SetSelected(tapMode);
    }
    m_toolbar->SetState(toolbarState);
    // SetState works on the children one by one. This switches the toolbar as a whole, so that a
    // new turn state does not bring it back while the help key is down.
    m_toolbar->SetEnabled(!m_helpKeyHeld);
    Invalidate();
}

// ---- State.

Battle* BattleView::GetBattle() const
{
    return m_driver != nullptr ? &m_driver->GetBattle() : nullptr;
}

// Can be null even when there is a battle, so callers test it, directly or through ReadyForTaps.
BattleUnit* BattleView::CurrentStack() const
{
    const Battle* battle = GetBattle();
    return battle != nullptr ? battle->ActingStack() : nullptr;
}

// Asks the queue for Current and not Acting: while a spell is cast, the side is that of the
// interrupting entry.
const CombatParticipant* BattleView::CurrentSide() const
{
    const Battle* battle = GetBattle();
    const TurnEntry* entry = battle != nullptr ? battle->Turns().Current() : nullptr;
    return entry != nullptr ? &entry->Participant() : nullptr;
}

// True when a player's side is to act, the computer does not control it, no event is queued or
// running and the outcome is still 0. A side implies both a driver and a battle, so they are not
// tested again.
bool BattleView::HumanInput() const
{
    const Battle* battle = GetBattle();
    const CombatParticipant* side = CurrentSide();
    return side != nullptr && side->OwnerPlayerId() >= 0 && !m_driver->ComputerControlled(*side) &&
        !battle->EventsQueued() && battle->RunningEvent() == nullptr && battle->Outcome() == 0;
}

// The gate of the three pen handlers. Once it is true the driver, the battle and the acting stack
// exist, and the handlers dereference them without further tests.
bool BattleView::ReadyForTaps() const
{
    return m_driver != nullptr && m_inputEnabled && !m_eventsRunning && CurrentStack() != nullptr;
}

int32_t BattleView::SpellLevel(const CombatSpell& spell) const
{
    const CombatParticipant* side = CurrentSide();
    return GetSpellSchoolLevel(static_cast<int32_t>(spell.Id()), side != nullptr ? side->GetHero() : nullptr);
}

// The target mode is stored per level, so the same spell can have another shape for another
// caster. The level is an index into mastery and is therefore clamped: 4 would read entry 3.
int32_t BattleView::SpellShape(const CombatSpell& spell) const
{
    return spell.Info().mastery[static_cast<size_t>(std::clamp(SpellLevel(spell), 0, 3))].targetMode;
}

// With a hero the text is a format that takes the hero's name; without one it is shown as it
// stands. The colour is -1 when no side is acting.
void BattleView::ShowMessage(int32_t textId, const Hero* hero)
{
    const CombatParticipant* side = CurrentSide();
    const int32_t colour = side != nullptr ? side->OwnerPlayerId() : -1;
    const String text =
        hero != nullptr ? String::Format(UiText(textId), hero->GetName().Chars()) : UiTextString(textId);
    MessageDialog dialog(Owner(), String(), text,
                         MessageDialogStyle{colour, &TextStylePreset::Title, &TextStylePreset::Body});
    dialog.DoModal();
}

// ---- The tick.

bool BattleView::Update(int32_t elapsed)
{
    for (auto it = m_floating.begin(); it != m_floating.end();) {
        // Comes before the erase, so that an expired text is also painted away.
        Invalidate();
        it->remaining -= elapsed;
        if (it->remaining < 0) {
            it = m_floating.erase(it);
            continue;
        }
        // Rounds up and works in 64 bits so that the product cannot overflow. Half of Lifetime
        // left gives 127.5, so 128; any time above zero gives at least 1, and exactly zero gives 0
        // for one last tick.
        const int64_t scaled = int64_t{255} * it->remaining;
        it->fade = static_cast<int32_t>(
            std::min<int64_t>(255, (scaled + BattleFloatingText::Lifetime - 1) / BattleFloatingText::Lifetime));
        ++it;
    }
    // The driver runs after the texts because its step can end the battle, and no member may be
    // used after that.
    if (m_driver != nullptr && !m_driver->Update(elapsed))
        return false;  // the battle ended: this view is retired
    return false;
}

// ---- The pen.

void BattleView::SetDamageHint(int32_t textId, const BattleUnit& target, bool ranged, int32_t divisor)
{
    const BattleUnit* stack = CurrentStack();
    // The name part is set first and stands alone when no stack is acting.
    m_hint = String::Format(UiText(textId), CreatureGroup(target).Chars());
    if (stack == nullptr)
        return;
    // Both ends of the range share the distance percentage and the divisor, and differ only in the
    // stack's low and high damage. Results of 12 and 12 show one number, 12 and 18 show a range.
    const int32_t extra = stack->DistanceBonusPercent(target);
    const int32_t low = stack->Damage(target, stack->DamageLow(), ranged, divisor, extra);
    const int32_t high = stack->Damage(target, stack->DamageHigh(), ranged, divisor, extra);
    if (low == high)
        m_hint.Append(String::Format(UiText(DamageHintText), low));
    else
        m_hint.Append(String::Format(UiText(DamageRangeText), low, high));
}

void BattleView::SetSpellHint()
{
    if (m_spell == nullptr)
        return;
    // The spell names are consecutive texts, so the id is the offset: spell 10 reads SpellNames +
    // 10.
    const String name = UiTextString(UiTextId::SpellNames + static_cast<int32_t>(m_spell->Id()));
    if (SpellShape(*m_spell) != ChooseStack) {
        m_hint = String::Format(UiText(CastHintText), name.Chars());
        return;
    }
    // Only a cell that BeginSpellTarget listed can name a stack. Over any other cell the hint is
    // empty, and lifting the pen there just closes the bar.
    const bool candidate = std::find(m_spellCells.begin(), m_spellCells.end(), m_penCell) != m_spellCells.end();
    const BattleUnit* stack = candidate ? GetBattle()->StackAt(m_penCell, m_spell->CanTargetDestroyed()) : nullptr;
    m_hint = stack != nullptr ? String::Format(UiText(CastAtHintText), name.Chars(), CreatureGroup(*stack).Chars())
                              : String();
}

void BattleView::UpdateShotTarget()
{
    const BattleUnit* stack = CurrentStack();
    if (stack == nullptr)
        return;
    // Looks the record up again only when there is none or the pen has entered another cell. A
    // cell outside the list clears the target, so lifting the pen there shoots nothing.
    if (!m_shotTarget || m_shotTarget->cell != m_penCell)
        m_shotTarget = RecordAt(stack->ShotTargets(), m_penCell);
    const BattleUnit* target = m_shotTarget ? GetBattle()->StackAt(m_penCell, false) : nullptr;
    if (target != nullptr)
        SetDamageHint(ShootText, *target, true, m_shotTarget->divisor);
    else
        m_hint = String();
}

void BattleView::OnPenDown(Point point)
{
    if (!ReadyForTaps())
        return;
    m_penPoint = point;
    m_penCell = BattleCellAt(point);
    Battle& battle = *GetBattle();
    const BattleUnit* stack = CurrentStack();
    const bool valid = m_penCell != InvalidPoint;
    BattleUnit* there = valid ? battle.StackAt(m_penCell, false) : nullptr;
    // A pending spell takes precedence over the tap mode, and a held help key makes every mode act
    // like look.
    if (m_spellBar != nullptr) {
        SetSpellHint();
    } else if (m_tapMode == TapLook || m_helpKeyHeld) {
        if (there != nullptr)
            OpenInfo(*there);
    } else if (m_tapMode == TapMoveAndStrike) {
        m_meleeTarget = valid ? RecordAt(stack->MeleeTargets(), m_penCell) : std::nullopt;
        // No sector is chosen yet. Only a pen move sets one, so a tap on an enemy without any
        // movement strikes nothing.
        m_sector = -1;
        if (there != nullptr && m_meleeTarget)
            SetDamageHint(AttackHintText, *there, false, 1);
    } else if (m_tapMode == TapShoot) {
        m_shotTarget = valid ? RecordAt(stack->ShotTargets(), m_penCell) : std::nullopt;
        if (there != nullptr && m_shotTarget)
            SetDamageHint(ShootText, *there, true, m_shotTarget->divisor);
    }
    Invalidate();
}

void BattleView::OnPenMove(Point point)
{
    // While the popup is open the pen's movement is ignored; lifting the pen closes it.
    if (!ReadyForTaps() || m_infoOpen)
        return;
    m_penPoint = point;
    if (m_spellBar != nullptr) {
        m_penCell = BattleCellAt(point);
        SetSpellHint();
    } else if (m_tapMode == TapMoveAndStrike && m_meleeTarget) {
        // The target stays the one found at pen down, even when the pen leaves its cell; the
        // movement only picks the sector to strike from.
        m_sector = AttackSectorAt(point, m_meleeTarget->cell, m_meleeTarget->sectors);
    } else if (m_tapMode == TapShoot) {
        m_penCell = BattleCellAt(point);
        UpdateShotTarget();
    }
    Invalidate();
}

void BattleView::OnPenUp(Point point)
{
    if (!ReadyForTaps())
        return;
    Battle& battle = *GetBattle();
    BattleUnit& stack = *CurrentStack();
    bool acted = false;
    if (m_spellBar != nullptr) {
        // Casts at the last cell seen under the pen. CastAtCell tells the driver itself, so acted
        // stays false here.
        CastAtCell(m_penCell);
    } else if (m_infoOpen) {
        CloseInfo();
    } else if (m_tapMode != TapLook && !m_helpKeyHeld) {
        if (m_tapMode == TapMoveAndStrike && m_meleeTarget) {
            if (m_sector >= 0) {
                battle.MeleeActive(m_meleeTarget->cell, m_sector);
                acted = true;
            }
            // Dropped whether or not a strike came of it, so the next pen down starts afresh.
            m_meleeTarget.reset();
            m_sector = -1;
        } else if (m_tapMode == TapShoot && m_shotTarget) {
            battle.ShootActive(m_shotTarget->cell, m_shotTarget->divisor);
            m_shotTarget.reset();
            acted = true;
        } else if (m_tapMode == TapMoveAndStrike) {
            const Point cell = BattleCellAt(point);
            // The pen must come up in the cell where it went down: without a melee target, moves
            // in this mode leave m_penCell alone, so dragging to another cell cancels the walk. A
            // cell the stack already covers is no destination.
            if (cell != InvalidPoint && cell == m_penCell && stack.CanReach(cell.x, cell.y) && !stack.Covers(cell)) {
                battle.MoveActive(cell, stack.Facing());
                acted = true;
            }
        }
    }
    m_penPoint = InvalidPoint;
    m_penCell = InvalidPoint;
    m_hint = String();
    Invalidate();
    // Told last, once the pen state and the hint are cleared, so the actions start with no
    // leftover target.
    if (acted)
        m_driver->BeginActions();
}

// ---- The unit information.

void BattleView::OpenInfo(const BattleUnit& stack)
{
    auto popup = std::make_unique<UnitInfoPopup>(Owner(), stack.Participant().OwnerPlayerId(), stack);
    // The popup opens on the side away from the stack. With a stack in column 5 it hangs from the
    // right edge, x = 2 + 316 - 1 = 317; with one in column 6 it hangs from the left edge, x = 2.
    const bool leftHalf = stack.cell.x < InfoLeftColumn;
    const Point anchor = leftHalf ? Point{InfoArea.x + InfoArea.w - 1, InfoArea.y} : Point{InfoArea.x, InfoArea.y};
    Owner()->ShowPopup(std::move(popup), anchor, InfoArea, AlignTop | (leftHalf ? AlignRight : AlignLeft));
    m_infoOpen = true;
}

// Does nothing to the dispatcher unless this view opened a popup, so it can be called at any time.
void BattleView::CloseInfo()
{
    if (m_infoOpen && Owner() != nullptr)
        Owner()->ClosePopup();
    m_infoOpen = false;
}

// ---- Keys.

bool BattleView::OnKeyDown(int32_t key)
{
    if (!m_inputEnabled || key != TheSettings.Get(SettingKeyHelpMode))
        return false;
    // From here on a pen down opens a stack's information in any tap mode, unless a spell is
    // pending. SetTurnState reads the flag too and keeps the toolbar off.
    m_helpKeyHeld = true;
    m_toolbar->SetEnabled(false);
    m_toolbar->Invalidate();
    return true;
}

bool BattleView::OnKeyUp(int32_t key)
{
    if (!m_inputEnabled || key != TheSettings.Get(SettingKeyHelpMode))
        return false;
    m_helpKeyHeld = false;
    m_toolbar->SetEnabled(true);
    m_toolbar->Invalidate();
    return true;
}

// ---- Spells.

bool BattleView::BeginSpellTarget(const CombatSpell& spell)
{
    Battle& battle = *GetBattle();
    m_spellCells.clear();
    // For ChooseStack the candidate cells are kept, for the hint and for CastAtCell to check. The
    // other shapes only need some stack that can be affected; their cell list stays empty, and
    // CastAtCell then takes any valid cell.
    if (SpellShape(spell) == ChooseStack) {
        battle.MassSpellCells(spell, m_spellCells);
        if (m_spellCells.empty())
            return false;
    } else {
        std::vector<BattleUnit*> stacks;
        battle.CollectMassSpellTargets(spell, stacks);
        if (stacks.empty())
            return false;
    }
    // A refusal above has touched nothing but the cell list, so the toolbar is still up. The spell
    // is kept by address and must outlive the bar.
    m_spell = &spell;
    m_toolbar->SetVisible(false);
    m_spellBar = AddNewChild<BattleBar>(Owner(), this, m_toolbar->GetRect(),
                                        UiTextId::SpellNames + static_cast<int32_t>(spell.Id()), &spell);
    Invalidate();
    return true;
}

// Works without an open bar as well. The removed bar is destroyed at the end of the inner block,
// and m_spellBar must be null by then, since the pen handlers take a set pointer to mean that a
// target is being chosen.
void BattleView::CloseSpellBar()
{
    if (m_spellBar != nullptr) {
        std::unique_ptr<View> bar = RemoveChild(m_spellBar);
        m_spellBar = nullptr;
    }
    m_spell = nullptr;
    m_spellCells.clear();
    m_toolbar->SetVisible(true);
    Invalidate();
}

void BattleView::CastAtCell(Point cell)
{
    // The spell and the candidate test are taken first, because CloseSpellBar clears both m_spell
    // and m_spellCells.
    const CombatSpell* spell = m_spell;
    const bool isCandidate = std::find(m_spellCells.begin(), m_spellCells.end(), cell) != m_spellCells.end();
    if (spell == nullptr || cell == InvalidPoint || (SpellShape(*spell) == ChooseStack && !isCandidate)) {
        CloseSpellBar();
        return;
    }
    CloseSpellBar();
    Battle& battle = *GetBattle();
    const CombatParticipant* side = CurrentSide();
    const SpellMastery& row = spell->Info().mastery[static_cast<size_t>(std::clamp(SpellLevel(*spell), 0, 3))];
    // Bit 0 allows the caster's side and bit 1 the enemy. Flags 1 search only the caster's stacks,
    // 2 only the other side's; 3, like 0, leaves the filter null and does not narrow by side.
    const bool own = (row.targetFlags & 1) != 0, enemy = (row.targetFlags & 2) != 0;
    const CombatParticipant* filter = nullptr;
    if (own && !enemy)
        filter = side;
    else if (enemy && !own)
        filter = side == battle.Attacker() ? battle.Defender() : battle.Attacker();
    std::vector<BattleUnit*> stacks = battle.StacksAt(cell, filter, spell->CanTargetDestroyed());
    BattleUnit* target = stacks.empty() ? nullptr : stacks.front();
    // One cell can yield several stacks, for instance when destroyed ones count too, and then the
    // player picks one. With a single stack it is the target, and with none the spell is cast at
    // the cell with a null target.
    if (stacks.size() >= 2) {
        std::vector<String> captions;
        const Hero* hero = side != nullptr ? side->GetHero() : nullptr;
        for (const BattleUnit* stack : stacks) {
            // One caption per stack, in the same order, so that the chosen index fits both lists.
            // A stack still present shows its count; for spell 10 a gone one shows restorable and
            // initial counts, such as 12/30; otherwise N/A.
            if (!stack->IsGone())
                captions.push_back(String::Format(u"%d", stack->count));
            else if (spell->Id() == ResurrectSpell && hero != nullptr)
                captions.push_back(String::Format(u"%d/%d", stack->RestorableCount(spell->EffectValueA(*hero)),
                                                  stack->InitialCount()));
            else
                captions.push_back(String(u"N/A"));
        }
        int32_t chosen = -1;
        SpellTargetDialog dialog(Owner(), stacks, captions, side != nullptr ? side->OwnerPlayerId() : -1, &chosen);
        if (dialog.DoModal() != DialogOk || chosen < 0 || chosen >= static_cast<int32_t>(stacks.size()))
            return;  // Cancel, or a quit: nothing is cast
        target = stacks[static_cast<size_t>(chosen)];
    }
    if (battle.CastSpell(*spell, cell, target))
        m_driver->BeginActions();
    else
        ShowMessage(NoTargetText, nullptr);
}

// ---- Automatic combat.

void BattleView::StartAutoCombat()
{
    // A second start is ignored, or the pointer to the first bar would be overwritten and that bar
    // could no longer be removed.
    if (m_driver == nullptr || m_autoBar != nullptr)
        return;
    m_toolbar->SetVisible(false);
    m_autoBar = AddNewChild<BattleBar>(Owner(), this, m_toolbar->GetRect(), AutoCombatText, nullptr);
    // The bar and the automatic flag have to be in place before DriveTurn, since nothing of the
    // view may be used after it.
    GetBattle()->SetAuto(true);
    Invalidate();
    m_driver->DriveTurn();  // false: the battle ended and this view is retired
}

void BattleView::CloseBar()
{
    if (m_autoBar != nullptr) {
        std::unique_ptr<View> bar = RemoveChild(m_autoBar);
        m_autoBar = nullptr;
    }
    m_toolbar->SetVisible(true);
    // Only the flag is switched off; the turn is not driven from here.
    if (Battle* battle = GetBattle())
        battle->SetAuto(false);
    Invalidate();
}

// ---- Commands.

void BattleView::HeroCommand(int32_t sideIndex)
{
    Battle& battle = *GetBattle();
    const CombatSides& sides = m_driver->Sides();
    CombatParticipant* participant = sideIndex == AttackerSide ? sides.attacker.get() : sides.defender.get();
    Hero* hero = participant != nullptr ? participant->GetHero() : nullptr;
    if (hero == nullptr)
        return;
    const CombatParticipant* current = CurrentSide();
    // Any hero with a button can be looked at, but leaving the battle is offered only for the side
    // whose turn it is, and only while input is enabled.
    const bool ownTurn = current == participant && m_inputEnabled;
    // True for a side that is itself a castle, and for a hero standing on one. Neither may retreat
    // or surrender.
    const bool inCastle =
        QueryAs<CastleParticipant>(participant) != nullptr || QueryAs<Castle>(hero->ObjectUnder()) != nullptr;
    CombatParticipant* enemy = sideIndex == AttackerSide ? sides.defender.get() : sides.attacker.get();
    uint32_t flags = 0;
    if (ownTurn && !inCastle) {
        flags = HeroInfoDialog::RetreatEnabled;
        // Surrender needs an enemy led by a hero, as the price is offered to that hero; retreat
        // does not.
        if (QueryAs<HeroParticipant>(enemy) != nullptr)
            flags |= HeroInfoDialog::SurrenderEnabled;
    }
    int32_t answer = DialogRunning;
    {
        HeroInfoDialog dialog(Owner(), *hero, flags);
        answer = dialog.DoModal();
    }
    if (answer != HeroInfoDialog::RetreatId && answer != HeroInfoDialog::SurrenderId)
        return;
    // Tested after the choice, so the hero's information can still be read; the message names the
    // hero who has the artifact.
    if (Hero* bound = sides.HeroWithArtifact(ShacklesOfWar)) {
        ShowMessage(ShacklesText, bound);
        return;
    }
    // Despite its name this is the outcome code of the winner: when the defender leaves it is
    // AttackerWon.
    const int32_t losing = participant->Side() == DefenderSide ? AttackerWon : DefenderWon;
    Player* owner = hero->Owner();
    int32_t price = 0;
    if (answer == HeroInfoDialog::SurrenderId) {
        // For a retreat the price stays 0. For a surrender it is computed before the offer,
        // because the dialog shows it.
        price = battle.SurrenderCost(*participant);
        const Hero* enemyHero = enemy != nullptr ? enemy->GetHero() : nullptr;
        if (enemyHero == nullptr)
            return;
        SurrenderDialog offer(Owner(), *enemyHero, price);
        if (offer.DoModal() != DialogOk)
            return;  // declined, or a quit
        // Gold is checked only once the offer is accepted, and nothing is deducted here: the price
        // travels on to EndBattle.
        if (owner == nullptr || owner->GetResource(Gold) < price) {
            ShowMessage(NoGoldText, nullptr);
            return;
        }
    }
    // Stays empty when the hero has no owner; the dialog is opened all the same.
    std::vector<Castle*> castles;
    if (owner != nullptr)
        for (int i = 0; i < owner->CastleCount(); ++i)
            castles.push_back(owner->CastleAt(i));
    Castle* destination = nullptr;
    {
        CastleSelectDialog select(Owner(), castles, hero->OwnerColour(), UiTextString(UiTextId::SelectDestination),
                                  answer == HeroInfoDialog::RetreatId ? UiTextId::Retreat : UiTextId::Surrender);
        if (select.DoModal() != DialogOk)
            return;  // Cancel, or a quit: the battle goes on
        destination = select.ChosenCastle();
    }
    const BattleEnding ending =
        answer == HeroInfoDialog::RetreatId ? BattleEnding::Retreated : BattleEnding::Surrendered;
    m_driver->EndBattle(losing, ending, destination, price);  // this view is retired: return at once
}

void BattleView::SpellBookCommand()
{
    const CombatSides& sides = m_driver->Sides();
    // Refuses before the book is opened, whichever side is casting, and names the hero who has the
    // artifact.
    if (Hero* sphere = sides.HeroWithArtifact(SphereOfNegation)) {
        ShowMessage(NegationText, sphere);
        return;
    }
    const CombatParticipant* side = CurrentSide();
    Hero* hero = side != nullptr ? side->GetHero() : nullptr;
    if (hero == nullptr)
        return;
    int32_t spellId = -1;
    {
        SpellBookDialog book(Owner(), *hero, 2);
        if (book.DoModal() != SpellBookDialog::CastId)
            return;
        spellId = book.SelectedSpell();
    }
    // Gives null for a spell that is not a combat spell, and the command then ends quietly.
    const CombatSpell* spell = QueryAs<CombatSpell>(SpellObjects().At(spellId));
    if (spell == nullptr)
        return;
    const int32_t shape = SpellShape(*spell);
    // Shapes 3 to 6 need a cell, so the cast waits for a tap on the field. The others are cast at
    // once, with no cell and no stack.
    if (shape >= 3 && shape <= 6) {
        if (!BeginSpellTarget(*spell))
            ShowMessage(NoTargetText, nullptr);
        return;
    }
    if (GetBattle()->CastSpell(*spell, InvalidPoint, nullptr))
        m_driver->BeginActions();
    else
        ShowMessage(NoTargetText, nullptr);
}

void BattleView::SystemMenuCommand()
{
    // The block destroys the settings dialog before the chosen command runs, since that command
    // may replace the game under it.
    int32_t choice = -1;
    {
        GameSettingsDialog settings(Owner(), true);
        choice = settings.DoModal();
    }
    // "Ok" (0) only closes the settings; the system menu's load, exit and quit act on the game, which a
    // load replaces whole, this battle and view with it.
    GameMenuCommands commands(*Owner(), TheGame);
    commands.RunBattleCommand(choice);
}

void BattleView::OnCommand(View* sender, int32_t code, int32_t value)
{
    // Without a driver there is no battle, and GetBattle is dereferenced just below.
    if (sender == nullptr || m_driver == nullptr)
        return;
    Battle& battle = *GetBattle();
    switch (sender->Id()) {
    case BattleBarCancel:
        if (code != NotifyClick)
            return;
        // Both bars use the same button id, so the parent tells which one was cancelled. The
        // sender goes away with its bar and is not touched afterwards.
        if (m_spellBar != nullptr && sender->Parent() == m_spellBar)
            CloseSpellBar();
        else if (m_autoBar != nullptr && sender->Parent() == m_autoBar)
            CloseBar();
        return;
    case BattleAttackerHero:
    case BattleDefenderHero:
        // Input need not be enabled here: HeroCommand checks that itself and then merely offers no
        // way out of the battle.
        if (code == NotifyClick)
            HeroCommand(sender->Id() == BattleAttackerHero ? AttackerSide : DefenderSide);
        return;
    case BattleTapModes:
        if (code == NotifyTabSelected) {
            // The tab's index is stored as the tap mode, and SetTurnState selects the tab by the
            // mode, so the toolbar's icon order and the mode values must agree.
            m_tapMode = value;
            Invalidate();
        }
        return;
    case BattleWait:
        if (code == NotifyClick && m_inputEnabled) {
            battle.Wait();
            m_driver->DriveTurn();  // false: the battle ended and this view is retired
        }
        return;
    case BattleDefend:
        if (code == NotifyClick && m_inputEnabled) {
            // The result decides how play goes on: true starts the actions, false drives the turn
            // directly.
            if (battle.Defend())
                m_driver->BeginActions();
            else
                m_driver->DriveTurn();
        }
        return;
    case BattleCombatLog:
        if (code == NotifyClick) {
            const CombatParticipant* side = CurrentSide();
            CombatLogDialog dialog(Owner(), side != nullptr ? side->OwnerPlayerId() : -1, m_log);
            dialog.DoModal();
        }
        return;
    case BattleAutoCombat:
        if (code == NotifyClick && m_inputEnabled)
            StartAutoCombat();
        return;
    case BattleSpellBook:
        if (code == NotifyClick && m_inputEnabled)
            SpellBookCommand();
        return;
    case BattleSystemMenu:
        if (code == NotifyClick)
            SystemMenuCommand();
        return;  // a load that succeeded has retired this view: nothing of it is touched
    default:
        return;
    }
}
