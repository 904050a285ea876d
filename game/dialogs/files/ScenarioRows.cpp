#include "game/dialogs/files/ScenarioRows.h"

#include "game/media/DrawingRoutines.h"
#include "game/media/TextComposer.h"
#include "game/media/TextStylePreset.h"
#include "game/media/UiText.h"
#include "game/model/world/ScenarioInfo.h"

namespace {

constexpr int32_t SizeLetterText = 282;  // + size class: "S", "M", "L", "XL"
constexpr int32_t AuthorText = 15;  // "Author"

}  // namespace

Rect DrawScenarioRow(Surface& surface, const Rect& row, bool selected)
{
    DrawBevel(surface, row, ButtonPressedFlag);
    const Rect inside{row.x + 1, row.y + 1, row.w - 2, row.h - 2};
    if (selected)
        DrawSelectedRow(surface, inside);
    return inside;
}

void DrawRowName(Surface& surface, const TextStyle& style, const String& name, const Rect& space)
{
    TheTextComposer.Draw(style, surface, space.Origin(), TheTextComposer.ClipToWidth(name, space.w, style), space,
                         AlignLeft, Point{0, 0});
}

String SizeClassLetter(const ScenarioInfo& info)
{
    return UiTextString(SizeLetterText + info.mapSizeClass);
}

String FormatPlayerCount(const ScenarioInfo& info)
{
    return String::Format(u"%d/%d", info.CountPlayerSlots(), static_cast<int>(info.slots.size()));
}

String ScenarioInfoText(const ScenarioInfo& info)
{
    String text = info.description;
    if (!info.author.IsEmpty())
        text.AppendFormat(u"\n\n%s: %s", UiText(AuthorText), info.author.Chars());
    return text;
}
