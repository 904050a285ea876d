#pragma once
// RecruitDialog: buying creatures from a dwelling's stock: the creature (its button shows its
// information), the number available and the price of one, the number chosen and the total, a slider,
// a max button, "Ok" and "Cancel". Ok moves the bought creatures into the target army, lowers the
// stock and takes the price from the buyer (the player of the frame colour), answering 0; a target army
// with no room refuses with a message and stays open. Cancel answers 1 and changes nothing. Without a
// buyer nothing is affordable.

#include "game/model/armies/Army.h"
#include "game/model/armies/ResourceSet.h"
#include "vuvoz/ui/FramedDialog.h"

class GameScrollBar;
class Player;

class RecruitDialog : public FramedDialog {
public:
    static constexpr int32_t SliderId = 101;
    static constexpr int32_t MaxId = 100;
    static constexpr int32_t CreatureButtonId = 201;

    RecruitDialog(ViewDispatcher* owner, CreatureStack& stack, Army& target, int32_t frameColour);

    Size GetContentSize() override { return Size{220, 129}; }
    void OnCreate() override;
    void DrawBody(const Rect& bodyRect) override;
    void OnPenUp(Point) override { }
    void OnCommand(View* sender, int32_t code, int32_t value) override;

    int32_t Available() const { return m_available; }
    int32_t Count() const { return m_count; }
    int32_t Max() const { return m_max; }
    GameScrollBar* Slider() const { return m_slider; }

private:
    Player* Buyer() const;
    void SetCount(int32_t count);
    void Buy();

    int32_t m_buyer;
    int32_t m_available = 0;
    int32_t m_count = 0;
    int32_t m_max = 0;
    ResourceSet m_cost;
    View* m_creatureButton = nullptr;  // children
    GameScrollBar* m_slider = nullptr;
    View* m_maxButton = nullptr;
    View* m_ok = nullptr;
    CreatureStack& m_stack;
    Army& m_target;
};
