#pragma once
#include "game/media/UiTextIds.h"
#include "game/model/armies/ResourceSet.h"
#include <cstdint>

// Index 0-44 into the creature table: six creatures by level for each race in race order, then nine
// neutrals; -1 is no creature.
using CreatureId = int32_t;
inline constexpr CreatureId NoCreature = -1;
inline constexpr int CreatureCount = 45;
inline constexpr int FirstNeutralCreature = 36;

// Race of castles, hero classes and creatures.
using FactionId = int32_t;
enum Faction : int {
    Citadel = 0,
    Stronghold = 1,
    Tower = 2,
    Dungeon = 3,
    Fortress = 4,
    Necropolis = 5,
};
inline constexpr int FactionCount = 6;

// Ability bits of a creature; the creature information dialog lists text 1196 + bit for each set bit.
enum CreatureAbility : uint32_t {
    DoubleShot = 1u << 0,
    DoubleStrike = 1u << 1,
    NoMeleePenalty = 1u << 2,
    NoRetaliation = 1u << 3,
    UnlimitedRetaliation = 1u << 4,
    TwoHexAttack = 1u << 5,
    AttackAllAdjacent = 1u << 6,
    DeathCloud = 1u << 7,
    Undead = 1u << 8,
    Lifeless = 1u << 9,
    Regeneration = 1u << 10,
    Charge = 1u << 11,
    ImmuneToAir = 1u << 12,
    ImmuneToEarth = 1u << 13,
    ImmuneToFire = 1u << 14,
    ImmuneToWater = 1u << 15,
    MagicResistance = 1u << 16,
    SpellDamageReduction = 1u << 17,
    RaisesGhosts = 1u << 18,
    DestroyHalf = 1u << 19,
    LifeDrain = 1u << 20,
};
inline constexpr int CreatureAbilityCount = 21;

// The figures of one creature.
struct CreatureRecord {
    uint8_t level;  // 1-6
    uint8_t faction;  // race + 1 for a race's creature, 0 for a neutral one
    uint8_t attack;
    uint8_t defence;
    uint8_t speed;
    uint8_t width;  // battlefield hexes: 1 or 2
    uint8_t flies;
    uint8_t shots;  // ammunition at the start of a battle; 0 without a ranged attack
    uint16_t hitPoints;
    uint16_t damageMin;
    uint16_t damageMax;
    ResourceSet cost;
    uint16_t weeklyGrowth;
    uint16_t value;  // fighting value of one creature
    uint32_t abilities;  // CreatureAbility bits

    constexpr bool Has(CreatureAbility ability) const { return (abilities & ability) != 0; }
};

// Name texts of a creature: the singular, a title form and a group form, three consecutive ids.
constexpr int CreatureNameText(CreatureId id)
{
    return UiTextId::CreatureNames + 3 * id;
}
constexpr int CreatureTitleText(CreatureId id)
{
    return UiTextId::CreatureTitleNames + 3 * id;
}
constexpr int CreatureGroupText(CreatureId id)
{
    return UiTextId::CreatureGroupNames + 3 * id;
}
