/*
 * Holds the fixed spell data as compile-time tables, with small lookups over them. A spell id is
 * nothing but a position in SpellTable; the row found there leads on by its kind to a class in
 * CreateSpell, by its effect byte to a row of SpellEffectTable, and by the caster's school level
 * to one of four mastery entries. Moving or inserting a row therefore changes the meaning of every
 * id held elsewhere, such as those in a spell book.
 */
#pragma once
#include "game/media/UiTextIds.h"

// The 46 spells, one row each: where a spell is cast, its level, school, class, cost, lasting effect, and
// for each school level of the caster (none, basic, advanced, expert) its target flags, target mode and
// two strength values whose meaning the spell's class gives. Rows for none and basic are the same.

#include <array>
#include <cstdint>

// Also the extent of SpellTable: a row too many fails to compile, but a missing one compiles and
// leaves a zeroed last row, which would read as an adventure spell of DamageKind.
inline constexpr int SpellTableSize = 46;
// Must stay at or above SpellEffectCount, because SpellEffectOf recognises it only by its being
// out of range.
inline constexpr uint8_t NoSpellEffect = 255;

// Only Visions and Town Portal are AdventureUse. CreateSpell does not look at this value; it goes
// by the kind, so the two must agree in each row.
enum SpellUse : uint8_t {
    AdventureUse = 0,
    CombatUse = 1
};
// The order is binding: GetSpellSchoolLevel adds the number to StatAirSchool, and the resistance
// stats count from StatFirstSpellResistance in the same order, so fire is 21 + 2 = 23.
enum SpellSchool : uint8_t {
    AirSchool = 0,
    EarthSchool = 1,
    FireSchool = 2,
    WaterSchool = 3
};

// The rows of SpellTable write these as bare numbers, so renumbering a kind here would silently
// give its spells another class.
enum SpellKind : uint8_t {
    DamageKind = 0,
    EffectKind = 1,
    DisruptingRayKind = 2,
    RaiseDeadKind = 3,
    SummonKind = 4,
    BlessCurseKind = 5,
    BlindKind = 6,
    EarthquakeKind = 7,
    DispelKind = 8,
    CureKind = 9,
    TownPortalKind = 10,
    AntiMagicKind = 11,
    PrayerKind = 12,
    VisionsKind = 13,
};
inline constexpr int SpellKindCount = 14;

// Target flags: a stack passes when every bit that applies to it is set.
enum SpellTargetFlag : uint16_t {
    // A stack has one side, one nature and one shot state, so three bits decide. Precision's 93 is
    // 64 + 16 + 8 + 4 + 1: the caster's own stacks of any nature, but only those with shots, as 32
    // is absent.
    TargetOwnSide = 0x01,
    TargetOtherSide = 0x02,
    // The three natures single out targets by omission: Holy Word's 103 keeps undead and drops
    // living and lifeless, while Death Ripple's 115 keeps only living. Both have the two side
    // bits, so they reach the caster's own stacks too.
    TargetUndead = 0x04,
    TargetLifeless = 0x08,
    TargetLiving = 0x10,
    // Both shot bits must be set for a spell that does not care about shots; with neither, no
    // stack passes.
    TargetWithoutShots = 0x20,
    TargetWithShots = 0x40,
};

// Target modes, as the battle reads them.
enum SpellTargetMode : int16_t {
    TargetAdventureMap = 0,
    TargetNone = 1,
    TargetCastleWalls = 2,
    TargetOneStack = 3,
    TargetArea7 = 4,
    TargetArea19 = 5,
    TargetArea6 = 6,
    // The target flags still apply: Haste at expert, 125 with mode 7, means every stack of the
    // caster's own side.
    TargetEveryStack = 7,
};

// One school level's entry. The values are signed because harmful spells store negative changes,
// such as -3 in Slow. In stat-changing rows the first value equals a stat index and the second the
// amount: Haste's 34 is StatSpeedBonus. Such an index must not go through EffectValueA, which
// would scale it by spell power.
struct SpellMastery {
    int16_t targetFlags;
    int16_t targetMode;
    int16_t valueA;
    int16_t valueB;
};

