#pragma once

// KingdomOverviewDialog: the daily income of each of the seven resources of the active human player, in the
// player's frame colour. A tap anywhere closes it (0).

#include <array>
#include <cstdint>

#include "game/model/armies/ResourceSet.h"
#include "vuvoz/ui/FramedDialog.h"

class Player;

// The kingdom's bonus for each resource plus every hero's own two tables (its class table and its
// bonuses); the owner's table is not added again for each hero.
std::array<int32_t, ResourceKindCount> DailyIncome(const Player& player);

class KingdomOverviewDialog : public FramedDialog {
public:
    KingdomOverviewDialog(ViewDispatcher* owner, const Player& player);

    Size GetContentSize() override { return Size{180, 154}; }
    void OnCreate() override { }
    void DrawBody(const Rect& bodyRect) override;
    void OnPenUp(Point point) override;

private:
    const Player& m_player;
};
