#pragma once

// A travel gate: a two-way gate or a one-way entrance moves the hero to its partner gate; a one-way exit
// or a gate without a partner does nothing. Gates are paired by their template's group when a map or
// saved game is read; the pairing is not stored.

#include "game/model/mapobjects/VisitableConstruction.h"

#include <cstdint>

class World;

class TravelGate final : public VisitableConstruction {
public:
    static constexpr uint8_t EntranceFlag = 0x01;
    static constexpr uint8_t TwoWayFlag = 0x02;

    TravelGate(const VisitableTemplate& t, MapPoint cell) : VisitableConstruction(t, cell, true) { }

    void Reward(Hero& hero, bool isActiveHuman) override;
    bool InfoText(const Hero* hero, String& out) const override;
    bool ShowsVisitedState() const override { return false; }

    int32_t Exit() const { return m_exit; }
    void SetExit(int32_t exit) { m_exit = exit; }
    bool IsEntrance() const { return (Template().fields.gateFlags & (EntranceFlag | TwoWayFlag)) != 0; }

private:
    int32_t m_exit = -1;
};

// Fills the World's travel-gate list from its visitable constructions, in list order, pairing each gate
// with the first earlier gate of its group (which then points at the newer one). A gate is never its own
// partner.
void PairTravelGates(World& world);
