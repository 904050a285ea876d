#pragma once
// UnitInfoPopup: a stack's figures on the battle screen, 80 pixels wide: its name, portrait and ability
// icons, then count, attack, defence, shots (shooters only), damage, health, speed, morale and luck, and up
// to five of its spell effects with the rounds they have left. It lives from the pen down that opens it to
// the next pen up.

#include "game/widgets/FramedPopup.h"

class BattleUnit;

class UnitInfoPopup : public FramedPopup {
public:
    static constexpr int32_t Width = 80;

    // colour: the owner of the stack's side (-1 for none).
    UnitInfoPopup(ViewDispatcher* owner, int32_t colour, const BattleUnit& stack);

    Size GetContentSize() override;
    void DrawContent(const Rect& contentRect) override;

    const BattleUnit& Stack() const { return m_stack; }

private:
    const BattleUnit& m_stack;
};
