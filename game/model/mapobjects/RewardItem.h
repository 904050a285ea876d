#pragma once
#include <cstdint>
#include <vector>

// One entry of a reward or item list: {kind, sub-type, amount}. Kinds: 0 resource, 1 experience, 2 spell
// points, 3 travel points, 4 morale, 5 luck, 6 primary skill, 7 artifact, 8 spell, 9 creatures.
enum class RewardKind : int32_t {
    Resource = 0,
    Experience = 1,
    SpellPoints = 2,
    TravelPoints = 3,
    Morale = 4,
    Luck = 5,
    PrimarySkill = 6,
    Artifact = 7,
    Spell = 8,
    Creatures = 9,
};

struct RewardItem {
    int32_t kind = 0;
    int32_t subType = 0;
    int32_t amount = 0;

    bool operator==(const RewardItem&) const = default;
};

using RewardItemList = std::vector<RewardItem>;
