/*
 * Shows the save slots beside a panel of details for the selected one, and decides whether that
 * slot may be confirmed. OnCreate scans the slot headers into m_slots, which the list, the panel
 * and the confirm checks all read by the same index. A selection change reaches OnCommand, which
 * stores the index, updates the confirm button and redraws the panel. Confirming by button or by
 * double tap goes through CanConfirm and then ConfirmOverwrite before the dialog ends with
 * DialogOk.
 */
#include "game/dialogs/files/SaveLoadDialog.h"

#include "game/dialogs/files/ScenarioRows.h"
#include "game/media/TextComposer.h"
#include "game/media/TextStylePreset.h"
#include "game/media/UiText.h"
#include "game/media/UiTextIds.h"
#include "game/model/files/SaveGame.h"
#include "game/model/files/SaveSlots.h"
#include "game/model/program/Globals.h"
#include "game/widgets/ModalQuit.h"
#include "game/widgets/TextButton.h"
#include "vuvoz/gfx/Line.h"
#include "vuvoz/gfx/Shade.h"
#include "vuvoz/gfx/Surface.h"
#include "vuvoz/ui/MessageDialog.h"

namespace {

enum SaveLoadText : int32_t {
    LoadCaption = 30,  // "Load"
    SaveCaption = 31,  // "Save"
    EmptySlotText = 32,  // "<...>"
    LoadHeading = 33,  // "Load a Saved Game:"
    SaveHeading = 34,  // "Save the Current Game:"
    GameDateLabel = 59,  // "Game Date"
    SavedAtLabel = 58,  // "Saved at"
    OverwriteQuestion = 140,  // "The selected slot already used. Overwrite?"
    MonthLetter = 352,  // "M"
    WeekLetter = 353,  // "W"
    DayLetter = 354,  // "D"
};

constexpr TextStyle PanelLabelStyle{0, 0xFFF0, 0, TextDecoration::DropShadow};
constexpr TextStyle PanelValueStyle{0, 0xC618, 0, TextDecoration::DropShadow};

}  // namespace

String FormatGameDate(int32_t day)
{
    // Works from a day counted from 0, and shows a day of 0 or below as the first. Day 45 gives d
    // = 44: month 44 / 28 + 1 = 2, week 16 / 7 + 1 = 3, day 44 % 7 + 1 = 3, so "M:2 / W:3 / D:3".
    const int32_t d = day > 0 ? day - 1 : 0;
    return String::Format(u"%s:%d / %s:%d / %s:%d", UiText(MonthLetter), d / 28 + 1, UiText(WeekLetter),
                          (d % 28) / 7 + 1, UiText(DayLetter), d % 7 + 1);
}

void ScanSaveSlots(const String& saveFolder, SaveSlotRecords& out)
{
    out.clear();
    for (int index = 0; index < SaveSlotCount; ++index) {
        auto info = std::make_unique<ScenarioInfo>();
        const String path = SaveSlotPath(saveFolder, index);
        if (ReadGameHeader(path, *info)) {  // waits for a slot still on its way to the disk
            info->isMap = 0;
            info->filePath = path;
            out.push_back(std::move(info));
        } else {
            // A null holds the place of an unreadable slot, so that an index in the vector stays
            // the slot's index for SaveSlotPath.
            out.push_back(nullptr);
        }
    }
}

// Keeps a reference to the dialog's records and no copy, so the vector must outlive any use of the
// list, and the row count follows it.
SaveSlotList::SaveSlotList(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, int32_t id,
                           const SaveSlotRecords& slots)
    : ListBox(owner, listener, rect, id), m_slots(slots)
{ }

void SaveSlotList::DrawBackground(const Rect& rect)
{
    if (Surface* surface = BackBuffer())
        DarkenRect75(*surface, rect);
}

