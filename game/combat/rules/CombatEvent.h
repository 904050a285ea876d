/*
 * Defines a small hierarchy of events on top of one base, which holds the scaled duration and the
 * hooks IsValid, Ready, OnStart and OnFinish with defaults that accept and do nothing. StackEvent
 * ties an event to one stack, and StrikeEvent adds the target list that blows and shots share.
 * Strike and spell events can be completed after construction by adding to their lists, which the
 * start and finish steps then walk. Events own none of the stacks, spells, gates or turn entries
 * they point to, so these must outlive them.
 */
#pragma once

// Every visible step of a battle is a timed event: a step, a turn, a blow, a shot, a spell, a catapult
// hit, a turret shot, the moat, a morale or luck message, a pause. An action queues events; each
// changes the battle when it finishes. The driver advances time and pumps the battle's queue.
//
// Durations are 16.16 fixed-point seconds, scaled when the event is made by the combat speed setting.

#include <cstdint>
#include <vector>

#include "game/combat/rules/TurnEntry.h"
#include "game/model/program/TypedObject.h"
#include "vuvoz/base/Rect.h"

class Battle;
class BattleUnit;
class CombatSpell;
class GateElement;
class SiegeElement;
// Declared with its underlying type so that events can hold the value without including
// BattleUnit.h; the type must match the full definition there.
enum class LuckResult : int32_t;

// Each value is the seconds times 65536, rounded: 0.3 gives 19660.8, stored as 19661.
inline constexpr int32_t EventStepTime = 19661;  // 0.3 s
inline constexpr int32_t EventShotTime = 32768;  // 0.5 s
inline constexpr int32_t EventBlowTime = 39322;  // 0.6 s
inline constexpr int32_t EventMessageTime = 58982;  // 0.9 s
inline constexpr int32_t EventCatapultTime = 65536;  // 1.0 s

// The factor of each combat speed setting, 16.16.
int32_t CombatSpeedFactor(int32_t setting);

class CombatEvent : public TypedObject {
    ZV_TYPED_OBJECT(CombatEvent)
public:
    explicit CombatEvent(int32_t baseDuration);
    int32_t Duration() const { return m_duration; }

    // IsValid asks whether the event still makes sense and changes nothing, whereas Ready may
    // alter the event, as StrikeEvent does when it drops destroyed targets.
    virtual bool IsValid() const { return true; }
    virtual bool Ready() { return true; }
    virtual void OnStart(Battle& battle) { (void)battle; }
    virtual void OnFinish(Battle& battle) { (void)battle; }

private:
    // Fixed at construction, so a later change of the speed setting leaves events already made as
    // they are.
    int32_t m_duration;
};

// An event of one stack; it no longer makes sense once the stack is gone.
class StackEvent : public CombatEvent {
public:
    StackEvent(int32_t baseDuration, BattleUnit& stack) : CombatEvent(baseDuration), m_stack(&stack) { }
    bool IsValid() const override;
    BattleUnit& Stack() const { return *m_stack; }

private:
    // Never null, as it is taken from a reference.
    BattleUnit* m_stack;
};

class MoveEvent final : public StackEvent {
    ZV_TYPED_OBJECT(MoveEvent)
public:
    MoveEvent(BattleUnit& stack, Point destination) : StackEvent(EventStepTime, stack), m_destination(destination) { }
    void OnStart(Battle& battle) override;
    void OnFinish(Battle& battle) override;
    Point Destination() const { return m_destination; }
    // Starts false and can only be set. The move's own steps do not read it; it is a note for
    // whoever handles the gate around this move.
    bool GateHandled() const { return m_gateHandled; }
    void SetGateHandled() { m_gateHandled = true; }

private:
    bool m_gateHandled = false;
    Point m_destination;
};