// The rows fill these fields by position, so a field added or moved here has to be added or moved
// in all rows.
struct SpellInfo {
    uint8_t use;
    uint8_t level;  // 0-4, shown as 1-5
    uint8_t school;
    uint8_t kind;
    // Has to stay above level + 1, which GetSpellManaCost subtracts without a floor. The lowest
    // reduced cost in the table is 4, from the level 0 spells that cost 5.
    uint8_t cost;
    uint8_t effect;  // index into SpellEffectTable, or NoSpellEffect
    // Indexed by school level 0-3. As the first two entries match, a hero's first level in a
    // school lowers the cost but leaves the strength alone.
    std::array<SpellMastery, 4> mastery;
};

// Lightning Bolt read as an example: stored level 1, air, kind 0 for damage, cost 10, no lasting
// effect. An expert caster gets the last entry, 126, 3, 30, 0: one stack of the other side and a
// first value of 30, which EffectValueA turns into 120 at spell power 4 with no bonuses.
inline constexpr std::array<SpellInfo, SpellTableSize> SpellTable = {{
    /*  0 Magic Arrow */ {CombatUse,
                          0,
                          AirSchool,
                          0,
                          5,
                          NoSpellEffect,
                          {{{126, 3, 10, 0}, {126, 3, 10, 0}, {126, 3, 12, 0}, {126, 3, 15, 0}}}},
    /*  1 Protection from Earth */
    {CombatUse, 0, AirSchool, 1, 5, 0, {{{125, 3, 22, 30}, {125, 3, 22, 30}, {125, 3, 22, 50}, {125, 7, 22, 50}}}},
    /*  2 Haste */
    {CombatUse, 0, AirSchool, 1, 6, 1, {{{125, 3, 34, 3}, {125, 3, 34, 3}, {125, 3, 34, 5}, {125, 7, 34, 5}}}},
    /*  3 Shield */
    {CombatUse, 0, AirSchool, 1, 5, 2, {{{125, 3, 28, 15}, {125, 3, 28, 15}, {125, 3, 28, 30}, {125, 7, 28, 30}}}},
    /*  4 Disrupting Ray */
    {CombatUse, 1, AirSchool, 2, 10, 22, {{{126, 3, 3, 0}, {126, 3, 3, 0}, {126, 3, 4, 0}, {126, 3, 5, 0}}}},
    /*  5 Lightning Bolt */
    {CombatUse,
     1,
     AirSchool,
     0,
     10,
     NoSpellEffect,
     {{{126, 3, 25, 0}, {126, 3, 25, 0}, {126, 3, 27, 0}, {126, 3, 30, 0}}}},
    /*  6 Precision */
    {CombatUse, 1, AirSchool, 1, 8, 3, {{{93, 3, 30, 3}, {93, 3, 30, 3}, {93, 3, 30, 5}, {93, 7, 30, 5}}}},
    /*  7 Air Shield */
    {CombatUse, 1, AirSchool, 1, 12, 4, {{{125, 3, 27, 25}, {125, 3, 27, 25}, {125, 3, 27, 50}, {125, 7, 27, 50}}}},
    /*  8 Holy Word */
    {CombatUse,
     2,
     AirSchool,
     0,
     15,
     NoSpellEffect,
     {{{103, 7, 10, 0}, {103, 7, 10, 0}, {103, 7, 12, 0}, {103, 7, 15, 0}}}},
    /*  9 Counterstrike */
    {CombatUse, 3, AirSchool, 1, 20, 5, {{{125, 3, 37, 1}, {125, 3, 37, 1}, {125, 3, 37, 2}, {125, 3, 37, 3}}}},
    /* 10 Resurrect */
    {CombatUse,
     4,
     AirSchool,
     3,
     25,
     NoSpellEffect,
     {{{113, 3, 40, 1}, {113, 3, 40, 1}, {113, 3, 45, 1}, {113, 3, 50, 1}}}},
    /* 11 Air Elemental */
    {CombatUse,
     4,
     AirSchool,
     4,
     25,
     NoSpellEffect,
     {{{127, 1, 42, 3}, {127, 1, 42, 3}, {127, 1, 42, 4}, {127, 1, 42, 5}}}},
    /* 12 Protection from Air */
    {CombatUse, 0, EarthSchool, 1, 5, 6, {{{125, 3, 21, 30}, {125, 3, 21, 30}, {125, 3, 21, 50}, {125, 7, 21, 50}}}},
    /* 13 Slow */
    {CombatUse, 0, EarthSchool, 1, 6, 7, {{{126, 3, 34, -3}, {126, 3, 34, -3}, {126, 3, 34, -6}, {126, 7, 34, -6}}}},
    /* 14 Stone Skin */
    {CombatUse, 0, EarthSchool, 1, 5, 8, {{{125, 3, 1, 3}, {125, 3, 1, 3}, {125, 3, 1, 6}, {125, 7, 1, 6}}}},
    /* 15 Visions */
    {AdventureUse, 1, EarthSchool, 13, 10, NoSpellEffect, {{{0, 0, 5, 0}, {0, 0, 5, 0}, {0, 0, 10, 0}, {0, 0, 15, 0}}}},
    /* 16 Earthquake */
    {CombatUse,
     2,
     EarthSchool,
     7,
     15,
     NoSpellEffect,
     {{{127, 2, 2, 0}, {127, 2, 2, 0}, {127, 2, 3, 0}, {127, 2, 4, 0}}}},
    /* 17 Sorrow */
    {CombatUse, 3, EarthSchool, 1, 16, 9, {{{122, 3, 35, -1}, {122, 3, 35, -1}, {122, 3, 35, -2}, {122, 7, 35, -2}}}},
    /* 18 Meteor Shower */
    {CombatUse,
     3,
     EarthSchool,
     0,
     18,
     NoSpellEffect,
     {{{127, 4, 25, 0}, {127, 4, 25, 0}, {127, 4, 27, 0}, {127, 4, 30, 0}}}},
    /* 19 Town Portal */
    {AdventureUse, 4, EarthSchool, 10, 25, NoSpellEffect, {{{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 1, 0}}}},
    /* 20 Implosion */
    {CombatUse,
     4,
     EarthSchool,
     0,
     25,
     NoSpellEffect,
     {{{126, 3, 60, 0}, {126, 3, 60, 0}, {126, 3, 70, 0}, {126, 3, 80, 0}}}},
    /* 21 Earth Elemental */
    {CombatUse, 4, EarthSchool, 4, 25, NoSpellEffect, {{{0, 1, 41, 3}, {0, 1, 41, 3}, {0, 1, 41, 4}, {0, 1, 41, 5}}}},
    /* 22 Bloodlust */
    {CombatUse, 0, FireSchool, 1, 5, 10, {{{125, 3, 31, 3}, {125, 3, 31, 3}, {125, 3, 31, 6}, {125, 7, 31, 6}}}},
    /* 23 Protection from Water */
    {CombatUse, 0, FireSchool, 1, 5, 11, {{{125, 3, 24, 30}, {125, 3, 24, 30}, {125, 3, 24, 50}, {125, 7, 24, 50}}}},
    /* 24 Curse */
    {CombatUse, 0, FireSchool, 5, 6, 12, {{{122, 3, -1, 34}, {122, 3, -1, 34}, {122, 3, -1, 34}, {122, 7, -1, 34}}}},
    /* 25 Blind */
    {CombatUse, 1, FireSchool, 6, 10, 13, {{{114, 3, 2, 0}, {114, 3, 2, 0}, {114, 3, 4, 0}, {114, 3, 0, 0}}}},
    /* 26 Weakness */
    {CombatUse, 1, FireSchool, 1, 8, 14, {{{126, 3, 0, -3}, {126, 3, 0, -3}, {126, 3, 0, -6}, {126, 7, 0, -6}}}},
    /* 27 Death Ripple */
    {CombatUse,
     1,
     FireSchool,
     0,
     10,
     NoSpellEffect,
     {{{115, 7, 5, 0}, {115, 7, 5, 0}, {115, 7, 7, 0}, {115, 7, 10, 0}}}},
    /* 28 Fireball */
    {CombatUse,
     2,
     FireSchool,
     0,
     15,
     NoSpellEffect,
     {{{127, 4, 15, 0}, {127, 4, 15, 0}, {127, 4, 17, 0}, {127, 4, 20, 0}}}},
    /* 29 Misfortune */
    {CombatUse, 2, FireSchool, 1, 12, 15, {{{126, 3, 36, -1}, {126, 3, 36, -1}, {126, 3, 36, -2}, {126, 7, 36, -2}}}},
    /* 30 Animate Dead */
    {CombatUse,
     2,
     FireSchool,
     3,
     15,
     NoSpellEffect,
     {{{101, 3, 40, 1}, {101, 3, 40, 1}, {101, 3, 45, 1}, {101, 3, 50, 1}}}},
    /* 31 Fireblast */
    {CombatUse,
     3,
     FireSchool,
     0,
     16,
     NoSpellEffect,
     {{{127, 5, 15, 0}, {127, 5, 15, 0}, {127, 5, 17, 0}, {127, 5, 20, 0}}}},
    /* 32 Armageddon */
    {CombatUse,
     4,
     FireSchool,
     0,
     30,
     NoSpellEffect,
     {{{127, 7, 40, 0}, {127, 7, 40, 0}, {127, 7, 45, 0}, {127, 7, 50, 0}}}},
    /* 33 Fire Elemental */
    {CombatUse,
     4,
     FireSchool,
     4,
     25,
     NoSpellEffect,
     {{{127, 1, 43, 3}, {127, 1, 43, 3}, {127, 1, 43, 4}, {127, 1, 43, 5}}}},
    /* 34 Bless */
    {CombatUse, 0, WaterSchool, 5, 5, 16, {{{121, 3, 1, 24}, {121, 3, 1, 24}, {121, 3, 1, 24}, {121, 7, 1, 24}}}},
    /* 35 Protection from Fire */
    {CombatUse, 0, WaterSchool, 1, 5, 17, {{{125, 3, 23, 30}, {125, 3, 23, 30}, {125, 3, 23, 50}, {125, 7, 23, 50}}}},
    /* 36 Dispel */
    {CombatUse,
     0,
     WaterSchool,
     8,
     5,
     NoSpellEffect,
     {{{125, 3, 0, 0}, {125, 3, 0, 0}, {127, 3, 0, 0}, {127, 7, 0, 0}}}},
    /* 37 Cure */
    {CombatUse,
     0,
     WaterSchool,
     9,
     6,
     NoSpellEffect,
     {{{113, 3, 5, 0}, {113, 3, 5, 0}, {113, 3, 7, 0}, {113, 7, 7, 0}}}},
    /* 38 Cold Ray */
    {CombatUse,
     1,
     WaterSchool,
     0,
     8,
     NoSpellEffect,
     {{{126, 3, 20, 0}, {126, 3, 20, 0}, {126, 3, 22, 0}, {126, 3, 25, 0}}}},
    /* 39 Fortune */
    {CombatUse, 1, WaterSchool, 1, 7, 18, {{{125, 3, 36, 1}, {125, 3, 36, 1}, {125, 3, 36, 2}, {125, 7, 36, 2}}}},
    /* 40 Mirth */
    {CombatUse, 2, WaterSchool, 1, 12, 19, {{{121, 3, 35, 1}, {121, 3, 35, 1}, {121, 3, 35, 2}, {121, 7, 35, 2}}}},
    /* 41 Cold Ring */
    {CombatUse,
     2,
     WaterSchool,
     0,
     12,
     NoSpellEffect,
     {{{126, 6, 10, 0}, {126, 6, 10, 0}, {126, 6, 12, 0}, {126, 6, 15, 0}}}},
    /* 42 Anti-Magic */
    {CombatUse, 2, WaterSchool, 11, 15, 20, {{{125, 3, 7, 0}, {125, 3, 7, 0}, {125, 3, 15, 0}, {125, 3, 31, 0}}}},
    /* 43 Prayer */
    {CombatUse, 3, WaterSchool, 12, 18, 21, {{{121, 3, 2, 0}, {121, 3, 2, 0}, {121, 3, 4, 0}, {121, 7, 4, 0}}}},
    /* 44 Water Elemental */
    {CombatUse, 4, WaterSchool, 4, 25, NoSpellEffect, {{{0, 1, 44, 3}, {0, 1, 44, 3}, {0, 1, 44, 4}, {0, 1, 44, 5}}}},
    /* 45 Summon Sprites */
    {CombatUse, 1, WaterSchool, 4, 8, NoSpellEffect, {{{0, 1, 24, 5}, {0, 1, 24, 5}, {0, 1, 24, 7}, {0, 1, 24, 10}}}},
}};