void SaveSlotList::DrawItem(int32_t index, bool selected, const Rect& rect)
{
    Surface* surface = BackBuffer();
    if (surface == nullptr)
        return;
    const Rect row = DrawScenarioRow(*surface, rect, selected);
    // The index is not checked here; it must be below ItemCount. The record itself may be null,
    // which is an empty slot.
    const ScenarioInfo* info = m_slots[static_cast<size_t>(index)].get();
    const TextStyle& style = TextStylePreset::SmallBody;
    if (info == nullptr) {
        TheTextComposer.Draw(style, *surface, Point{row.x, row.y}, UiTextString(EmptySlotText), row, AlignNone,
                             Point{0, 0});
        return;
    }
    constexpr int32_t LetterWidth = 20;
    constexpr int32_t PlayersWidth = 25;
    const Rect letter{row.x, row.y, LetterWidth, row.h};
    const Rect players{row.x + row.w - PlayersWidth, row.y, PlayersWidth, row.h};
    // The name takes what the two fixed columns leave: in a row 148 wide it starts at 20 and is
    // 148 - 20 - 25 = 103 wide, ending where the player count begins.
    const Rect name{row.x + LetterWidth, row.y, row.w - LetterWidth - PlayersWidth, row.h};
    TheTextComposer.Draw(style, *surface, Point{letter.x, letter.y}, SizeClassLetter(*info), letter, AlignNone,
                         Point{0, 0});
    TheTextComposer.Draw(style, *surface, Point{players.x, players.y}, FormatPlayerCount(*info), players, AlignNone,
                         Point{0, 0});
    DrawRowName(*surface, style, info->name, name);
}

SaveLoadDialog::SaveLoadDialog(ViewDispatcher* owner, bool saveMode) : FramedDialog(owner, -1), m_saveMode(saveMode)
{ }

void SaveLoadDialog::OnCreate()
{
    // Scanned before the list is made, so that the list has its eight rows from the start; at 15
    // pixels a row they fill its height of 120.
    ScanSaveSlots(SaveFolder, m_slots);
    const Rect c = GetClientRect();
    AddNewChild<SaveSlotList>(Owner(), this, Rect{c.x, c.y + 22, 150, 120}, ListId, m_slots);
    // Created visible but not enabled, because no slot is selected yet; OnCommand enables it once
    // CanConfirm holds.
    m_confirm = AddNewChild<TextButton>(Owner(), this, Rect{c.x + c.w / 2 - 65, c.y + c.h - 20, 60, 19},
                                        m_saveMode ? SaveCaption : LoadCaption, DialogOk, ViewVisible);
    AddNewChild<TextButton>(Owner(), this, Rect{c.x + c.w / 2 + 5, c.y + c.h - 20, 60, 19}, UiTextId::Cancel,
                            DialogCancel, ViewVisibleEnabled);
}

const ScenarioInfo* SaveLoadDialog::SelectedSlot() const
{
    // The selection starts at -1, so the range is checked before indexing. A slot in range may
    // still give null when it holds no readable game.
    if (m_selectedSlot < 0 || m_selectedSlot >= static_cast<int32_t>(m_slots.size()))
        return nullptr;
    return m_slots[static_cast<size_t>(m_selectedSlot)].get();
}

// Builds the path from the index without a range check, so call it only once a slot is selected,
// as it is after the dialog answered DialogOk.
String SaveLoadDialog::SelectedSlotPath() const
{
    return SaveSlotPath(SaveFolder, m_selectedSlot);
}

bool SaveLoadDialog::CanConfirm() const
{
    // Saving accepts an empty slot, while loading needs a header that could be read.
    return m_selectedSlot >= 0 && m_selectedSlot < SaveSlotCount && (m_saveMode || SelectedSlot() != nullptr);
}

