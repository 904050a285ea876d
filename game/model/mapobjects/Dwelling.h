#pragma once

// A creature dwelling on the map: it gathers a week's growth of its creature every week and lets heroes
// recruit what is there. Creatures of levels 1 and 2 join for free; the higher levels are bought. A
// dwelling records no visitors: it counts as visited while it is empty.

#include "game/model/mapobjects/VisitableConstruction.h"

#include <cstdint>

class Dwelling final : public VisitableConstruction {
public:
    Dwelling(const VisitableTemplate& t, MapPoint cell);

    void NewWeek(const WeekInfo& week, int32_t unused) override;
    void Reward(Hero& hero, bool isActiveHuman) override;
    bool IsVisited(const Hero& hero) const override
    {
        (void)hero;
        return IsEmpty();
    }
    bool Save(MemoryStream& stream) const override;
    bool Load(MemoryStream& stream, uint8_t& state) override;

    bool IsEmpty() const { return m_available == 0; }
    CreatureId Creature() const { return m_creature; }
    uint16_t Growth() const { return m_growth; }
    int32_t Available() const { return m_available; }
    void SetAvailable(int32_t available) { m_available = available < 0 ? 0 : available; }

    // The most creatures a record may hold: far beyond any week's growth, and small enough that doubling
    // it cannot overflow.
    static constexpr int32_t MaxAvailable = 0x3FFFFFFF;

private:
    bool HasCreature() const { return m_creature >= 0 && m_creature < CreatureCount; }

    uint16_t m_growth = 0;
    CreatureId m_creature = NoCreature;
    int32_t m_available = 0;
};
