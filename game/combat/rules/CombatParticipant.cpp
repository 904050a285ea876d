#include "game/combat/rules/CombatParticipant.h"

#include <algorithm>
#include <limits>

void CombatParticipant::AddDamage(int32_t hitPoints)
{
    // A long battle's total is held within 32 bits rather than wrapping.
    const int64_t total = int64_t{m_damageTotal} + hitPoints;
    m_damageTotal = static_cast<int32_t>(std::clamp<int64_t>(total, 0, std::numeric_limits<int32_t>::max()));
}