// Takes the same base time as a step to another cell, and the facing changes only at the finish.
class TurnAroundEvent final : public StackEvent {
    ZV_TYPED_OBJECT(TurnAroundEvent)
public:
    explicit TurnAroundEvent(BattleUnit& stack) : StackEvent(EventStepTime, stack) { }
    void OnStart(Battle& battle) override;
    void OnFinish(Battle& battle) override;
};

// A blow or a shot: the targets it still has when it starts.
class StrikeEvent : public StackEvent {
public:
    StrikeEvent(int32_t baseDuration, BattleUnit& attacker, Point target, BattleUnit& first, int32_t divisor,
                LuckResult luck);
    // Prunes the list as a side effect, so Targets() may be shorter after the call.
    bool Ready() override;
    void AddTarget(BattleUnit& stack);
    const std::vector<BattleUnit*>& Targets() const { return m_targets; }
    Point TargetCell() const { return m_targetCell; }
    int32_t Divisor() const { return m_divisor; }
    LuckResult Luck() const { return m_luck; }

protected:
    // Settled before the event is made and passed unchanged to the attack on each target, so all
    // targets of one strike share the same luck.
    LuckResult m_luck;
    int32_t m_divisor;
    Point m_targetCell;
    // Starts with the one target given to the constructor; attacks follow the order of the list,
    // which matters for shots because the first target is treated differently.
    std::vector<BattleUnit*> m_targets;
};

class MeleeEvent final : public StrikeEvent {
    ZV_TYPED_OBJECT(MeleeEvent)
public:
    MeleeEvent(BattleUnit& attacker, Point target, BattleUnit& first, int32_t divisor, int32_t extraPercent,
               bool retaliation, LuckResult luck);
    void OnStart(Battle& battle) override;
    void OnFinish(Battle& battle) override;
    bool Retaliation() const { return m_retaliation; }

private:
    bool m_retaliation;
    // Handed to Attack for every target of the blow; a shot passes 0 instead.
    int32_t m_extraPercent;
};

class ShootEvent final : public StrikeEvent {
    ZV_TYPED_OBJECT(ShootEvent)
public:
    ShootEvent(BattleUnit& shooter, Point target, BattleUnit& first, int32_t divisor, LuckResult luck)
        : StrikeEvent(EventShotTime, shooter, target, first, divisor, luck)
    { }
    void OnStart(Battle& battle) override;
    void OnFinish(Battle& battle) override;
};

// Overrides no hook, so it is always valid and ready and does nothing but take up its message
// time.
class PauseEvent final : public CombatEvent {
    ZV_TYPED_OBJECT(PauseEvent)
public:
    PauseEvent() : CombatEvent(EventMessageTime) { }
};

// The line is logged at the start and the finish changes nothing, so the duration only leaves time
// to read it. The morale result itself is not set here.
class HighMoraleEvent final : public StackEvent {
    ZV_TYPED_OBJECT(HighMoraleEvent)
public:
    explicit HighMoraleEvent(BattleUnit& stack) : StackEvent(EventMessageTime, stack) { }
    void OnStart(Battle& battle) override;
};

class LowMoraleEvent final : public StackEvent {
    ZV_TYPED_OBJECT(LowMoraleEvent)
public:
    explicit LowMoraleEvent(BattleUnit& stack) : StackEvent(EventMessageTime, stack) { }
    void OnStart(Battle& battle) override;
};

// Only announces the luck; the strike carries its own LuckResult, so this event does not alter the
// damage.
class GoodLuckEvent final : public StackEvent {
    ZV_TYPED_OBJECT(GoodLuckEvent)
public:
    explicit GoodLuckEvent(BattleUnit& stack) : StackEvent(EventMessageTime, stack) { }
    void OnStart(Battle& battle) override;
};

class BadLuckEvent final : public StackEvent {
    ZV_TYPED_OBJECT(BadLuckEvent)
public:
    explicit BadLuckEvent(BattleUnit& stack) : StackEvent(EventMessageTime, stack) { }
    void OnStart(Battle& battle) override;
};

