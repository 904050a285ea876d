#pragma once

// A guarded treasury: a scenario map leaves its contents to chance, one of the template's variants (its
// guards and what it pays) chosen when the map is read. The guards are fought through the visit protocol;
// the first hero who reaches the reward loots it, every later one finds it deserted.

#include "game/model/mapobjects/RewardItem.h"
#include "game/model/mapobjects/VisitableConstruction.h"

#include <cstdint>

class Treasury final : public VisitableConstruction {
public:
    Treasury(const VisitableTemplate& t, MapPoint cell) : VisitableConstruction(t, cell, true) { }

    void Reward(Hero& hero, bool isActiveHuman) override;
    bool IsVisited(const Hero& hero) const override
    {
        (void)hero;
        return m_looted != 0;
    }
    bool Save(MemoryStream& stream) const override;
    bool Load(MemoryStream& stream, uint8_t& state) override;

    bool Looted() const { return m_looted != 0; }
    const RewardItemList& Rewards() const { return m_rewards; }
    void SetRewards(const RewardItemList& rewards) { m_rewards = rewards; }
    // A scenario map's treasury: one variant by its chance (none when the chances add up to less than
    // the draw), its guards and rewards, random artifacts and spells drawn.
    void RollContents();

private:
    uint8_t m_looted = 0;
    RewardItemList m_rewards;
};

// Whether a reward item read from a file names something the game has: a kind 0-9 and, for the kinds
// that index a table, an entry of it (random artifacts 0xFF00-0xFF04 and the ultimate artifact allowed).
bool IsValidRewardItem(const RewardItem& item);
