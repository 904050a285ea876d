#include "game/combat/rules/BattleDamage.h"

#include <algorithm>

#include "vuvoz/base/Rect.h"
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

// Single precision must mean single precision: no wider evaluation of the factor's steps.
static_assert(FLT_EVAL_METHOD == 0, "float expressions must be evaluated in float");

namespace {

// A percent step on the damage, taken in 64 bits and truncated toward zero.
int32_t Percent(int32_t damage, int32_t percent)
{
    return Clamp32(int64_t{damage} * percent / 100);
}

// The target's reduction: never below 1 by it (damage already 1 or less stays).
int32_t Reduce(int32_t damage, int32_t percent)
{
    if (percent == 0)
        return damage;
    const int32_t r = Percent(damage, percent);
    return damage - std::min(r, damage - 1);
}

}  // namespace

float DamageFactor(int32_t attackSkill, int32_t defenseSkill, int32_t attackBonus)
{
    const float f = static_cast<float>(attackSkill - defenseSkill);
    const float h = static_cast<float>(attackBonus) + f;
    if (h > 0.0f) {
        const float scaled = std::min(h, 20.0f) * 0.1f;
        return scaled + 1.0f;
    }
    const float scaled = std::max(h, -16.0f) * 0.05f;
    return scaled + 1.0f;
}

int32_t ComputeDamage(const DamageInputs& in)
{
    const float factor = DamageFactor(in.attackSkill, in.defenseSkill, in.attackBonus);
    const float scaledCount = factor * static_cast<float>(in.count);
    const float raw = scaledCount * static_cast<float>(in.roll);
    // Converting a float beyond the int range is undefined: clamp first.
    const float limited = std::clamp(raw, -2147483520.0f, 2147483520.0f);
    int32_t damage = std::max(1, static_cast<int32_t>(limited));

    if (in.ranged && in.shotDivisor > 1)
        damage = std::max(1, damage / in.shotDivisor);
    else if (!in.ranged && in.meleePenalty)
        damage = std::max(1, damage / 2);
    // A divisor on a blow comes only from a disabled stack's retaliation: it weakens like a shot's.
    if (!in.ranged && in.shotDivisor > 1)
        damage = std::max(1, damage / in.shotDivisor);

    if (in.ownBonusPercent != 0)
        damage = Clamp32(int64_t{damage} + Percent(damage, in.ownBonusPercent));
    if (in.extraPercent != 0)
        damage = Clamp32(int64_t{damage} + Percent(damage, in.extraPercent));

    damage = Reduce(damage, in.reductionPercent);
    damage = Reduce(damage, in.kindReductionPercent);
    // A negative percent must not turn a blow into healing.
    return std::max(0, damage);
}
