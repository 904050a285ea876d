#pragma once
// The castle screen's two bars: the name bar (the castle's name and type between the previous and next
// castle buttons) and the toolbar (the castle button that opens the castle list, the page selector and
// the exit button). Both only point at the castle; the screen rebinds them on every change of castle.

#include <cstdint>

#include "game/screens/ScreenToolbar.h"
#include "vuvoz/ui/View.h"

class Castle;
class CastleButton;
class CommandListener;
class IconButton;
class IconTabBar;

class CastleNameBar : public View {
public:
    static constexpr int32_t BarId = 65577;
    static constexpr int32_t PrevCastleId = 101;
    static constexpr int32_t NextCastleId = 102;

    // listener: hears the previous and next buttons.
    CastleNameBar(ViewDispatcher* owner, CommandListener* listener, const Rect& rect);

    void SetCastle(Castle* castle);
    Castle* GetCastle() const { return m_castle; }
    void Draw() override;

private:
    Castle* m_castle = nullptr;
};

class CastleToolbar : public ScreenToolbar {
public:
    static constexpr int32_t BarId = 65576;
    static constexpr int32_t CastleListId = 150;
    static constexpr int32_t PageSelectorId = 103;
    static constexpr int32_t ExitId = 65841;
    static constexpr int32_t PageCount = 5;

    // listener: hears the castle button, the page selector and the exit button.
    CastleToolbar(ViewDispatcher* owner, CommandListener* listener, const Rect& rect);

    void SetCastle(Castle* castle);
    Castle* GetCastle() const { return m_castle; }
    CastleButton* GetCastleButton() const { return m_castleButton; }
    IconTabBar* PageSelector() const { return m_pageSelector; }

private:
    Castle* m_castle = nullptr;
    CastleButton* m_castleButton;  // children
    IconTabBar* m_pageSelector;
};
