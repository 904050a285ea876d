#pragma once
// The creatures the tests name, by their rows in the creature table (CreatureTable.h). One definition
// for every test file, as a test program compiles several of its files together as one unit.

#include "game/model/armies/CreatureRecord.h"

inline constexpr CreatureId Peasant = 0;
inline constexpr CreatureId Archer = 1;
inline constexpr CreatureId Pikeman = 2;
inline constexpr CreatureId Cavalry = 4;
inline constexpr CreatureId Paladin = 5;
inline constexpr CreatureId Goblin = 6;
inline constexpr CreatureId Troll = 10;
inline constexpr CreatureId Pegasus = 15;
inline constexpr CreatureId Gargoyle = 19;
inline constexpr CreatureId Firebird = 29;
inline constexpr CreatureId Skeleton = 30;
inline constexpr CreatureId Lich = 32;
inline constexpr CreatureId Vampire = 33;
inline constexpr CreatureId Rogue = 36;
inline constexpr CreatureId Ghost = 38;
inline constexpr CreatureId Genie = 39;
