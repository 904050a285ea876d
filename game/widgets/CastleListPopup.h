#pragma once
// CastleListPopup: the current player's castles, seven rows at a time, the current castle selected, each
// with its picture, name and daily income; choosing a row makes that castle current. Rows are looked up
// by position when drawn or chosen, as in the hero list.

#include "game/widgets/PopupList.h"

class Castle;

class CastleListPopup : public PopupList {
public:
    static constexpr int32_t VisibleRows = 7;
    static constexpr Size RowSize{151, 26};

    explicit CastleListPopup(ViewDispatcher* owner);

    void DrawItem(int32_t row, Surface& surface, const Rect& rowRect, uint32_t state) override;

    static void ChooseRow(int32_t row);
};

// The castle's daily income: 500 gold and what each built income building adds.
void CastleDailyIncome(const Castle& castle, int32_t (&amounts)[7]);
