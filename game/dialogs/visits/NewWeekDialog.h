#pragma once
// NewWeekDialog: the week, or the month, that has just begun and what the astrologers proclaim for it: a
// title, the week's or month's name (or the plague), what happens to the dwellings and, in a week or
// month of a creature, that creature's news. Any tap on it closes it.

#include "game/dialogs/info/InfoDialog.h"
#include "game/model/world/WeekInfo.h"

class NewWeekDialog : public InfoDialog {
public:
    static constexpr int32_t WeekTitle = 204;  // "New Week"
    static constexpr int32_t MonthTitle = 205;  // "New Month"
    static constexpr int32_t MonthLine = 206;  // "Astrologers Proclaim Month of the %s."
    static constexpr int32_t PlagueLine = 207;  // "... Month of the PLAGUE!"
    static constexpr int32_t WeekLine = 208;  // "Astrologers Proclaim Week of the %s."
    static constexpr int32_t GrowthLine = 209;  // "All Dwellings Increase in Population."
    static constexpr int32_t HalvedLine = 210;  // "All Populations are Halved."
    static constexpr int32_t DoublesLine = 211;  // "%s Population Doubles!"
    static constexpr int32_t PlusFiveLine = 212;  // "%s growth +5."
    static constexpr int32_t WeekNames = 213;  // + name index (15 names)
    static constexpr int32_t MonthNames = 228;  // + name index (10 names)
    static constexpr int32_t ContentWidth = 150;
    static constexpr int32_t TextWidth = 140;

    NewWeekDialog(ViewDispatcher* owner, int32_t frameColour, const WeekInfo& week);

    Size GetContentSize() override;
    void DrawBody(const Rect& bodyRect) override;

    const String& Title() const { return m_title; }
    const String& Line1() const { return m_line1; }
    const String& Line2() const { return m_line2; }
    const String& Line3() const { return m_line3; }
    const WeekInfo& Week() const { return m_week; }

private:
    WeekInfo m_week;
    String m_title;
    String m_line1;
    String m_line2;
    String m_line3;
};