bool SaveLoadDialog::ConfirmOverwrite()
{
    // Loading, or saving into an empty slot, overwrites nothing and needs no question.
    if (!m_saveMode || SelectedSlot() == nullptr)
        return true;
    QuestionDialog question(Owner(), String(), UiTextString(OverwriteQuestion), -1);
    const int32_t answer = question.DoModal();
    // The nested question may have ended because the program is quitting, so its answer goes to
    // PassOnQuit first. Anything but DialogYes then counts as a refusal, and OnCommand does not
    // confirm.
    PassOnQuit(answer);
    return answer == DialogYes;
}

void SaveLoadDialog::OnCommand(View* sender, int32_t code, int32_t value)
{
    if (sender == nullptr)
        return;
    if (sender->Id() == DialogCancel) {
        EndDialog(DialogCancel);
    } else if (sender->Id() == ListId && code == NotifySelectionChanged) {
        m_selectedSlot = value;
        // OnCreate makes the list before this button, so the pointer is still null if a selection
        // is reported in between.
        if (m_confirm != nullptr) {
            m_confirm->SetEnabled(CanConfirm());
            m_confirm->Invalidate();
        }
        // The details panel is painted by DrawBody, so a new selection needs the dialog itself
        // redrawn, not just the button.
        Invalidate();
    } else if ((sender->Id() == ListId && code == NotifyItemActivated) || sender->Id() == DialogOk) {
        // A double tap on a row does not pass through the button's enabled state, so CanConfirm is
        // tested again. It comes first so that the question is asked only for a slot that can be
        // confirmed.
        if (CanConfirm() && ConfirmOverwrite())
            EndDialog(DialogOk);
    }
}

void SaveLoadDialog::DrawBody(const Rect& body)
{
    Surface* surface = BackBuffer();
    if (surface == nullptr)
        return;
    TheTextComposer.DrawCentred(TextStylePreset::Title, *surface, UiTextString(m_saveMode ? SaveHeading : LoadHeading),
                                body, AlignTop);
    // One pixel larger on each side than the 150 by 120 list made in OnCreate; change the two
    // together. The panel's left edge falls on this frame's right edge, at body.x + 150, so they
    // share one line.
    FrameRect(*surface, Rect{body.x - 1, body.y + 21, 152, 122}, 0, 255);
    const Rect panel{body.x + 150, body.y + 21, 101, 122};
    FrameRect(*surface, panel, 0, 255);
    DarkenRect75(*surface, Rect{panel.x + 1, panel.y + 1, panel.w - 2, panel.h - 2});
    const ScenarioInfo* info = SelectedSlot();
    if (info == nullptr) {
        TheTextComposer.Draw(TextStylePreset::Body, *surface, Point{panel.x, panel.y}, String(u"-"), panel, AlignNone,
                             Point{0, 0});
        return;
    }
    // The value comes from the save's header and is added to a text id below, so anything outside
    // 0 to 4 is replaced: a 7 shows the name for 1.
    const int32_t difficulty = info->difficulty >= 0 && info->difficulty <= 4 ? info->difficulty : 1;
    struct PanelLine {
        int32_t offset;
        const TextStyle& style;
        String text;
    };
    // Each label has its value 12 pixels below, and the next pair starts 16 below that value: 10,
    // 22, then 38. The last line ends at 78 + 12 = 90, within the panel's 122.
    const PanelLine lines[] = {
        {10, PanelLabelStyle, UiTextString(UiTextId::DifficultyLevel)},
        {22, PanelValueStyle, UiTextString(UiTextId::DifficultyNames + difficulty)},
        {38, PanelLabelStyle, UiTextString(GameDateLabel)},
        {50, PanelValueStyle, FormatGameDate(info->day)},
        {66, PanelLabelStyle, UiTextString(SavedAtLabel)},
        {78, PanelValueStyle, FormatSaveTime(info->saveTime, true)},
    };
    for (const PanelLine& line : lines)
        TheTextComposer.DrawCentred(line.style, *surface, line.text, Rect{panel.x, panel.y + line.offset, panel.w, 12},
                                    AlignTop);
}
