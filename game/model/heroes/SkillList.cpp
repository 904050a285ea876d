/*
 * Keeps a hero's learnt skills and mirrors them in a bonus table the list only points to. Add and
 * Raise change the list and the table together through ApplyRow, whose sign puts a row in or takes
 * the same row out, so Clear can undo exactly what was added.
 */
#include "game/model/heroes/SkillList.h"

#include "game/model/heroes/SecondarySkillTable.h"

namespace {

bool ValidPair(int skill, int level)
{
    return skill >= 0 && skill < SecondarySkillCount && level >= 0 && level < SkillLevelCount;
}

}  // namespace

void SkillList::ApplyRow(int skill, int level, int sign)
{
    // Rows lie three to a skill: skill 4 at level 2 reads row 3 * 4 + 2 = 14. The index is not
    // checked here, so the pair must already have passed ValidPair.
    const SkillBonusRow& row = SkillBonusTable[static_cast<size_t>(3 * skill + level)];
    (*m_bonus)[static_cast<size_t>(row.stat)] += sign * row.amount;
}

int SkillList::LevelOf(int skill) const
{
    for (const SkillEntry& entry : m_skills)
        if (entry.skill == skill)
            return entry.level;
    return -1;
}

bool SkillList::Add(int skill, int level)
{
    if (!ValidPair(skill, level))
        return false;
    m_skills.push_back({static_cast<uint8_t>(skill), static_cast<uint8_t>(level)});
    ApplyRow(skill, level, +1);
    return true;
}

bool SkillList::Raise(int skill)
{
    for (SkillEntry& entry : m_skills) {
        if (entry.skill != skill)
            continue;
        if (entry.level + 1 >= SkillLevelCount)
            return false;
        // The old row is found by the entry's level, so it has to come out before the level
        // changes.
        ApplyRow(entry.skill, entry.level, -1);
        entry.level = static_cast<uint8_t>(entry.level + 1);
        ApplyRow(entry.skill, entry.level, +1);
        return true;
    }
    return Add(skill, 0);
}

void SkillList::AddAll(std::span<const SkillEntry> pairs)
{
    // A refused pair is skipped and the rest are still added.
    for (const SkillEntry& pair : pairs)
        Add(pair.skill, pair.level);
}

void SkillList::Clear()
{
    for (const SkillEntry& entry : m_skills)
        ApplyRow(entry.skill, entry.level, -1);
    m_skills.clear();
}
