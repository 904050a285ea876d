#pragma once
// IconTabBar: a tab bar whose cells are icon buttons; the selected cell has the orange highlight, the
// pressed one is sunken, and the whole bar is darkened while it is disabled. The owner adds one icon per
// cell, in cell order, right after construction.

#include <vector>

#include "game/media/SpriteId.h"
#include "vuvoz/ui/TabBar.h"

class IconTabBar : public TabBar {
public:
    IconTabBar(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, int32_t count, int32_t id);

    void AddIcon(SpriteId sprite) { m_icons.push_back(sprite); }
    void DrawCell(int32_t index, uint32_t state, const Rect& rect) override;

private:
    std::vector<SpriteId> m_icons;
};
