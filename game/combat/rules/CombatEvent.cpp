/*
 * Carries out what the combat events do to the battle. The start steps put stacks into a visible
 * state, mark siege elements as hit or log a message; the finish steps apply movement, damage,
 * spells and counters and then clear what the start set. Damage to stacks is worked out by
 * BattleUnit or the spell, while damage to siege elements is rolled here. IsGone is just a test of
 * the state field, so a finish step checks it before it sets a damaged stack back to idle.
 */
#include "game/combat/rules/CombatEvent.h"

#include <algorithm>
#include <array>

#include "game/combat/rules/Battle.h"
#include "game/combat/rules/BattleRandom.h"
#include "game/combat/rules/BattleUnit.h"
#include "game/combat/rules/Siege.h"
#include "game/model/heroes/Hero.h"
#include "game/model/program/Globals.h"
#include "game/model/program/Settings.h"
#include "game/model/spells/CombatSpell.h"
#include "game/model/spells/Spell.h"

namespace {

// 2.0, 1.5, 1.0, 0.75 and 0.5, by the combat speed setting.
constexpr std::array<int32_t, 5> SpeedFactors = {131072, 98304, 65536, 49152, 32768};

}  // namespace

int32_t CombatSpeedFactor(int32_t setting)
{
    // A setting outside 0 to 4 takes the nearest end, so the index stays inside the table: 7 gives
    // 32768 and -1 gives 131072.
    return SpeedFactors[static_cast<size_t>(std::clamp<int32_t>(setting, 0, 4))];
}

// The product needs 64 bits: a base of 65536 times 131072 is 2 to the power 33. The shift by 16
// returns it to 16.16, so a blow of 39322 lasts 78644 at setting 0 and 19661 at setting 4.
CombatEvent::CombatEvent(int32_t baseDuration)
    : m_duration(
          static_cast<int32_t>((int64_t{baseDuration} * CombatSpeedFactor(TheSettings.Get(SettingCombatSpeed))) >> 16))
{ }

bool StackEvent::IsValid() const
{
    return !m_stack->IsGone();
}

// ---- Steps.

void MoveEvent::OnStart(Battle&)
{
    Stack().SetState(UnitMoving);
}

void MoveEvent::OnFinish(Battle&)
{
    // The event leaves the stack on its old cell until now, so the battle sees it there while the
    // step is still running.
    Stack().SetCell(m_destination);
    Stack().SetState(UnitIdle);
}

void TurnAroundEvent::OnStart(Battle&)
{
    Stack().SetState(UnitRotating);
}

void TurnAroundEvent::OnFinish(Battle&)
{
    Stack().TurnAround();
    Stack().SetState(UnitIdle);
}

// ---- Blows and shots.

StrikeEvent::StrikeEvent(int32_t baseDuration, BattleUnit& attacker, Point target, BattleUnit& first, int32_t divisor,
                         LuckResult luck)
    : StackEvent(baseDuration, attacker), m_luck(luck), m_divisor(divisor), m_targetCell(target), m_targets{&first}
{ }

// Must run before OnStart, which sets each listed target to UnitReceivingDamage and would
// overwrite the UnitGone of a stack destroyed since the event was made. False means that nobody is
// left to strike.
bool StrikeEvent::Ready()
{
    std::erase_if(m_targets, [](const BattleUnit* stack) { return stack->IsGone(); });
    return !m_targets.empty();
}

void StrikeEvent::AddTarget(BattleUnit& stack)
{
    // A stack is listed once even if it is added for both of its cells, so it takes one attack per
    // event.
    if (std::find(m_targets.begin(), m_targets.end(), &stack) == m_targets.end())
        m_targets.push_back(&stack);
}

MeleeEvent::MeleeEvent(BattleUnit& attacker, Point target, BattleUnit& first, int32_t divisor, int32_t extraPercent,
                       bool retaliation, LuckResult luck)
    : StrikeEvent(EventBlowTime, attacker, target, first, divisor, luck),
      m_retaliation(retaliation),
      m_extraPercent(extraPercent)
{ }

void MeleeEvent::OnStart(Battle&)
{
    Stack().SetState(UnitMelee);
    for (BattleUnit* target : m_targets)
        target->SetState(UnitReceivingDamage);
}

void MeleeEvent::OnFinish(Battle&)
{
    for (BattleUnit* target : m_targets) {
        Stack().Attack(*target, 0, m_divisor, m_extraPercent, m_luck);
        // Attack may have destroyed the target; setting it to idle without this test would bring
        // it back.
        if (!target->IsGone())
            target->SetState(UnitIdle);
    }
    Stack().SetState(UnitIdle);
    // In a retaliation the striking stack is the one answering, so the count goes to it and not to
    // the target.
    if (m_retaliation)
        Stack().CountRetaliation();
}

void ShootEvent::OnStart(Battle&)
{
    Stack().SetState(UnitShooting);
    for (BattleUnit* target : m_targets)
        target->SetState(UnitReceivingDamage);
}

