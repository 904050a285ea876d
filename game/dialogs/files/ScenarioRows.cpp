#include "game/dialogs/files/ScenarioRows.h"

#include "game/media/DrawingRoutines.h"
#include "game/media/TextComposer.h"
#include "game/media/TextStylePreset.h"
#include "game/media/UiText.h"
#include "game/model/world/ScenarioInfo.h"
#include "game/widgets/ModalQuit.h"
#include "vuvoz/ui/MessageDialog.h"
#include "vuvoz/ui/ViewDispatcher.h"

#include <vector>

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

constexpr char16_t CutMark[] = u"...";
// The most lines the Info box's title takes: a longer name is cut, so that its description is shown too.
constexpr int32_t InfoTitleLines = 2;

String InfoText(const String& description, const String& author)
{
    String text = description;
    if (!author.IsEmpty())
        text.AppendFormat(u"\n\n%s: %s", UiText(AuthorText), author.Chars());
    return text;
}

// The width the Info box gives its title and text for a text of this length.
int32_t InfoWidth(const String& text)
{
    return MessageDialog::ContentWidthFor(text.Length());
}

// The height the Info box's content takes with this title and text: the title, the text, their gaps and
// the row kept for buttons, at the width the box gives the text.
int32_t InfoHeight(const String& title, const String& text)
{
    const int32_t width = InfoWidth(text);
    int32_t height = MessageDialog::ButtonRowHeight;
    if (!title.IsEmpty())
        height += TheTextComposer.MeasureWrapped(title, width, InfoTitleStyle).h + MessageDialog::TextGap;
    if (!text.IsEmpty())
        height += TheTextComposer.MeasureWrapped(text, width, InfoBodyStyle).h + MessageDialog::TextGap;
    return height;
}

bool IsBreak(char16_t unit)
{
    return unit == u' ' || unit == u'\n' || unit == u'\t';
}

// The longest start of the whole, cut after a word and marked "...", for which fits holds; cut inside the
// first word when not even that word fits, and empty when nothing does.
template <typename Fits>
String CutToFit(const String& whole, Fits fits)
{
    // Where a word ends: the candidate cuts, shortest first.
    std::vector<uint32_t> wordEnds;
    for (uint32_t i = 1; i <= whole.Length(); ++i)
        if (!IsBreak(whole[i - 1]) && (i == whole.Length() || IsBreak(whole[i])))
            wordEnds.push_back(i);
    auto cut = [&](uint32_t length) { return whole.Left(length) + CutMark; };
    // The longest of the cuts that fits, by halving: a longer start never takes less room.
    auto longest = [&](const auto& lengths) -> String {
        size_t fitting = 0, over = lengths.size() + 1;  // counted from 1; 0 when none fits
        while (over - fitting > 1) {
            const size_t middle = fitting + (over - fitting) / 2;
            if (fits(cut(lengths[middle - 1])))
                fitting = middle;
            else
                over = middle;
        }
        return fitting == 0 ? String() : cut(lengths[fitting - 1]);
    };
    String byWords = longest(wordEnds);
    if (!byWords.IsEmpty() || wordEnds.empty())
        return byWords;
    std::vector<uint32_t> letters;
    for (uint32_t i = 1; i < wordEnds.front(); ++i)
        letters.push_back(i);
    return longest(letters);
}

}  // namespace

String ScenarioInfoText(const ScenarioInfo& info)
{
    return InfoText(info.description, info.author);
}

ScenarioInfoBox FitScenarioInfo(const ScenarioInfo& info, int32_t screenHeight)
{
    const int32_t room = screenHeight - FramedDialog::ScreenGap - 2 * FramedDialog::FrameMargin;
    ScenarioInfoBox box{info.name, ScenarioInfoText(info)};
    const int32_t width = InfoWidth(box.text);
    const int32_t titleRoom = InfoTitleLines * TheTextComposer.MeasureWrapped(String(u"W"), width, InfoTitleStyle).h;
    if (TheTextComposer.MeasureWrapped(box.title, width, InfoTitleStyle).h > titleRoom)
        box.title = CutToFit(info.name, [&](const String& title) {
            return TheTextComposer.MeasureWrapped(title, width, InfoTitleStyle).h <= titleRoom;
        });
    if (InfoHeight(box.title, box.text) <= room)
        return box;
    // The description cut so that the author line below it still fits.
    box.text = InfoText(CutToFit(info.description,
                                 [&](const String& description) {
                                     return InfoHeight(box.title, InfoText(description, info.author)) <= room;
                                 }),
                        info.author);
    return box;
}

void ShowScenarioInfo(ViewDispatcher* owner, const ScenarioInfo& info)
{
    const ScenarioInfoBox box = FitScenarioInfo(info, owner != nullptr ? owner->ScreenHeight() : 240);
    MessageDialog dialog(owner, box.title, box.text, MessageDialogStyle{-1, &InfoTitleStyle, &InfoBodyStyle});
    PassOnQuit(dialog.DoModal());
}
