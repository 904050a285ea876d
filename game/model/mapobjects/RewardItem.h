#pragma once
#include <cstdint>
#include <vector>

// What one entry of a reward or item list gives; stored as a byte, so a file may hold a kind that is none
// of these (the readers refuse it).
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

// One entry of a reward or item list: {kind, sub-type, amount}.
struct RewardItem {
    RewardKind kind = RewardKind::Resource;
    int32_t subType = 0;
    int32_t amount = 0;

    bool operator==(const RewardItem&) const = default;
};

using RewardItemList = std::vector<RewardItem>;
