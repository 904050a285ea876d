/*
 * Turns a WeekInfo into a title and up to three lines, then measures and draws them. The
 * constructor makes all the choices, so GetContentSize and DrawBody work from finished strings and
 * must keep the same order, styles and gaps.
 */
#include "game/dialogs/visits/NewWeekDialog.h"

#include "game/media/TextStylePreset.h"
#include "game/media/UiText.h"
#include "game/model/armies/CreatureRecord.h"

namespace {

constexpr int32_t LineGap = 5;

}  // namespace

NewWeekDialog::NewWeekDialog(ViewDispatcher* owner, int32_t frameColour, const WeekInfo& week)
    : InfoDialog(owner, frameColour), m_week(week)
{
    const bool month = week.newMonth != 0;
    const bool plague = week.kind == WeekKind::Plague;
    m_title = UiTextString(month ? MonthTitle : WeekTitle);
    // The plague replaces the name only at the start of a month. The name index is added to a text
    // id unchecked, so it must stay in its range: a week index of 15 would give 213 + 15 = 228,
    // the first month name.
    if (month && plague)
        m_line1 = UiTextString(PlagueLine);
    else if (month)
        m_line1 = String::Format(UiText(MonthLine), UiText(MonthNames + week.nameIndex));
    else
        m_line1 = String::Format(UiText(WeekLine), UiText(WeekNames + week.nameIndex));
    m_line2 = UiTextString(plague ? HalvedLine : GrowthLine);
    // Other kinds leave m_line3 empty, which GetContentSize takes as no third line.
    if (week.kind == WeekKind::MonthOfCreature || week.kind == WeekKind::WeekOfCreature)
        m_line3 = String::Format(UiText(week.kind == WeekKind::MonthOfCreature ? DoublesLine : PlusFiveLine),
                                 UiText(CreatureGroupText(week.creature)));
}

Size NewWeekDialog::GetContentSize()
{
    // The 10 stands for the two gaps of LineGap after the first and second lines.
    int32_t height = WrappedHeight(m_title, TextWidth, TextStylePreset::Title) +
        WrappedHeight(m_line1, TextWidth, TextStylePreset::SmallCaption) +
        WrappedHeight(m_line2, TextWidth, TextStylePreset::Body) + 10;
    if (!m_line3.IsEmpty())
        height += WrappedHeight(m_line3, TextWidth, TextStylePreset::Body) + LineGap;
    return Size{ContentWidth, height + 34};
}

void NewWeekDialog::DrawBody(const Rect& bodyRect)
{
    Surface* surface = BackBuffer();
    if (surface == nullptr)
        return;
    // The inset of 5 on each side turns a width of 150 into the 140 used for measuring; a
    // different wrap width would make the height wrong.
    Rect rect{bodyRect.x + 5, bodyRect.y, bodyRect.w - 10, bodyRect.h};
    DrawWrappedAtTop(*surface, m_title, TextStylePreset::Title, rect, 0);
    DrawWrappedAtTop(*surface, m_line1, TextStylePreset::SmallCaption, rect, LineGap);
    DrawWrappedAtTop(*surface, m_line2, TextStylePreset::Body, rect, LineGap);
    DrawWrappedAtTop(*surface, m_line3, TextStylePreset::Body, rect, 0);
}
