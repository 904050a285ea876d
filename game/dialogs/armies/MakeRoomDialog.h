#pragma once
// MakeRoomDialog: creatures join a hero whose seven slots are full. The newcomers stand in a strip of
// their own above the hero's army; the player drags stacks between the two (splitting with the toggle,
// dismissing with a double tap) and closes with "Ok". The hero's army changes in place; whatever is left
// among the newcomers when the dialog closes is dropped with it.

#include "game/media/UiSprite.h"
#include "game/model/armies/Army.h"
#include "vuvoz/base/String.h"
#include "vuvoz/ui/FramedDialog.h"

class ArmyStrip;
class Hero;
class ToggleButton;

class MakeRoomDialog : public FramedDialog {
public:
    static constexpr int32_t SplitToggleId = 100;
    static constexpr int32_t GroupStripId = 101;
    static constexpr int32_t HeroStripId = 102;
    static constexpr Size CellSize{35, 35};

    MakeRoomDialog(ViewDispatcher* owner, Hero& hero, const CreatureStack& group);

    Size GetContentSize() override { return Size{282, 121}; }
    void OnCreate() override;
    void DrawBody(const Rect& bodyRect) override;
    void OnCommand(View* sender, int32_t code, int32_t value) override;

    const String& Message() const { return m_message; }
    Army& Group() { return m_group; }
    ArmyStrip* GroupStrip() const { return m_groupStrip; }
    ArmyStrip* HeroStrip() const { return m_heroStrip; }
    ToggleButton* SplitToggle() const { return m_toggle; }

private:
    Hero& m_hero;
    Army m_group;
    String m_message;
    ToggleButton* m_toggle = nullptr;  // children
    ArmyStrip* m_groupStrip = nullptr;
    ArmyStrip* m_heroStrip = nullptr;
};
