#pragma once
// LeaveGuardsDialog: a hero of the active human visits a construction its player already owns (a mine and
// the like) and moves creatures between its army and the construction's garrison: the garrison's strip
// above, the hero's below, a split toggle at their right end. The strips change both armies in place; the
// garrison may be emptied, the hero keeps at least one stack. "Ok" closes it.

#include "game/media/UiSprite.h"
#include "vuvoz/ui/FramedDialog.h"

class ArmyStrip;
class Hero;
class OwnableConstruction;
class ToggleButton;

class LeaveGuardsDialog : public FramedDialog {
public:
    static constexpr int32_t GarrisonStripId = 101;
    static constexpr int32_t HeroStripId = 102;
    static constexpr int32_t SplitToggleId = 103;
    static constexpr int32_t LeaveGuardsTitle = 57;  // "Leave Guards"
    static constexpr Size CellSize{35, 34};

    LeaveGuardsDialog(ViewDispatcher* owner, Hero& hero, OwnableConstruction& site);

    Size GetContentSize() override { return Size{280, 116}; }
    void OnCreate() override;
    void DrawBody(const Rect& bodyRect) override;
    void OnCommand(View* sender, int32_t code, int32_t value) override;

    ArmyStrip* GarrisonStrip() const { return m_garrisonStrip; }
    ArmyStrip* HeroStrip() const { return m_heroStrip; }
    ToggleButton* SplitToggle() const { return m_toggle; }

private:
    Hero& m_hero;
    OwnableConstruction& m_site;
    ToggleButton* m_toggle = nullptr;  // children
    ArmyStrip* m_garrisonStrip = nullptr;
    ArmyStrip* m_heroStrip = nullptr;
};
