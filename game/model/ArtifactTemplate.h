#pragma once
#include "game/model/HeroStat.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

inline constexpr uint16_t UltimateArtifactId = 0xF00;
inline constexpr uint16_t NoArtifact = 0xFFFF;
inline constexpr uint16_t RandomArtifactBase = 0xFF00;  // + level: a random artifact of that level (0 any)

// An artifact definition; the artifact id is its index in the ArtifactTemplateList.
class ArtifactTemplate {
public:
    virtual ~ArtifactTemplate() = default;
    // The bonus table of a bonus artifact; null for the others.
    virtual const std::array<int32_t, HeroStatCount>* BonusTable() const { return nullptr; }

    uint16_t nameTextId = 0;
    uint16_t descriptionTextId = 0;
    uint32_t type = 1;  // 1 bonus artifact; 2, 3 and 4 special artifacts; 0xF00 the ultimate artifact
    uint32_t level = 0;
    uint32_t bodySlotKind = 0;
    uint16_t minimumHeroLevel = 0;     // 0: any
    int32_t requiredSkill = -1;        // -1: none
    uint32_t spriteId = 0;
};

// Type 1: adds its bonus table to the wearer's own bonus table while it is worn.
class BonusArtifactTemplate final : public ArtifactTemplate {
public:
    std::array<int32_t, HeroStatCount> bonus{};
    const std::array<int32_t, HeroStatCount>* BonusTable() const override { return &bonus; }
};

// The one artifact that no file defines.
class UltimateArtifactTemplate final : public ArtifactTemplate {
public:
    UltimateArtifactTemplate()
    {
        nameTextId = 918;
        descriptionTextId = 1013;
        type = UltimateArtifactId;
        level = 5;
        bodySlotKind = 0;
        spriteId = 833;
    }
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
};
