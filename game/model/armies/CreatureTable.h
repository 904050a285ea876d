/*
 * Holds the creature figures as compile-time data and hands out rows by id. A row's place in the
 * array is its only link to the id, so rows can't be reordered or inserted without changing what
 * stored ids mean. For ids 0 to 35 the first two fields follow from that place: 23 / 6 + 1 = 4 is
 * the Red Dragon's faction and 23 % 6 + 1 = 6 its level, while rows from 36 on carry faction 0.
 * The cost lists amounts in ResourceKind order, so the Paladin's {1200, 0, 0, 0, 0, 1, 0} is 1200
 * gold and one crystal.
 */
#pragma once
#include "game/model/armies/CreatureRecord.h"
#include <array>

// The figures of every creature, indexed by CreatureId. Fields: level, faction, attack, defence, speed,
// width, flies, shots, hit points, damage min, damage max, cost, weekly growth, value, abilities.
inline constexpr std::array<CreatureRecord, CreatureCount> CreatureTable = {{
    /*  0 Peasant */ {1, 1, 1, 2, 4, 1, 0, 0, 2, 1, 1, {{25, 0, 0, 0, 0, 0, 0}}, 22, 15, 0},
    /*  1 Archer */ {2, 1, 5, 4, 5, 1, 0, 24, 10, 2, 3, {{200, 0, 0, 0, 0, 0, 0}}, 10, 140, DoubleShot},
    /*  2 Pikeman */ {3, 1, 5, 9, 5, 1, 0, 0, 25, 3, 4, {{250, 0, 0, 0, 0, 0, 0}}, 7, 250, 0},
    /*  3 Monk */ {4, 1, 7, 9, 7, 1, 0, 15, 30, 4, 6, {{325, 0, 0, 0, 0, 0, 0}}, 6, 409, NoMeleePenalty},
    /*  4 Cavalry */ {5, 1, 10, 9, 10, 2, 0, 0, 40, 5, 10, {{450, 0, 0, 0, 0, 0, 0}}, 5, 689, Charge},
    /*  5 Paladin */ {6, 1, 11, 13, 10, 1, 0, 0, 80, 10, 20, {{1200, 0, 0, 0, 0, 1, 0}}, 4, 1764, DoubleStrike},
    /*  6 Goblin */ {1, 2, 4, 1, 5, 1, 0, 0, 3, 1, 2, {{40, 0, 0, 0, 0, 0, 0}}, 20, 33, 0},
    /*  7 Orc */ {2, 2, 3, 4, 4, 1, 0, 5, 15, 3, 4, {{185, 0, 0, 0, 0, 0, 0}}, 10, 155, 0},
    /*  8 Warg rider */ {3, 2, 6, 4, 9, 2, 0, 0, 20, 3, 5, {{250, 0, 0, 0, 0, 0, 0}}, 8, 262, DoubleStrike},
    /*  9 Ogre */ {4, 2, 9, 7, 5, 1, 0, 0, 55, 5, 7, {{500, 0, 0, 0, 0, 0, 0}}, 6, 627, 0},
    /* 10 Troll */ {5, 2, 10, 6, 8, 1, 0, 15, 40, 7, 12, {{700, 0, 0, 0, 0, 0, 0}}, 5, 807, Regeneration},
    /* 11 Cyclops */ {6, 2, 12, 9, 9, 1, 0, 0, 100, 12, 24, {{1500, 0, 0, 0, 0, 1, 0}}, 4, 2036, TwoHexAttack},
    /* 12 Young mage */ {1, 3, 2, 1, 3, 1, 0, 5, 4, 1, 3, {{60, 0, 0, 0, 0, 0, 0}}, 18, 41, 0},
    /* 13 White wolf */ {2, 3, 5, 4, 8, 2, 0, 0, 15, 2, 3, {{150, 0, 0, 0, 0, 0, 0}}, 8, 149, 0},
    /* 14 Living armor */
    {3, 3, 6, 9, 4, 1, 0, 0, 35, 4, 5, {{300, 0, 0, 0, 0, 0, 0}}, 6, 401, Lifeless | SpellDamageReduction},
    /* 15 Pegasus */ {4, 3, 7, 7, 9, 2, 1, 0, 40, 5, 8, {{400, 0, 0, 0, 0, 0, 0}}, 5, 527, 0},
    /* 16 Mage */ {5, 3, 12, 8, 9, 1, 0, 15, 35, 7, 10, {{700, 0, 0, 0, 0, 0, 0}}, 5, 748, NoMeleePenalty},
    /* 17 Thor */ {6, 3, 13, 13, 14, 1, 0, 15, 300, 15, 30, {{3500, 0, 0, 0, 1, 0, 0}}, 3, 6950, NoMeleePenalty},
    /* 18 Centaur */ {1, 4, 3, 1, 5, 2, 0, 5, 5, 1, 2, {{60, 0, 0, 0, 0, 0, 0}}, 18, 47, 0},
    /* 19 Gargoyle */ {2, 4, 4, 7, 9, 1, 1, 0, 15, 2, 3, {{200, 0, 0, 0, 0, 0, 0}}, 8, 175, Lifeless},
    /* 20 Griffin */ {3, 4, 6, 6, 8, 2, 1, 0, 25, 3, 5, {{300, 0, 0, 0, 0, 0, 0}}, 6, 334, UnlimitedRetaliation},
    /* 21 Minotaur */ {4, 4, 9, 8, 8, 1, 0, 0, 50, 5, 10, {{500, 0, 0, 0, 0, 0, 0}}, 5, 682, 0},
    /* 22 Hydra */
    {5, 4, 8, 9, 4, 2, 0, 0, 60, 6, 12, {{750, 0, 0, 0, 0, 0, 0}}, 4, 872, NoRetaliation | AttackAllAdjacent},
    /* 23 Red Dragon */
    {6,
     4,
     13,
     12,
     13,
     2,
     1,
     0,
     250,
     20,
     40,
     {{4000, 0, 0, 0, 0, 0, 1}},
     3,
     8528,
     TwoHexAttack | ImmuneToAir | ImmuneToEarth | ImmuneToFire | ImmuneToWater},
    /* 24 Sprite */ {1, 5, 4, 2, 7, 1, 1, 0, 2, 1, 2, {{60, 0, 0, 0, 0, 0, 0}}, 20, 39, NoRetaliation},
    /* 25 Dwarf */ {2, 5, 6, 6, 5, 1, 0, 0, 20, 2, 4, {{250, 0, 0, 0, 0, 0, 0}}, 8, 190, MagicResistance},
    /* 26 Elf */ {3, 5, 5, 5, 8, 1, 0, 20, 15, 2, 4, {{300, 0, 0, 0, 0, 0, 0}}, 7, 194, DoubleShot},
    /* 27 Druid */ {4, 5, 8, 7, 8, 1, 0, 15, 25, 5, 8, {{400, 0, 0, 0, 0, 0, 0}}, 5, 433, NoMeleePenalty},
    /* 28 Unicorn */ {5, 5, 10, 9, 9, 2, 0, 0, 60, 7, 14, {{650, 0, 0, 0, 0, 0, 0}}, 4, 819, 0},
    /* 29 Firebird */
    {6, 5, 12, 11, 15, 2, 1, 0, 150, 20, 40, {{1700, 0, 0, 1, 0, 0, 0}}, 3, 3064, TwoHexAttack | ImmuneToFire},
    /* 30 Skeleton */ {1, 6, 3, 3, 5, 1, 0, 0, 4, 1, 3, {{65, 0, 0, 0, 0, 0, 0}}, 18, 62, Undead},
    /* 31 Zombie */ {2, 6, 5, 2, 5, 1, 0, 0, 20, 2, 3, {{200, 0, 0, 0, 0, 0, 0}}, 8, 153, Undead},
    /* 32 Lich */
    {3, 6, 7, 6, 7, 1, 0, 6, 25, 2, 3, {{330, 0, 0, 0, 0, 0, 0}}, 6, 320, NoMeleePenalty | DeathCloud | Undead},
    /* 33 Vampire */
    {4, 6, 8, 6, 9, 1, 1, 0, 40, 5, 7, {{650, 0, 0, 0, 0, 0, 0}}, 5, 746, NoRetaliation | Undead | LifeDrain},
    /* 34 Black Knight */ {5, 6, 8, 12, 9, 2, 0, 0, 50, 8, 14, {{850, 0, 0, 0, 0, 0, 0}}, 4, 795, Undead},
    /* 35 Plague */ {6, 6, 11, 9, 8, 2, 1, 15, 150, 20, 35, {{2500, 0, 0, 1, 0, 0, 0}}, 3, 3559, Undead},
    /* 36 Rogue */ {1, 0, 6, 1, 6, 1, 0, 0, 4, 1, 2, {{50, 0, 0, 0, 0, 0, 0}}, 8, 54, NoRetaliation},
    /* 37 Nomad */ {3, 0, 7, 5, 9, 2, 0, 0, 20, 2, 5, {{200, 0, 0, 0, 0, 0, 0}}, 6, 244, 0},
    /* 38 Ghost */ {5, 0, 8, 6, 7, 1, 1, 0, 20, 4, 6, {{1000, 0, 0, 0, 0, 0, 0}}, 4, 468, Undead | RaisesGhosts},
    /* 39 Genie */ {6, 0, 10, 9, 10, 1, 1, 0, 50, 20, 30, {{750, 0, 0, 0, 1, 0, 0}}, 3, 1725, DestroyHalf},
    /* 40 Medusa */ {4, 0, 8, 9, 5, 2, 0, 0, 35, 6, 10, {{350, 0, 0, 0, 0, 0, 0}}, 4, 600, 0},
    /* 41 Earth Elemental */
    {4, 0, 8, 8, 4, 1, 0, 0, 50, 4, 5, {{500, 0, 0, 0, 0, 0, 0}}, 4, 525, Lifeless | ImmuneToEarth},
    /* 42 Air Elemental */
    {4, 0, 7, 7, 7, 1, 0, 0, 35, 2, 8, {{500, 0, 0, 0, 0, 0, 0}}, 4, 428, Lifeless | ImmuneToAir},
    /* 43 Fire Elemental */
    {4, 0, 8, 6, 6, 1, 0, 0, 40, 4, 5, {{500, 0, 0, 0, 0, 0, 0}}, 4, 455, Lifeless | ImmuneToFire},
    /* 44 Water Elemental */
    {4, 0, 6, 8, 5, 1, 0, 0, 45, 3, 7, {{500, 0, 0, 0, 0, 0, 0}}, 4, 512, Lifeless | ImmuneToWater},
}};

// Precondition: the id is 0 to 44. NoCreature has no row, so code that may hold an empty army slot
// has to test for it before asking. The reference points into the constant table itself, not at a
// copy, so it stays valid for the whole run and may be kept. If CreatureCount is raised without
// adding a row, the array still compiles and the last row is all zeros: level 0, no hit points, no
// growth and no cost.
inline const CreatureRecord& CreatureOf(CreatureId id)
{
    // The index operator of std::array does no range check, and the cast to an unsigned type turns
    // -1 into a huge index rather than a small negative one. The range therefore has to be settled
    // where an id enters the program, as the readers of saved data do for armies, not here.
    return CreatureTable[static_cast<std::size_t>(id)];
}
