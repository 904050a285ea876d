#pragma once

// The decisions of a computer-controlled side in a battle: whether its hero casts a spell and at what,
// whether a losing computer hero retreats to one of its castles, and what the acting stack, the
// catapult or a turret does. It keeps no state; both battle drivers call it for the current turn, and
// each choice is queued through the battle's own actions, so it plays exactly like a player's command.
// In every choice a later candidate replaces the best only when it is strictly better.

#include <cstdint>
#include <vector>

#include "vuvoz/base/Rect.h"

class Battle;
class BattleUnit;
class CombatParticipant;
class CombatSpell;
class Hero;
struct BattleResult;
struct ShotTarget;

// What a spell's evaluation knows besides the stacks: the caster, the spell, the casting side and both
// sides' strengths.
struct SpellContext {
    const Hero* hero = nullptr;
    const CombatSpell* spell = nullptr;
    const CombatParticipant* participant = nullptr;
    int64_t enemyStrength = 0;
    int64_t ownStrength = 0;
};

// The worth of casting the spell on the stacks; 0 for nothing worth casting.
using SpellEvaluation = int32_t (*)(const std::vector<BattleUnit*>& stacks, const SpellContext& context);

class CombatAi {
public:
    // True when an action was queued; false when nothing acted or the stack waited or defended (the
    // turn has then moved on by itself).
    static bool ChooseAction(Battle& battle);
    // False when the acting computer hero leaves (the result's outcome, ending and castle filled in);
    // true to fight on.
    static bool CheckRetreat(Battle& battle, BattleResult& result);
    // True when the acting side's hero cast a spell.
    static bool ChooseSpell(Battle& battle);
    // Where the stack walks this turn toward the best of its approach targets, and the facing it asks
    // to end in; false when it has none.
    static bool ApproachMove(const Battle& battle, const BattleUnit& stack, Point& cell, int32_t& facing);
    // The attacking stack a turret shoots; none when every one is gone.
    static BattleUnit* ChooseSiegeTarget(const Battle& battle);

    static int32_t ShootTargetValue(const BattleUnit& stack, const ShotTarget& target, const BattleUnit& targetStack);
    static int32_t MeleeTargetValue(const BattleUnit& stack, const BattleUnit& target);
    // Null for a spell the computer never casts.
    static SpellEvaluation SpellEvaluator(const CombatSpell& spell);
    // What the spell costs at the school level, as the computer reckons it.
    static uint8_t SpellCost(const CombatSpell& spell, int level);

    static int32_t DamageSpellValue(const std::vector<BattleUnit*>& stacks, const SpellContext& context);
    static int32_t RaiseDeadValue(const std::vector<BattleUnit*>& stacks, const SpellContext& context);
    static int32_t SummonValue(const std::vector<BattleUnit*>& stacks, const SpellContext& context);
    static int32_t BlindValue(const std::vector<BattleUnit*>& stacks, const SpellContext& context);
    static int32_t DispelValue(const std::vector<BattleUnit*>& stacks, const SpellContext& context);
    static int32_t CureValue(const std::vector<BattleUnit*>& stacks, const SpellContext& context);
};