void ShootEvent::OnFinish(Battle&)
{
    bool first = true;
    for (BattleUnit* target : m_targets) {
        // With DeathCloud just the first target costs a shot: three targets get the flags 1, 3 and
        // 3. Without it each target is attacked with plain AttackRanged.
        const uint32_t flags = first || !Stack().Has(DeathCloud) ? AttackRanged : AttackRanged | AttackUsesNoShot;
        Stack().Attack(*target, flags, m_divisor, 0, m_luck);
        if (!target->IsGone())
            target->SetState(UnitIdle);
        first = false;
    }
    Stack().SetState(UnitIdle);
}

// ---- Messages.

void HighMoraleEvent::OnStart(Battle&)
{
    Stack().LogHighMorale();
}
void LowMoraleEvent::OnStart(Battle&)
{
    Stack().LogLowMorale();
}
void GoodLuckEvent::OnStart(Battle&)
{
    Stack().LogGoodLuck();
}
void BadLuckEvent::OnStart(Battle&)
{
    Stack().LogBadLuck();
}

// ---- Spells.

void SpellEvent::OnStart(Battle&)
{
    const uint8_t kind = m_spell->Info().kind;
    if (kind == DamageKind)
        for (BattleUnit* stack : m_affected)
            stack->SetState(UnitReceivingDamage);
    else if (kind == EarthquakeKind)
        for (SiegeElement* element : m_elements)
            element->SetHit(true);
    for (BattleUnit* stack : m_resisting)
        stack->SetState(UnitDying);
}

void SpellEvent::OnFinish(Battle&)
{
    const uint8_t kind = m_spell->Info().kind;
    if (kind != EarthquakeKind) {
        for (BattleUnit* stack : m_affected) {
            m_spell->Apply(*m_caster, *stack);
            // Only a damage spell put the affected stacks into UnitReceivingDamage, so other kinds
            // leave the state as Apply left it.
            if (kind == DamageKind && !stack->IsGone())
                stack->SetState(UnitIdle);
        }
        for (BattleUnit* stack : m_resisting)
            if (!stack->IsGone())
                stack->SetState(UnitIdle);
    } else {
        for (SiegeElement* element : m_elements) {
            // Each element has its own roll on top of a fixed 50, so a roll of 30 does 80 damage.
            element->TakeDamage(50 + CombatDice().Random(100));
            element->SetHit(false);
        }
    }
    // The cast is paid for when it lands.
    if (Hero* hero = m_caster->GetHero()) {
        const int cost = GetSpellManaCost(static_cast<int32_t>(m_spell->Id()), hero);
        // The points stop at zero: with 5 left and a cost of 8 the hero ends with 0.
        hero->SetSpellPoints(std::max(0, hero->SpellPoints() - cost));
    }
    // Set outside the hero test, so a caster without a hero also uses up its side's cast for the
    // round.
    m_caster->Participant().SetCastThisRound(true);
}

// ---- Siege.

void CatapultEvent::OnStart(Battle& battle)
{
    Siege* siege = battle.GetSiege();
    if (siege == nullptr)
        return;
    // A target of -1 leaves the choice to the siege, made when the shot starts and kept in
    // m_target for OnFinish.
    if (m_target == -1)
        m_target = siege->PickCatapultTarget(-1, 100);
    // The pick may yield no usable element; the shot then marks nothing, and the same range test
    // in OnFinish ends it without damage.
    if (m_target >= 0 && m_target < SiegeElementCount)
        siege->Element(m_target).SetHit(true);
}

void CatapultEvent::OnFinish(Battle& battle)
{
    Siege* siege = battle.GetSiege();
    if (siege == nullptr || m_target < 0 || m_target >= SiegeElementCount)
        return;
    const Hero* hero = m_catapult->GetHero();
    // No hero counts as level 0, and a higher skill than the table has rows for uses the last row.
    const int level = std::clamp(hero != nullptr ? hero->GetStat(StatBallistics) : 0, 0, BallisticsLevels - 1);
    const CatapultRow& row = CatapultTable[static_cast<size_t>(level)];
    // The roll covers the spread above the minimum: for a row from 50 to 150, a roll of 30 does 80
    // damage.
    const int32_t damage = row.minDamage + CombatDice().Random(row.maxDamage - row.minDamage);
    SiegeElement& element = siege->Element(m_target);
    element.SetHit(false);
    element.TakeDamage(damage);
}

void TurretShotEvent::OnStart(Battle&)
{
    m_target->SetState(UnitReceivingDamage);
}

void TurretShotEvent::OnFinish(Battle&)
{
    m_target->TakeTurretShot(m_turret->Participant());
    if (!m_target->IsGone())
        m_target->SetState(UnitIdle);
}

void GateEvent::OnFinish(Battle&)
{
    // The gate learns of the stack only when the event finishes.
    if (m_entering)
        m_gate->AddStack(Stack());
    else
        m_gate->RemoveStack(Stack());
}

void MoatDamageEvent::OnStart(Battle&)
{
    Stack().SetState(UnitReceivingDamage);
}

void MoatDamageEvent::OnFinish(Battle&)
{
    Stack().TakeMoatDamage(m_source->Participant());
    if (!Stack().IsGone())
        Stack().SetState(UnitIdle);
}
