#pragma once
#include <cstdint>

// What a level-up offers: one primary stat (0-3) that rises in any case and up to two secondary skills.
struct LevelUpChoice {
    int32_t primary = 0;
    int32_t firstSkill = -1;  // skill id, -1 none
    int32_t secondSkill = -1;  // skill id, -1 none
    bool operator==(const LevelUpChoice&) const = default;
};
