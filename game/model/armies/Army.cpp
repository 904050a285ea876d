/*
 * Counts, rates and changes the seven creature slots of an army. The questions scan the slots in
 * order and read speed, value and faction from the creature records; growing, adding and merging
 * rewrite the counts in place, and sums stop at the largest int32_t. A slot is empty by its type
 * alone, so one that runs out must be reset as a whole, or its type would still count as occupied.
 */
#include "game/model/armies/Army.h"
#include "game/model/armies/CreatureTable.h"
#include <climits>

CreatureStack& CreatureStack::Set(CreatureId newType, int32_t newCount)
{
    type = newType;
    count = newCount;
    return *this;
}

void CreatureStack::Grow(int weeks)
{
    if (weeks <= 0 || IsEmpty())
        return;
    // Growth slows with level; a small stack (below two weeks of growth) grows at double pace.
    static constexpr int divisorByLevel[7] = {0, 9, 9, 10, 10, 11, 12};
    const CreatureRecord& record = CreatureOf(type);
    for (int week = 0; week < weeks; ++week) {
        int64_t d = divisorByLevel[record.level];
        // The pace is chosen anew each week and the gain is rounded up. At level 1 with a weekly
        // growth of 10, 15 creatures use 9 / 2 = 4 and become 19, then 24; from 20 on the divisor
        // stays 9, so 24 becomes 27.
        if (count < 2 * static_cast<int32_t>(record.weeklyGrowth))
            d /= 2;
        const int64_t grown = count + (count + d - 1) / d;
        count = grown > INT32_MAX ? INT32_MAX : static_cast<int32_t>(grown);
    }
}

int Army::StackCount() const
{
    int n = 0;
    for (const CreatureStack& s : slots)
        n += s.IsEmpty() ? 0 : 1;
    return n;
}

uint32_t Army::Strength() const
{
    uint32_t total = 0;
    for (const CreatureStack& s : slots)
        if (!s.IsEmpty())
            total += static_cast<uint32_t>(s.count) * CreatureOf(s.type).value;
    return total;
}

int Army::CountOf(CreatureId type) const
{
    int n = 0;
    for (const CreatureStack& s : slots)
        if (s.type == type)
            n += s.count;
    return n;
}

bool Army::CanAccept(CreatureId type) const
{
    for (const CreatureStack& s : slots)
        if (s.IsEmpty() || s.type == type)
            return true;
    return false;
}

int Army::SlowestSpeed() const
{
    // The cap is the starting value, so an empty army, or one of faster creatures, answers 21.
    int slowest = SlowestSpeedCap;
    for (const CreatureStack& s : slots)
        if (!s.IsEmpty() && CreatureOf(s.type).speed < slowest)
            slowest = CreatureOf(s.type).speed;
    return slowest;
}

int Army::WeakestSlot() const
{
    int best = -1;
    for (int i = 0; i < ArmySlotCount; ++i) {
        const CreatureStack& s = slots[i];
        // Compares the value of a single creature and ignores the count; a tie keeps the lower
        // slot.
        if (!s.IsEmpty() && (best < 0 || CreatureOf(s.type).value < CreatureOf(slots[best].type).value))
            best = i;
    }
    return best;
}

int Army::WeakestStack() const
{
    int best = -1;
    int64_t bestWeight = 0;
    for (int i = 0; i < ArmySlotCount; ++i) {
        const CreatureStack& s = slots[i];
        if (s.IsEmpty())
            continue;
        // Here the whole stack counts: 10 creatures of value 50 (500) are weaker than 2 of value
        // 300 (600). The product is taken in 64 bits because it can pass the 32-bit range.
        const int64_t weight = static_cast<int64_t>(s.count) * CreatureOf(s.type).value;
        if (best < 0 || weight < bestWeight) {
            best = i;
            bestWeight = weight;
        }
    }
    return best;
}

CreatureId Army::StrongestCreatureType() const
{
    CreatureId best = NoCreature;
    for (const CreatureStack& s : slots)
        if (!s.IsEmpty() && (best == NoCreature || CreatureOf(s.type).value > CreatureOf(best).value))
            best = s.type;
    return best;
}

int Army::FactionMoraleModifier() const
{
    bool seen[FactionCount + 1] = {};
    int distinct = 0;
    bool necropolis = false;
    for (const CreatureStack& s : slots) {
        if (s.IsEmpty())
            continue;
        const int faction = CreatureOf(s.type).faction;
        if (!seen[faction]) {
            seen[faction] = true;
            ++distinct;
        }
        necropolis = necropolis || faction == Necropolis + 1;
    }
    static constexpr int byDistinct[6] = {1, 1, 0, -1, -2, -3};
    // Five or more factions share the last entry. Three factions with Necropolis among them end at
    // -1 - 1 = -2, and Necropolis alone at 1 - 1 = 0.
    int modifier = byDistinct[distinct < 5 ? distinct : 5];
    if (necropolis)
        modifier -= 1;
    return modifier;
}

bool Army::AddCreatures(CreatureId type, int32_t n)
{
    if (n > 0) {
        int firstEmpty = -1;
        for (int i = 0; i < ArmySlotCount; ++i) {
            if (slots[i].type == type) {
                const int64_t sum = static_cast<int64_t>(slots[i].count) + n;
                slots[i].count = sum > INT32_MAX ? INT32_MAX : static_cast<int32_t>(sum);
                return true;
            }
            // The empty slot is only remembered, since a later slot may already hold the type and
            // takes precedence.
            if (firstEmpty < 0 && slots[i].IsEmpty())
                firstEmpty = i;
        }
        if (firstEmpty < 0)
            return false;
        slots[firstEmpty].Set(type, n);
        return true;
    }

    // Removing: take from each slot of the type in order until the amount is met; the rest is dropped.
    int64_t remaining = -static_cast<int64_t>(n);
    for (CreatureStack& s : slots) {
        if (s.type != type)
            continue;
        // Removing 5 from slots of 3 and 4 clears the first, carries 2 over and leaves 2 in the
        // second.
        if (s.count >= remaining) {
            s.count -= static_cast<int32_t>(remaining);
            remaining = 0;
        } else {
            remaining -= s.count;
            s.count = 0;
        }
        if (s.count <= 0)
            s = CreatureStack{};
        if (remaining == 0)
            break;
    }
    return true;
}

bool Army::MergeDuplicates()
{
    bool merged = false;
    for (int i = 0; i < ArmySlotCount - 1; ++i) {
        for (int j = i + 1; j < ArmySlotCount; ++j) {
            // Later stacks flow into the lowest slot of their type. The empty check keeps two
            // empty slots from counting as a merge.
            if (!slots[i].IsEmpty() && slots[j].type == slots[i].type) {
                const int64_t sum = static_cast<int64_t>(slots[i].count) + slots[j].count;
                slots[i].count = sum > INT32_MAX ? INT32_MAX : static_cast<int32_t>(sum);
                slots[j] = CreatureStack{};
                merged = true;
            }
        }
    }
    return merged;
}
