#pragma once
#include "game/media/UiTextIds.h"
#include "game/model/heroes/HeroStat.h"
#include "game/model/heroes/HeroTemplate.h"

#include <array>
#include <cstdint>

// The bonus a secondary skill adds to its holder's own bonus table at each level: row 3 x skill + level.
struct SkillBonusRow {
    int32_t stat = 0;
    int32_t amount = 0;
};

inline constexpr std::array<SkillBonusRow, SecondarySkillCount* SkillLevelCount> SkillBonusTable = {{
    /*  0 Estates      */ {38, 250}, {38, 500}, {38, 1000},
    /*  1 Leadership   */ {35, 1},   {35, 2},   {35, 3},
    /*  2 Luck         */ {36, 1},   {36, 2},   {36, 3},
    /*  3 Diplomacy    */ {11, 20},  {11, 40},  {11, 60},
    /*  4 Air Magic    */ {17, 1},   {17, 2},   {17, 3},
    /*  5 Earth Magic  */ {18, 1},   {18, 2},   {18, 3},
    /*  6 Fire Magic   */ {19, 1},   {19, 2},   {19, 3},
    /*  7 Water Magic  */ {20, 1},   {20, 2},   {20, 3},
    /*  8 Wisdom       */ {16, 1},   {16, 2},   {16, 3},
    /*  9 Necromancy   */ {12, 10},  {12, 20},  {12, 30},
    /* 10 Mysticism    */ {14, 2},   {14, 4},   {14, 6},
    /* 11 Intelligence */ {15, 25},  {15, 50},  {15, 100},
    /* 12 Resistance   */ {32, 5},   {32, 10},  {32, 20},
    /* 13 Sorcery      */ {13, 5},   {13, 10},  {13, 15},
    /* 14 Learning     */ {10, 5},   {10, 10},  {10, 15},
    /* 15 Scouting     */ {7, 2},    {7, 4},    {7, 6},
    /* 16 Logistics    */ {5, 10},   {5, 20},   {5, 30},
    /* 17 Pathfinding  */ {6, 25},   {6, 50},   {6, 75},
    /* 18 Archery      */ {25, 10},  {25, 25},  {25, 50},
    /* 19 Ballistics   */ {9, 1},    {9, 2},    {9, 3},
    /* 20 Offense      */ {26, 10},  {26, 20},  {26, 30},
    /* 21 Armorer      */ {29, 5},   {29, 10},  {29, 15},
}};

enum SecondarySkillId : int {
    SkillEstates = 0,
    SkillWisdom = 8,
    SkillNecromancy = 9,
    SkillScouting = 15,
};

inline constexpr int MaxKnownSkills = 8;
inline constexpr int SkillNameText(int skill)
{
    return UiTextId::SkillNames + skill;
}
inline constexpr int SkillDescriptionText(int skill, int level)
{
    return UiTextId::SkillDescriptions + 3 * skill + level;
}
