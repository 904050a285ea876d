#pragma once
// MainMenuPopup: the adventure menu, four fixed rows with icons; choosing row n runs adventure menu
// command n. Its rows never look pressed or selected, and it never scrolls.

#include "game/widgets/PopupList.h"

class MainMenuPopup : public PopupList {
public:
    static constexpr int32_t VisibleRows = 15;
    static constexpr Size RowSize{120, 18};

    explicit MainMenuPopup(ViewDispatcher* owner);

    void DrawItem(int32_t row, Surface& surface, const Rect& rowRect, uint32_t state) override;

    static void OnSelect(int32_t row);
};
