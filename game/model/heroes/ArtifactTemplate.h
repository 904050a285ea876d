#pragma once
#include "game/media/UiSprite.h"
#include "game/model/heroes/HeroStat.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

inline constexpr uint16_t UltimateArtifactId = 0xF00;
inline constexpr uint16_t NoArtifact = 0xFFFF;
inline constexpr uint16_t RandomArtifactBase = 0xFF00;  // + level: a random artifact of that level (0 any)
// The ultimate artifact's name and description texts: the one without a hero, then + 1 + the carrier's class.
inline constexpr uint16_t UltimateArtifactNameText = 918;
inline constexpr uint16_t UltimateArtifactDescriptionText = 1013;

class GameRandom;
class Hero;

// An artifact definition; the artifact id is its index in the ArtifactTemplateList. Its effects are pure
// additions to and subtractions from the wearer's own bonus table, so an artifact removed after being
// applied leaves the table as it was, whatever changed in between.
class ArtifactTemplate {
public:
    virtual ~ArtifactTemplate() = default;
    virtual uint16_t NameTextId() const { return nameTextId; }
    // The hero is ignored except by the ultimate artifact.
    virtual uint16_t DescriptionTextId(const Hero* hero) const
    {
        (void)hero;
        return descriptionTextId;
    }
    // Run when the artifact goes into a body slot and when it leaves it (never for the backpack).
    virtual void Apply(Hero& hero) const { (void)hero; }
    virtual void Remove(Hero& hero) const { (void)hero; }
    // False when the hero is below the minimum level or lacks the required skill.
    bool IsAllowedFor(const Hero& hero) const;
    // The bonus table of a bonus artifact; null for the others.
    virtual const std::array<int32_t, HeroStatCount>* BonusTable() const { return nullptr; }

    uint16_t nameTextId = 0;
    uint16_t descriptionTextId = 0;
    uint32_t type = 1;  // 1 bonus artifact; 2, 3 and 4 special artifacts; 0xF00 the ultimate artifact
    uint32_t level = 0;
    uint32_t bodySlotKind = 0;
    uint16_t minimumHeroLevel = 0;  // 0: any
    int32_t requiredSkill = -1;  // -1: none
    uint32_t spriteId = 0;
};

// Type 1: adds its bonus table to the wearer's own bonus table while it is worn.
class BonusArtifactTemplate final : public ArtifactTemplate {
public:
    std::array<int32_t, HeroStatCount> bonus{};
    const std::array<int32_t, HeroStatCount>* BonusTable() const override { return &bonus; }
    void Apply(Hero& hero) const override;
    void Remove(Hero& hero) const override;
};

struct UltimateBonus {
    int32_t stat = 0;
    int32_t amount = 0;
};
// Seven (stat, amount) pairs per hero class that the ultimate artifact adds to its carrier.
inline constexpr std::array<std::array<UltimateBonus, 7>, 6> UltimateClassBonuses = {{
    {{{38, 5000}, {0, 4}, {1, 4}, {2, 4}, {3, 4}, {5, 20}, {34, 2}}},  // Knight
    {{{38, 5000}, {0, 4}, {1, 4}, {2, 4}, {3, 4}, {32, 30}, {26, 0}}},  // Barbarian
    {{{38, 5000}, {0, 4}, {1, 4}, {2, 6}, {3, 6}, {32, 0}, {26, 0}}},  // Wizard
    {{{38, 5000}, {0, 4}, {1, 4}, {2, 6}, {3, 6}, {32, 0}, {26, 0}}},  // Warlock
    {{{38, 5000}, {0, 4}, {1, 4}, {2, 6}, {3, 6}, {32, 0}, {26, 0}}},  // Sorceress
    {{{38, 5000}, {0, 4}, {1, 4}, {2, 4}, {3, 4}, {12, 15}, {26, 0}}},  // Necromancer
}};
// The power the ultimate artifact gives each class: Knight none, then 0-4.
inline constexpr std::array<int32_t, 6> UltimatePowerByClass = {-1, 0, 1, 2, 3, 4};

// The one artifact that no file defines.
class UltimateArtifactTemplate final : public ArtifactTemplate {
public:
    UltimateArtifactTemplate()
    {
        nameTextId = UltimateArtifactNameText;
        descriptionTextId = UltimateArtifactDescriptionText;
        type = UltimateArtifactId;
        level = 5;
        bodySlotKind = 0;
        spriteId = UiSprite::UltimateArtifact;
    }
    // With a carrier, the description for its class; without one, the plain description.
    uint16_t DescriptionTextId(const Hero* hero) const override;
    void Apply(Hero& hero) const override;
    void Remove(Hero& hero) const override;
};

class ArtifactTemplateList {
public:
    std::vector<std::unique_ptr<ArtifactTemplate>> templates;
    UltimateArtifactTemplate ultimate;

    int Count() const { return static_cast<int>(templates.size()); }
    // Ids below the list size index the list; 0xF00 gives the ultimate artifact; anything else null.
    const ArtifactTemplate* Find(uint32_t id) const
    {
        if (id == UltimateArtifactId)
            return &ultimate;
        return id < templates.size() ? templates[id].get() : nullptr;
    }
    // A random artifact id of the level, or of any level for 0; NoArtifact when the list has none of it.
    uint16_t DrawRandom(GameRandom& random, uint32_t level) const;
};

// The template of an artifact id in the installed object database (the ultimate artifact's own record
// for its id); null without a database or for an unknown id.
const ArtifactTemplate* ArtifactTemplateOf(uint16_t artifact);
