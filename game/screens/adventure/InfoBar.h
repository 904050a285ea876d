#pragma once
// The adventure screen's top bar (15 pixels): the kingdom's resources, the selected hero's army, or the
// date, clock and battery, switched by every tap on it; the menu button at its right end.

#include <cstdint>

#include "vuvoz/ui/View.h"

class CommandListener;
class IconButton;

class InfoBar : public View {
public:
    enum Display : uint8_t {
        Resources = 0,
        Army = 1,
        Date = 2
    };
    static constexpr int32_t MenuCommand = 65638;

    // listener: hears the menu button.
    InfoBar(ViewDispatcher* owner, CommandListener* listener, const Rect& rect);

    void Draw() override;
    void OnPenDown(Point point) override;

    uint8_t Shown() const { return m_display; }
    IconButton* MenuButton() const { return m_menu; }

private:
    void DrawResources(Surface& target, Point origin);
    void DrawArmy(Surface& target, Point origin);
    void DrawDate(Surface& target, Point origin);

    uint8_t m_display = Resources;
    IconButton* m_menu;
};

// The date line of the bar: month, week and day of the game day (day 1 is month 1, week 1, day 1).
struct GameDate {
    int32_t month = 1;
    int32_t week = 1;
    int32_t day = 1;
};
GameDate DateOfDay(int32_t day);
