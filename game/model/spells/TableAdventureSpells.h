#pragma once

// The adventure spells as the spell table has them: a spell's cost for the hero and its spell object's
// effect on the map. The Game installs this one; a run with no Game casts with it as well.

#include "game/model/mapobjects/VisitServices.h"

class TableAdventureSpells final : public AdventureSpells {
public:
    int32_t ManaCost(int32_t spell, const Hero& hero) const override;
    bool Cast(int32_t spell, Hero& hero) override;
};

// The one shared object.
TableAdventureSpells& TheTableAdventureSpells();
