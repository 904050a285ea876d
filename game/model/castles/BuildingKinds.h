#pragma once
// What built castle buildings do, one class per building kind (the plain kind is Building itself).
// Every effect reaches the castle's owner only while the castle has one; effects on the owner's kingdom
// bonus table are added when the building is built and moved with the castle when it changes hands.
// A hero "in the castle" is the hero standing on the castle's cell.

#include "game/model/armies/Army.h"
#include "game/model/castles/Building.h"
#include "game/model/heroes/HeroStat.h"

#include <array>
#include <cstdint>
#include <vector>

class DwellingBuilding final : public Building {
    ZV_TYPED_OBJECT(DwellingBuilding)
public:
    DwellingBuilding(Castle& castle, BuildingId id);

    void Description(String& out) const override;
    void Save(MemoryStream& stream) const override;
    bool Load(MemoryStream& stream) override;
    void OnBuilt() override;
    void OnNewWeek(const WeekInfo& week) override;

    // The creature's own growth plus that of every built growth-bonus building of the castle for this
    // dwelling.
    int32_t WeeklyGrowth() const;
    CreatureId Creature() const { return m_stock.type; }
    int32_t Stock() const { return m_stock.count; }
    void SetStock(int32_t stock) { m_stock.count = stock < 0 ? 0 : stock; }
    // The {creature, stock} pair the recruiting dialog works on: each creature taken lowers the count.
    CreatureStack& Recruitable() { return m_stock; }

private:
    CreatureStack m_stock;
};

// The spells a mage guild of a level in a castle of a race offers: how many, the three filter masks
// (spell kind byte, spell level, spell school) and the spell that is always among them (-1 none).
struct GuildSpellRequest {
    int count = 0;
    std::array<uint8_t, 3> masks{};
    int32_t keep = -1;
    bool operator==(const GuildSpellRequest&) const = default;
};
GuildSpellRequest GuildSpellsFor(int32_t race, int32_t level);

class MageGuildBuilding final : public Building {
    ZV_TYPED_OBJECT(MageGuildBuilding)
public:
    MageGuildBuilding(Castle& castle, BuildingId id, int32_t level);

    void Description(String& out) const override;
    void Save(MemoryStream& stream) const override;
    bool Load(MemoryStream& stream) override;
    void OnInit() override { RollSpells(); }
    void OnNewDay() override;
    void OnHeroVisit(Hero& hero) override;
    bool HasVisited(const Hero& hero) const override;

    // Replaces the offered spells by a new pick for the guild's level and the castle's race.
    void RollSpells();
    // A new pick, a fresh visitor list, and the hero in the castle learns from it at once.
    void Reroll();

    int32_t Level() const { return m_level; }
    const std::vector<uint16_t>& OfferedSpells() const { return m_offered; }
    const std::vector<uint16_t>& Visitors() const { return m_visitors; }

private:
    std::vector<uint16_t> m_visitors;
    std::vector<uint16_t> m_offered;
    uint8_t m_level;
};

class TavernBuilding final : public Building {
    ZV_TYPED_OBJECT(TavernBuilding)
public:
    static constexpr int RumourCount = 39;
    static constexpr int RumourTextBase = 1544;

    TavernBuilding(Castle& castle, BuildingId id) : Building(castle, id) { }

    void Save(MemoryStream& stream) const override;
    bool Load(MemoryStream& stream) override;
    void OnInit() override;
    void OnNewWeek(const WeekInfo& week) override;
    void OnHeroVisit(Hero& hero) override;
    void OnHeroLeave(Hero& hero) override;

    // The owner's tavern hero, unless a hero was already hired here this week.
    Hero* HeroForHire() const;
    // Everything hiring needs: a tavern hero, no hire this week, no hero in the castle, the price, and
    // room under the hero limit of the map's size.
    bool CanRecruit() const;
    // Hires the owner's tavern hero into the castle when CanRecruit allows it; the hero, or null with
    // nothing changed.
    Hero* RecruitHero();

    bool HiredThisWeek() const { return m_hiredThisWeek != 0; }
    int32_t Rumour() const { return m_rumour; }
    int RumourText() const { return RumourTextBase + m_rumour; }

private:
    uint8_t m_hiredThisWeek = 0;
    int32_t m_rumour = 0;
};

// The most heroes a kingdom may hold, by the World's map size class 0-3.
int32_t HeroLimitForMapSize(int32_t sizeClass);

// A fixed addition to one kingdom bonus entry while the building is built: the Magic Node, the income
// buildings, the Lookout Tower's travel points and the Necromancy Amplifier.
class KingdomBonusBuilding : public Building {
public:
    KingdomBonusBuilding(Castle& castle, BuildingId id, int stat, int32_t amount)
        : Building(castle, id), m_stat(stat), m_amount(amount)
    { }
    void OnBuilt() override;
    void OnOwnerChanged(int32_t newOwner, int32_t oldOwner) override;
    int BonusStat() const { return m_stat; }
    int32_t BonusAmount() const { return m_amount; }

private:
    int m_stat;
    int32_t m_amount;
};

