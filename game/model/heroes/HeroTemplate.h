#pragma once
#include "game/model/armies/ResourceSet.h"
#include "game/model/heroes/HeroStat.h"

#include <array>
#include <cstdint>
#include <memory_resource>
#include <vector>

inline constexpr int HeroClassCount = 6;  // Knight, Barbarian, Wizard, Warlock, Sorceress, Necromancer
inline constexpr int SecondarySkillCount = 22;
inline constexpr int SkillLevelCount = 3;  // basic, advanced, expert
inline constexpr int SpellCount = 46;

struct SkillEntry {
    uint8_t skill = 0;
    uint8_t level = 0;
    bool operator==(const SkillEntry&) const = default;
};

// One hero definition: the heroes of a game are built from these and pooled until they enter the map.
// Read from objects.dat, its lists take their room from the database's part store.
struct HeroTemplate {
    HeroTemplate() = default;
    explicit HeroTemplate(std::pmr::memory_resource* store) : skills(store), spells(store) { }

    uint16_t templateIndex = 0;
    uint16_t nameTextId = 0;
    uint32_t heroClass = 0;
    uint32_t pictureSpriteId = 0;  // the framed picture: hero screen, tavern, meeting, hero information
    uint32_t portraitSpriteId = 0;  // the small portrait: hero lists and buttons, level-up and surrender
    std::array<int32_t, HeroStatCount> bonus{};
    std::pmr::vector<SkillEntry> skills;
    std::pmr::vector<uint16_t> spells;
    ResourceSet recruitCost;  // what hiring the hero in a tavern costs
    bool operator==(const HeroTemplate&) const = default;
};
