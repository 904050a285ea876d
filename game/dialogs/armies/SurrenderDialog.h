#pragma once
// SurrenderDialog: the enemy hero's terms for letting the player's side leave the field: safe passage
// for a price in gold. DoModal answers 0 (accept) or 1 (decline); the caller tests the gold afterwards.
// A quit ends it with -1, which the caller treats as a decline.

#include "vuvoz/ui/FramedDialog.h"

class Hero;

class SurrenderDialog : public FramedDialog {
public:
    static constexpr int32_t StatesText = 157;  // "%s states:"
    static constexpr int32_t SurrenderOfferText = 158;  // "... for the price of %d gold."

    SurrenderDialog(ViewDispatcher* owner, const Hero& enemy, int32_t price);

    Size GetContentSize() override { return Size{200, 84}; }
    void OnCreate() override;
    void DrawBody(const Rect& bodyRect) override;

    int32_t Price() const { return m_price; }

private:
    const Hero& m_enemy;
    int32_t m_price;
};
