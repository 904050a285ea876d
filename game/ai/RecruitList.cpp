/*
 * Turns a castle's stocked dwellings into a buying order, then either prices it or spends on it.
 * The constructor picks and sorts the dwellings; one walk sums what a purse could buy without
 * touching anything, the other moves creatures from dwelling to army and charges the owner. Both
 * are greedy: an earlier dwelling takes all it can before the next is looked at.
 */
#include "game/ai/RecruitList.h"

#include "game/ai/AiLog.h"
#include "game/media/UiText.h"
#include "game/model/armies/CreatureTable.h"
#include "game/model/castles/BuildingKinds.h"
#include "game/model/castles/Castle.h"
#include "game/model/heroes/Player.h"

#include <algorithm>

RecruitList::RecruitList(Castle& castle) : m_owner(castle.OwnerPlayer()), m_castle(&castle)
{
    const BuildingList& buildings = castle.Buildings();
    for (int i = 0; i < buildings.Count(); ++i) {
        DwellingBuilding* dwelling = QueryAs<DwellingBuilding>(buildings.At(i));
        if (!dwelling || !dwelling->IsBuilt() || dwelling->Stock() <= 0)
            continue;
        const CreatureId creature = dwelling->Creature();
        if (creature < 0 || creature >= CreatureCount)
            continue;
        // The key falls as the level rises, so higher levels sort first: level 7 gives 248, level
        // 1 gives 254.
        m_dwellings.Insert(dwelling, 255 - CreatureOf(creature).level);
    }
}

uint32_t RecruitList::AffordablePower(const ResourceSet& resources) const
{
    // Each purchase is charged to this copy, so later dwellings see only what the earlier ones
    // left.
    ResourceSet left = resources;
    uint64_t power = 0;
    for (uint32_t i = 0; i < m_dwellings.Size(); ++i) {
        const DwellingBuilding& dwelling = *m_dwellings.ValueAt(i);
        const CreatureRecord& creature = CreatureOf(dwelling.Creature());
        const int32_t n = std::min(left.AffordableCount(creature.cost), dwelling.Stock());
        if (n <= 0)
            continue;
        power += uint64_t{static_cast<uint32_t>(n)} * creature.value;
        for (int k = 0; k < ResourceKindCount; ++k)
            left[k] -= n * creature.cost[k];
    }
    // The sum is kept in 64 bits and capped here, so a huge total cannot wrap round to a small
    // one.
    return static_cast<uint32_t>(std::min<uint64_t>(power, UINT32_MAX));
}

void RecruitList::RecruitUpTo(Army& army, uint32_t target, ResourceSet& spent)
{
    if (!m_owner)
        return;
    uint64_t sum = army.Strength();
    for (uint32_t i = 0; i < m_dwellings.Size() && sum < target; ++i) {
        DwellingBuilding& dwelling = *m_dwellings.ValueAt(i);
        const CreatureId type = dwelling.Creature();
        const CreatureRecord& creature = CreatureOf(type);
        if (!army.CanAccept(type))
            continue;
        // The owner's resources are read again for each dwelling, since the purchases below have
        // already been paid from them.
        uint64_t n =
            std::min<uint64_t>(static_cast<uint64_t>(std::max(0, m_owner->Resources().AffordableCount(creature.cost))),
                               static_cast<uint64_t>(std::max(0, dwelling.Stock())));
        // Enough creatures to reach the target: with target 1000, sum 400 and value 250, 600 / 250
        // + 1 = 3. An exact multiple buys one more than needed. The loop condition keeps target -
        // sum positive, and a creature of no value skips the division.
        if (creature.value > 0)
            n = std::min<uint64_t>(n, (target - sum) / creature.value + 1);
        if (n == 0)
            continue;
        const int32_t count = static_cast<int32_t>(n);
        AiLog(u"\t\tRecruiting creatures (%d %s)\n", count, UiTextString(CreatureGroupText(type)).Chars());
        sum += n * creature.value;
        army.AddCreatures(type, count);
        dwelling.SetStock(dwelling.Stock() - count);
        for (int k = 0; k < ResourceKindCount; ++k) {
            const int32_t price = count * creature.cost[k];
            m_owner->AddResource(k, -price);
            spent[k] += price;
        }
    }
}
