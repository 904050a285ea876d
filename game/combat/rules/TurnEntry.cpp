/*
 * Answers a unit turn's validity, right to wait and speed from its stack's present state.
 */
#include "game/combat/rules/TurnEntry.h"

#include "game/combat/rules/BattleUnit.h"

bool UnitTurn::IsValid() const
{
    return !m_stack->IsGone();
}

bool UnitTurn::CanWait() const
{
    return !m_stack->Waited();
}

int32_t UnitTurn::Speed() const
{
    return m_stack->Speed();
}