enum SpellPolarity : uint16_t {
    Beneficial = 1,
    Harmful = 2
};

// The name is held as a text id, to be looked up by whoever shows it. In each row it is 1313 plus
// the id of the spell that leaves the effect: Haste, spell 2, has 1315.
struct SpellEffectInfo {
    uint16_t polarity;
    uint16_t nameTextId;
};

inline constexpr int SpellEffectCount = 23;
// Rows follow the ids of the spells that point to them, except the last, 22, which belongs to
// Disrupting Ray, spell 4. A new effect goes at the end, since the effect bytes in SpellTable are
// positions here.
inline constexpr std::array<SpellEffectInfo, SpellEffectCount> SpellEffectTable = {{
    {Beneficial, 1314}, {Beneficial, 1315}, {Beneficial, 1316}, {Beneficial, 1319}, {Beneficial, 1320},
    {Beneficial, 1322}, {Beneficial, 1325}, {Harmful, 1326},    {Beneficial, 1327}, {Harmful, 1330},
    {Beneficial, 1335}, {Beneficial, 1336}, {Harmful, 1337},    {Harmful, 1338},    {Harmful, 1339},
    {Harmful, 1342},    {Beneficial, 1347}, {Beneficial, 1348}, {Beneficial, 1352}, {Beneficial, 1353},
    {Beneficial, 1355}, {Beneficial, 1356}, {Harmful, 1317},
}};

