#pragma once

// The damage one blow or shot does, before luck. The attack-defence factor is single-precision floating
// point and the percent steps are integers that truncate toward zero, in a fixed order: the preview, the
// combat AI and the blow itself must all come to the same number, so the float steps are never fused or
// widened (the whole build uses -ffp-contract=off and no fast-math).

#include <cstdint>

struct DamageInputs {
    int32_t attackSkill = 1;
    int32_t defenseSkill = 1;
    int32_t attackBonus = 0;  // the attacker's ranged or melee attack bonus
    int32_t count = 1;
    int32_t roll = 1;
    bool ranged = false;
    int32_t shotDivisor = 1;
    bool meleePenalty = false;  // a shooter without the hand-to-hand ability, fighting in melee
    int32_t ownBonusPercent = 0;
    int32_t extraPercent = 0;
    int32_t reductionPercent = 0;  // the target's reduction against every attack
    int32_t kindReductionPercent = 0;  // the target's ranged or melee reduction
};

// The attack-defence factor, 0.2 to 3.0.
float DamageFactor(int32_t attackSkill, int32_t defenseSkill, int32_t attackBonus);
int32_t ComputeDamage(const DamageInputs& in);