// Pays the mana and marks the cast as used only in OnFinish, so an event that never finishes costs
// the caster nothing.
class SpellEvent final : public CombatEvent {
    ZV_TYPED_OBJECT(SpellEvent)
public:
    SpellEvent(SpellCasterTurn& caster, const CombatSpell& spell, Point target)
        : CombatEvent(EventBlowTime), m_caster(&caster), m_spell(&spell), m_target(target)
    { }
    bool IsValid() const override { return m_caster->IsValid(); }
    void OnStart(Battle& battle) override;
    void OnFinish(Battle& battle) override;
    const CombatSpell& Spell() const { return *m_spell; }
    Point TargetCell() const { return m_target; }
    // These three lists start empty, and whoever makes the event fills them through the
    // references. Affected stacks receive the spell at the finish; resisting ones only change
    // state and never reach Apply.
    std::vector<BattleUnit*>& Affected() { return m_affected; }
    std::vector<BattleUnit*>& Resisting() { return m_resisting; }
    // Used by the earthquake kind alone, which damages these elements and applies nothing to
    // stacks.
    std::vector<SiegeElement*>& Elements() { return m_elements; }

private:
    SpellCasterTurn* m_caster;
    const CombatSpell* m_spell;
    // Kept for readers of TargetCell(); the event's own steps work from the lists and do not look
    // at it.
    Point m_target;
    std::vector<BattleUnit*> m_affected;
    std::vector<BattleUnit*> m_resisting;
    std::vector<SiegeElement*> m_elements;
};

class CatapultEvent final : public CombatEvent {
    ZV_TYPED_OBJECT(CatapultEvent)
public:
    CatapultEvent(TurnEntry& catapult, int target)
        : CombatEvent(EventCatapultTime), m_catapult(&catapult), m_target(target)
    { }
    void OnStart(Battle& battle) override;
    void OnFinish(Battle& battle) override;
    // May be -1 until OnStart has picked an element, so read it after the start to learn what is
    // hit.
    int Target() const { return m_target; }

private:
    TurnEntry* m_catapult;
    int m_target;
};

// Belongs to the turret's turn entry rather than to a stack, so its validity is that of the entry.
class TurretShotEvent final : public CombatEvent {
    ZV_TYPED_OBJECT(TurretShotEvent)
public:
    TurretShotEvent(TurnEntry& turret, BattleUnit& target)
        : CombatEvent(EventShotTime), m_turret(&turret), m_target(&target)
    { }
    bool IsValid() const override { return m_turret->IsValid(); }
    void OnStart(Battle& battle) override;
    void OnFinish(Battle& battle) override;
    BattleUnit& Target() const { return *m_target; }

private:
    TurnEntry* m_turret;
    BattleUnit* m_target;
};

// Has no start step and does not change the stack's state or cell; it only adds the stack to the
// gate's list or removes it.
class GateEvent final : public StackEvent {
    ZV_TYPED_OBJECT(GateEvent)
public:
    GateEvent(BattleUnit& stack, GateElement& gate, bool entering)
        : StackEvent(EventStepTime, stack), m_gate(&gate), m_entering(entering)
    { }
    void OnFinish(Battle& battle) override;
    bool Entering() const { return m_entering; }

private:
    GateElement* m_gate;
    // True adds the stack to the gate, false takes it off.
    bool m_entering;
};

class MoatDamageEvent final : public StackEvent {
    ZV_TYPED_OBJECT(MoatDamageEvent)
public:
    MoatDamageEvent(const TurnEntry& source, BattleUnit& stack)
        : StackEvent(EventStepTime, stack), m_source(&source) { }
    void OnStart(Battle& battle) override;
    void OnFinish(Battle& battle) override;

private:
    // Read only for its participant, the side on whose account the moat damage is dealt.
    const TurnEntry* m_source;
};