constexpr bool IsSpellId(int32_t spell)
{
    return spell >= 0 && spell < SpellTableSize;
}
// The row of a spell; only for an id that IsSpellId accepts.
constexpr const SpellInfo& SpellInfoOf(int32_t spell)
{
    // The index is not checked: a negative id would become a huge size_t and read far outside the
    // array.
    return SpellTable[static_cast<size_t>(spell)];
}
// The lasting effect's row of a spell; null for a spell that leaves none.
constexpr const SpellEffectInfo* SpellEffectOf(int32_t spell)
{
    // The id is tested first, so the row is read only when it exists. Magic Arrow's 255 is not
    // below 23 and gives null; Haste's 1 gives the second row.
    return IsSpellId(spell) && SpellInfoOf(spell).effect < SpellEffectCount
        ? &SpellEffectTable[SpellInfoOf(spell).effect]
        : nullptr;
}
// Name texts lie one after another in id order. The id is not checked, so one outside the table
// yields some other text's id.
constexpr int SpellNameText(int32_t spell)
{
    return UiTextId::SpellNames + spell;
}
constexpr int SpellDescriptionText(int32_t spell, int schoolLevel)
{
    // Each spell has four texts in a row, one per school level, with the level held to 0-3: Haste
    // at expert is 4 * 2 + 3 = 11 past the first.
    return UiTextId::SpellDescriptions + 4 * spell + (schoolLevel < 0 ? 0 : schoolLevel > 3 ? 3 : schoolLevel);
}