class ManaRegenBuilding final : public KingdomBonusBuilding {
    ZV_TYPED_OBJECT(ManaRegenBuilding)
public:
    ManaRegenBuilding(Castle& castle, BuildingId id);
};

class IncomeBuilding final : public KingdomBonusBuilding {
    ZV_TYPED_OBJECT(IncomeBuilding)
public:
    IncomeBuilding(Castle& castle, BuildingId id, int32_t resource, int32_t amount);
    int32_t Resource() const { return BonusStat() - StatGoldIncome; }
    int32_t Amount() const { return BonusAmount(); }
};

class HeroBonusBuilding final : public Building {
    ZV_TYPED_OBJECT(HeroBonusBuilding)
public:
    HeroBonusBuilding(Castle& castle, BuildingId id, int32_t stat, int32_t amount)
        : Building(castle, id), m_stat(stat), m_amount(amount)
    { }
    void Save(MemoryStream& stream) const override;
    bool Load(MemoryStream& stream) override;
    void OnHeroVisit(Hero& hero) override;
    bool HasVisited(const Hero& hero) const override;
    const std::vector<uint16_t>& Visitors() const { return m_visitors; }

private:
    int32_t m_stat;
    int32_t m_amount;
    std::vector<uint16_t> m_visitors;
};

class DwellingBonusBuilding final : public Building {
    ZV_TYPED_OBJECT(DwellingBonusBuilding)
public:
    DwellingBonusBuilding(Castle& castle, BuildingId id, BuildingId dwelling, int32_t growthBonus)
        : Building(castle, id), m_dwelling(dwelling), m_growthBonus(growthBonus)
    { }
    void Description(String& out) const override;
    BuildingId Dwelling() const { return m_dwelling; }
    int32_t GrowthBonus() const { return m_growthBonus; }

private:
    BuildingId m_dwelling;
    int32_t m_growthBonus;
};

class ScoutBonusBuilding final : public KingdomBonusBuilding {
    ZV_TYPED_OBJECT(ScoutBonusBuilding)
public:
    static constexpr int32_t CastleSightBonus = 4;
    static constexpr int32_t TravelBonus = 5;

    ScoutBonusBuilding(Castle& castle, BuildingId id);
    // The castle sees farther and the owner's heroes travel farther; the owner's fog opens at once.
    void OnBuilt() override;
};

class GuildRenewBuilding final : public Building {
    ZV_TYPED_OBJECT(GuildRenewBuilding)
public:
    GuildRenewBuilding(Castle& castle, BuildingId id) : Building(castle, id) { }
    void OnNewWeek(const WeekInfo& week) override;
};

class ManaVortexBuilding final : public Building {
    ZV_TYPED_OBJECT(ManaVortexBuilding)
public:
    ManaVortexBuilding(Castle& castle, BuildingId id) : Building(castle, id) { }
    void Save(MemoryStream& stream) const override;
    bool Load(MemoryStream& stream) override;
    void OnNewWeek(const WeekInfo& week) override;
    void OnHeroVisit(Hero& hero) override;
    bool HasVisited(const Hero& hero) const override
    {
        (void)hero;
        return m_usedThisWeek != 0;
    }
    bool UsedThisWeek() const { return m_usedThisWeek != 0; }

private:
    uint8_t m_usedThisWeek = 0;
};

class WeeklyGoldBuilding final : public Building {
    ZV_TYPED_OBJECT(WeeklyGoldBuilding)
public:
    static constexpr int32_t WeeklyGold = 500;

    WeeklyGoldBuilding(Castle& castle, BuildingId id) : Building(castle, id) { }
    void OnNewWeek(const WeekInfo& week) override;
};

class PondBuilding final : public Building {
    ZV_TYPED_OBJECT(PondBuilding)
public:
    PondBuilding(Castle& castle, BuildingId id) : Building(castle, id) { }
    void Save(MemoryStream& stream) const override;
    bool Load(MemoryStream& stream) override;
    void OnNewWeek(const WeekInfo& week) override;
    bool ExtraText(String& out) const override;
    // -1 until the pond first produces.
    int32_t Resource() const { return m_resource; }
    int32_t Amount() const { return m_amount; }

private:
    int32_t m_resource = -1;
    int32_t m_amount = 0;
};

class NecromancyBonusBuilding final : public KingdomBonusBuilding {
    ZV_TYPED_OBJECT(NecromancyBonusBuilding)
public:
    NecromancyBonusBuilding(Castle& castle, BuildingId id);
};

class CoverOfDarknessBuilding final : public Building {
    ZV_TYPED_OBJECT(CoverOfDarknessBuilding)
public:
    CoverOfDarknessBuilding(Castle& castle, BuildingId id) : Building(castle, id) { }
    void OnBuilt() override;
    void OnNewDay() override;
};

// Every other player's fog around the castle, within its sight radius, goes back to unexplored.
void ShroudCastleFromOthers(const Castle& castle);
