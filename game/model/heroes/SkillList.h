#pragma once

// A hero's secondary skills, in the order learnt, kept in step with the hero's own bonus table: for every
// (skill, level) held, that level's bonus row is in the table, and nothing else of the skill table is.
// Pairs naming a skill or level outside the table are refused, so no row outside it is ever applied.

#include "game/model/heroes/HeroTemplate.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

using StatTable = std::array<int32_t, HeroStatCount>;

class SkillList {
public:
    explicit SkillList(StatTable& bonus) : m_bonus(&bonus) { }
    SkillList(const SkillList&) = delete;
    SkillList& operator=(const SkillList&) = delete;

    // 0 basic, 1 advanced, 2 expert; -1 when the skill is not known.
    int LevelOf(int skill) const;
    // Appends the pair and adds its row (no test for duplicates or the limit of eight: callers test).
    // False, with nothing changed, for a skill or level outside the table.
    bool Add(int skill, int level);
    // One level up (subtracting the old row, adding the new one), or Add at basic when not known. False,
    // with nothing changed, for an unknown skill id or a skill already at expert.
    bool Raise(int skill);
    void AddAll(std::span<const SkillEntry> pairs);
    // Subtracts every pair's row and empties the list.
    void Clear();

    int Count() const { return static_cast<int>(m_skills.size()); }
    const SkillEntry& At(int i) const { return m_skills[static_cast<size_t>(i)]; }
    const std::vector<SkillEntry>& Entries() const { return m_skills; }

private:
    void ApplyRow(int skill, int level, int sign);

    StatTable* m_bonus;
    std::vector<SkillEntry> m_skills;
};
