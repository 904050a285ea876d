#pragma once
// The templates of the constructions a scenario map places: a map record names a template by its index
// in its list and a cell. Every template class answers the type query for its own tag only, so a
// construction reaches its kind's fields by asking its template pointer for that kind's tag.

#include "game/media/UiTextIds.h"
#include "game/model/armies/Army.h"
#include "game/model/armies/ResourceSet.h"
#include "game/model/heroes/HeroStat.h"
#include "game/model/mapobjects/Avatar.h"
#include "game/model/mapobjects/RewardItem.h"
#include "game/model/program/TypedObject.h"

#include <array>
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <vector>

struct SpritePart {
    uint16_t avatarIndex = 0;
    int16_t dx = 0;  // cell offset of the avatar within the construction
    int16_t dy = 0;
    bool operator==(const SpritePart&) const = default;
};

struct CellOffset {
    int16_t dx = 0;
    int16_t dy = 0;
    bool operator==(const CellOffset&) const = default;
};

using BonusTable = std::array<int32_t, HeroStatCount>;

// A template read from objects.dat keeps its parts and footprint in the database's part store, as the
// avatars do; one made in code, or copied, keeps lists of its own.
class ObjectTemplate : public TypedObject {
    ZV_TYPED_OBJECT(ObjectTemplate)
public:
    ObjectTemplate() = default;
    explicit ObjectTemplate(std::pmr::memory_resource* store) : spriteParts(store), footprint(store) { }

    std::pmr::vector<SpritePart> spriteParts;
    std::pmr::vector<CellOffset> footprint;  // the parts' avatar footprints moved by each part's offset
    uint16_t nameTextId = 0;
    uint16_t templateIndex = 0;

    // Appends a part and every footprint cell of its avatar moved by the part's offset (duplicates kept).
    void AddSpriteCells(const AvatarList& avatars, uint16_t avatarIndex, int16_t dx, int16_t dy);
};

enum class VisitableKind : uint32_t {
    Plain = 0,
    Stables = 1,
    ExperienceSite = 2,
    ManaSource = 3,
    LuckMoraleSite = 4,
    PrimarySkillSite = 5,
    Obelisk = 6,
    PlainSite = 7,
    Dwelling = 8,
    WitchHut = 9,
    Shrine = 10,
    Treasury = 11,
    TravelGate = 12,
    KeymasterTent = 13,
    LevelUpSite = 14,
    WeeklyResourceSite = 15,
    ResourceCache = 16,
};
inline constexpr uint32_t VisitableKindCount = 17;

// One possible content of a treasury: its chance, the guards that defend it and what it pays.
struct TreasuryRecord {
    uint32_t chance = 0;  // percent
    Army guards;
    RewardItemList items;
    bool operator==(const TreasuryRecord&) const = default;
};
using TreasuryRecordList = std::vector<TreasuryRecord>;

// The fields a visitable kind reads; each kind uses only its own (the rest stay at their defaults).
struct VisitableKindFields {
    int32_t travelPointBonus = 0;  // stables
    int32_t spellPointMultiplier = 0;  // mana source
    int8_t moraleBonus = 0;  // luck and morale site
    int8_t luckBonus = 0;
    std::array<int32_t, 4> primarySkillGains{};  // attack, defence, spell power, knowledge
    CreatureId creature = NoCreature;  // dwelling
    uint8_t spellLevel = 0;  // shrine, 0-4
    TreasuryRecordList treasury;  // treasury
    uint8_t gateFlags = 0;  // travel gate: bit 1 two-way, bit 0 entrance
    uint8_t gateGroup = 0;
    uint8_t keyColour = 0;  // keymaster's tent
    ResourceSet resources;  // resource cache
    bool operator==(const VisitableKindFields&) const = default;
};

class VisitableConstruction;
struct MapPoint;

class VisitableTemplate : public ObjectTemplate {
    ZV_TYPED_OBJECT(VisitableTemplate)
public:
    using ObjectTemplate::ObjectTemplate;
    // The factory of the kind: a new construction at the cell with this template; null when out of
    // memory, or for a kind whose construction class this build does not have.
    virtual std::unique_ptr<VisitableConstruction> CreateInstance(const MapPoint& cell) const;

    uint8_t reserved = 0;
    uint16_t firstVisitTextId = 0;
    uint16_t alreadyVisitedTextId = 0;
    VisitableKind kind = VisitableKind::Plain;
    VisitableKindFields fields;
};

