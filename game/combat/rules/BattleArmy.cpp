/*
 * Builds one side's list of stacks from its army, adds summoned ones, and sums the list up while
 * and after the battle is fought. The participant must be set, by Populate or SetParticipant,
 * before AddStack dereferences it. Gone stacks count toward the losses but not toward the living
 * count, gold value or strength.
 */
#include "game/combat/rules/BattleArmy.h"

#include "game/model/armies/Army.h"
#include "game/model/armies/CreatureTable.h"

#include <algorithm>
#include <cstdint>

// Appends without clearing, so a second call needs Clear first. The faction morale is taken once
// from the whole army and given to each stack.
void BattleArmy::Populate(const Army& army, CombatParticipant& participant)
{
    m_participant = &participant;
    const int32_t morale = army.FactionMoraleModifier();
    for (int slot = 0; slot < ArmySlotCount; ++slot) {
        const CreatureStack& stack = army[slot];
        // Only creatures of the table fight; a damaged slot is left out rather than read past the table.
        if (stack.IsEmpty() || stack.type < 0 || stack.type >= CreatureCount || stack.count <= 0)
            continue;
        m_stacks.push_back(std::make_unique<BattleUnit>(stack, slot, participant, *m_log, *m_battle, morale));
    }
}

BattleUnit& BattleArmy::AddStack(const CreatureStack& slot, Point cell)
{
    // A summoned stack has no army slot, hence -1, and gets no faction morale.
    auto stack = std::make_unique<BattleUnit>(slot, -1, *m_participant, *m_log, *m_battle, 0);
    stack->SetCell(cell);
    m_stacks.push_back(std::move(stack));
    return *m_stacks.back();
}

void BattleArmy::WriteBack(Army& army) const
{
    for (const auto& stack : m_stacks)
        stack->WriteBack(army);
}

void BattleArmy::Clear()
{
    m_stacks.clear();
}

int32_t BattleArmy::LivingCount() const
{
    int32_t living = 0;
    for (const auto& stack : m_stacks)
        if (!stack->IsGone())
            ++living;
    return living;
}

int32_t BattleArmy::Losses() const
{
    // Summed in 64 bits and capped, so that huge losses cannot wrap round to a negative number.
    int64_t losses = 0;
    for (const auto& stack : m_stacks)
        losses += stack->Losses();
    return static_cast<int32_t>(std::min<int64_t>(losses, INT32_MAX));
}

int64_t BattleArmy::GoldValue() const
{
    int64_t value = 0;
    for (const auto& stack : m_stacks)
        if (!stack->IsGone())
            value += int64_t{stack->count} * stack->Record().cost.amounts[Gold];
    return value;
}

int64_t BattleArmy::Strength() const
{
    int64_t value = 0;
    for (const auto& stack : m_stacks)
        if (!stack->IsGone())
            value += int64_t{stack->count} * stack->Record().value;
    return value;
}
