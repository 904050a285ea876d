#pragma once
// HeroListPopup: the current player's heroes, seven rows at a time, the current hero selected; choosing
// a row makes that hero current. Rows are looked up in the current player's list by position whenever
// they are drawn or chosen, so a hero gone meanwhile leaves a row that draws and chooses nothing.

#include "game/widgets/PopupList.h"

class Player;

class HeroListPopup : public PopupList {
public:
    static constexpr int32_t VisibleRows = 7;
    static constexpr Size RowSize{165, 26};

    explicit HeroListPopup(ViewDispatcher* owner);

    void DrawItem(int32_t row, Surface& surface, const Rect& rowRect, uint32_t state) override;

    // The choice: the row's hero of the current player becomes its current hero.
    static void ChooseRow(int32_t row);
};

// The player whose lists the popups show: the World's current player, or none.
Player* PopupListPlayer();