// The template class of each visitable kind, each with a tag of its own.
#define ZV_VISITABLE_TEMPLATE_CLASS(Name)                                                                              \
    class Name final : public VisitableTemplate {                                                                      \
        ZV_TYPED_OBJECT(Name)                                                                                          \
    public:                                                                                                            \
        using VisitableTemplate::VisitableTemplate;                                                                    \
        std::unique_ptr<VisitableConstruction> CreateInstance(const MapPoint& cell) const override;                    \
    };
ZV_VISITABLE_TEMPLATE_CLASS(StablesTemplate)
ZV_VISITABLE_TEMPLATE_CLASS(ExperienceSiteTemplate)
ZV_VISITABLE_TEMPLATE_CLASS(ManaSourceTemplate)
ZV_VISITABLE_TEMPLATE_CLASS(LuckMoraleSiteTemplate)
ZV_VISITABLE_TEMPLATE_CLASS(PrimarySkillSiteTemplate)
ZV_VISITABLE_TEMPLATE_CLASS(ObeliskTemplate)
ZV_VISITABLE_TEMPLATE_CLASS(PlainSiteTemplate)
ZV_VISITABLE_TEMPLATE_CLASS(DwellingTemplate)
ZV_VISITABLE_TEMPLATE_CLASS(WitchHutTemplate)
ZV_VISITABLE_TEMPLATE_CLASS(ShrineTemplate)
ZV_VISITABLE_TEMPLATE_CLASS(TreasuryTemplate)
ZV_VISITABLE_TEMPLATE_CLASS(TravelGateTemplate)
ZV_VISITABLE_TEMPLATE_CLASS(KeymasterTentTemplate)
ZV_VISITABLE_TEMPLATE_CLASS(LevelUpSiteTemplate)
ZV_VISITABLE_TEMPLATE_CLASS(WeeklyResourceSiteTemplate)
ZV_VISITABLE_TEMPLATE_CLASS(ResourceCacheTemplate)
#undef ZV_VISITABLE_TEMPLATE_CLASS

// A template of the kind's class, its lists in the store; null for a kind outside 0-16.
std::unique_ptr<VisitableTemplate>
MakeVisitableTemplate(uint32_t kind, std::pmr::memory_resource* store = std::pmr::get_default_resource());

class OwnableConstruction;

class OwnableTemplate : public ObjectTemplate {
    ZV_TYPED_OBJECT(OwnableTemplate)
public:
    using ObjectTemplate::ObjectTemplate;
    static constexpr uint32_t NoCaptureSprite = 0xFFFF;

    // A new unowned construction at the cell with empty guards; null when out of memory.
    virtual std::unique_ptr<OwnableConstruction> CreateInstance(const MapPoint& cell) const;

    uint16_t captureTextId = 0;
    uint32_t captureSpriteId = NoCaptureSprite;
    uint32_t kind = 0;  // 0 plain, 1 with a kingdom bonus table
    uint8_t sightRadius = 0;
};

// An ownable construction whose owner's kingdom gets a bonus table while it holds it.
class BonusOwnableTemplate final : public OwnableTemplate {
    ZV_TYPED_OBJECT(BonusOwnableTemplate)
public:
    using OwnableTemplate::OwnableTemplate;
    // The same construction, whose owner change moves the bonus table between the kingdoms.
    std::unique_ptr<OwnableConstruction> CreateInstance(const MapPoint& cell) const override;
    BonusTable kingdomBonus{};
};

inline constexpr uint32_t RandomCastleRace = 6;

class CastleTemplate final : public ObjectTemplate {
    ZV_TYPED_OBJECT(CastleTemplate)
public:
    using ObjectTemplate::ObjectTemplate;
    uint16_t layoutGroup = 0;  // the templates of a group are the same castle drawn for each race
    uint32_t race = 0;  // FactionId 0-5, or 6 for a random race chosen when the map is read
    uint32_t size = 1;  // 1 small, 2 medium, 3 large
    uint32_t gateOrientation = 0;
};

// The index of the first castle template with the same layout group as templates[index] and the given
// race; index itself when there is none (or when index is not a template).
int FindTemplateVariant(const std::vector<std::unique_ptr<CastleTemplate>>& templates, int index, uint32_t race);
