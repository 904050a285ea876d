#include "game/dialogs/files/ScenarioRows.h"

#include "game/media/DrawingRoutines.h"
#include "game/media/TextComposer.h"
#include "game/media/TextStylePreset.h"
#include "game/media/UiText.h"
#include "game/model/world/ScenarioInfo.h"
#include "game/widgets/ModalQuit.h"
#include "vuvoz/ui/MessageDialog.h"
#include "vuvoz/ui/ViewDispatcher.h"

namespace {

constexpr int32_t SizeLetterText = 282;  // + size class: "S", "M", "L", "XL"
constexpr int32_t AuthorText = 15;  // "Author"
// The map's Info box: its title (the map's name) and its text.
const TextStyle& InfoTitleStyle = TextStylePreset::Caption;
const TextStyle& InfoBodyStyle = TextStylePreset::SmallBody;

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

namespace {

String InfoText(const String& description, const String& author)
{
    String text = description;
    if (!author.IsEmpty())
        text.AppendFormat(u"\n\n%s: %s", UiText(AuthorText), author.Chars());
    return text;
}

// The height the Info box's content takes with this text: the title, the text, their gaps and the row
// kept for buttons, at the width the box gives the text.
int32_t InfoHeight(const String& title, const String& text)
{
    const int32_t width = MessageDialog::ContentWidthFor(text.Length());
    int32_t height = MessageDialog::ButtonRowHeight;
    if (!title.IsEmpty())
        height += TheTextComposer.MeasureWrapped(title, width, InfoTitleStyle).h + MessageDialog::TextGap;
    if (!text.IsEmpty())
        height += TheTextComposer.MeasureWrapped(text, width, InfoBodyStyle).h + MessageDialog::TextGap;
    return height;
}

}  // namespace

String ScenarioInfoText(const ScenarioInfo& info)
{
    return InfoText(info.description, info.author);
}

String FittedScenarioInfoText(const ScenarioInfo& info, int32_t screenHeight)
{
    const int32_t room = screenHeight - FramedDialog::ScreenGap - 2 * FramedDialog::FrameMargin;
    String text = ScenarioInfoText(info);
    if (InfoHeight(info.name, text) <= room)
        return text;
    // The longest start of the description that leaves room for the author line below it.
    uint32_t fits = 0;
    uint32_t over = info.description.Length();
    while (over - fits > 1) {
        const uint32_t middle = fits + (over - fits) / 2;
        if (InfoHeight(info.name, InfoText(info.description.Left(middle), info.author)) <= room)
            fits = middle;
        else
            over = middle;
    }
    return InfoText(info.description.Left(fits), info.author);
}

void ShowScenarioInfo(ViewDispatcher* owner, const ScenarioInfo& info)
{
    MessageDialog dialog(owner, info.name, FittedScenarioInfoText(info, owner != nullptr ? owner->ScreenHeight() : 240),
                         MessageDialogStyle{-1, &InfoTitleStyle, &InfoBodyStyle});
    PassOnQuit(dialog.DoModal());
}
