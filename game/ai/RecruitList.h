#pragma once

// The creatures a castle can sell: every built dwelling with creatures available, highest creature level
// first (dwellings of one level in the castle's building order). Used to raise garrisons, by heroes
// restocking in a castle and to rate what a castle offers.

#include "game/model/armies/ResourceSet.h"
#include "vuvoz/base/SortedArray.h"

#include <cstdint>

class Army;
class Castle;
class DwellingBuilding;
class Player;

inline constexpr uint32_t NoPowerLimit = 0xFFFFFFFFu;

class RecruitList {
public:
    explicit RecruitList(Castle& castle);

    // The fighting value the resources would buy, dwelling by dwelling; nothing is bought.
    uint32_t AffordablePower(const ResourceSet& resources) const;
    // Buys into the army until its strength reaches the target (NoPowerLimit: everything affordable),
    // paying from the owner's stock; `spent` grows by what was paid.
    void RecruitUpTo(Army& army, uint32_t target, ResourceSet& spent);

    uint32_t Size() const { return m_dwellings.Size(); }

private:
    Player* m_owner;
    Castle* m_castle;
    SortedArray<DwellingBuilding*> m_dwellings;
};
