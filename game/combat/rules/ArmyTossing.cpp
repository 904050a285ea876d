/*
 * Deals the stacks of two armies out again: they are copied into a pool sorted by weight, stacks
 * of one creature are merged, and both armies are emptied and refilled from the front of the pool.
 * The pool is the sole holder of the creatures between Clear and the dealing, so each entry must
 * find a slot in one of the two armies.
 */
#include "game/combat/rules/ArmyTossing.h"

#include <algorithm>
#include <vector>

#include "game/model/armies/Army.h"
#include "game/model/armies/CreatureTable.h"

namespace {

struct PoolEntry {
    int64_t key;  // minus the weight: the heaviest first
    CreatureStack stack;
};

int64_t Weight(const CreatureStack& stack, uint32_t flags)
{
    const CreatureRecord& record = CreatureOf(stack.type);
    // Ten creatures of value 80 weigh 800 by value, and at speed 6 the speed flag makes that 800 x
    // 3 = 2400. The count is widened first so that big stacks do not overflow.
    int64_t weight = (flags & TossByValue) != 0 ? int64_t{stack.count} * record.value : 1;
    if ((flags & TossBySpeed) != 0)
        weight *= record.speed / 2;
    return weight;
}

void Pool(std::vector<PoolEntry>& pool, const CreatureStack& stack, uint32_t flags)
{
    if (stack.IsEmpty() || stack.type < 0 || stack.type >= CreatureCount || stack.count <= 0)
        return;
    const PoolEntry entry{-Weight(stack, flags), stack};
    // Equal weights keep the order they were pooled in: slot by slot, the first army's before the
    // second's.
    const auto at = std::upper_bound(pool.begin(), pool.end(), entry.key,
                                     [](int64_t key, const PoolEntry& e) { return key < e.key; });
    pool.insert(at, entry);
}

}  // namespace

void TossArmies(Army& first, Army& second, uint32_t flags, uint32_t targetPower)
{
    std::vector<PoolEntry> pool;
    for (int slot = 0; slot < ArmySlotCount; ++slot) {
        Pool(pool, first[slot], flags);
        Pool(pool, second[slot], flags);
    }
    for (size_t i = 0; i < pool.size(); ++i)
        for (size_t j = i + 1; j < pool.size();) {
            if (pool[j].stack.type == pool[i].stack.type) {
                pool[i].stack.count += pool[j].stack.count;
                pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(j));
            } else {
                ++j;
            }
        }
    first.Clear();
    second.Clear();

    if (targetPower != 0) {
        bool filling = true;
        for (const PoolEntry& entry : pool) {
            // Once the target is reached, filling stays off. With a target of 100 and strengths of
            // 60 and then 110 after two entries, the third goes to the second army.
            filling = filling && first.Strength() < targetPower;
            // Each army holds seven kinds; what the one cannot take goes to the other (fourteen hold all).
            Army& to = filling ? first : second;
            Army& other = filling ? second : first;
            if (!to.AddCreatures(entry.stack.type, entry.stack.count))
                other.AddCreatures(entry.stack.type, entry.stack.count);
        }
        if (second.StackCount() == 0 && (flags & TossLeaveOneBehind) != 0) {
            const int weakest = first.WeakestSlot();
            if (weakest >= 0) {
                second.AddCreatures(first[weakest].type, 1);
                if (--first[weakest].count <= 0)
                    first.ClearSlot(weakest);
            }
        }
        return;
    }
    for (size_t i = 0; i < pool.size(); ++i) {
        // Entries 0 to 6 fill the first army and 7 to 13 the second; entry 9 lands in the second's
        // slot 2.
        Army& to = i < ArmySlotCount ? first : second;
        to[static_cast<int>(i % ArmySlotCount)] = pool[i].stack;
    }
}
