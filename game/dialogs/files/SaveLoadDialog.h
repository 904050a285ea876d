#pragma once

// SaveLoadDialog: the eight save slots, to save the running game into one or to load the game one holds.
// It neither reads nor writes a game: it answers 0 with a slot chosen or 1 for Cancel, and the caller
// saves into SelectedSlotPath or loads SelectedSlot. A used slot asks before it is saved over; an empty
// one cannot be loaded. The program quitting while it runs answers -1.

#include <cstdint>
#include <memory>
#include <vector>

#include "game/model/world/ScenarioInfo.h"
#include "vuvoz/ui/FramedDialog.h"
#include "vuvoz/ui/ListBox.h"

class TextButton;

using SaveSlotRecords = std::vector<std::unique_ptr<ScenarioInfo>>;

// "M:%d / W:%d / D:%d" of a game day counted from 1: 28 days a month, 7 a week.
String FormatGameDate(int32_t day);

// Exactly eight entries, slot 1 first: the header of each slot's file in the save folder, or null for a
// slot whose file is missing or unreadable.
void ScanSaveSlots(const String& saveFolder, SaveSlotRecords& out);

// The slots as rows: the size letter, the players and the name of each saved game, "<...>" for an
// empty slot. No scroll bar: eight rows of 15 pixels fill it.
class SaveSlotList : public ListBox {
public:
    static constexpr int32_t RowPixels = 15;

    SaveSlotList(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, int32_t id,
                 const SaveSlotRecords& slots);

    int32_t RowHeight() const override { return RowPixels; }
    int32_t ItemCount() const override { return static_cast<int32_t>(m_slots.size()); }
    void DrawBackground(const Rect& rect) override;
    void DrawItem(int32_t index, bool selected, const Rect& rect) override;

private:
    const SaveSlotRecords& m_slots;
};

class SaveLoadDialog : public FramedDialog {
public:
    static constexpr int32_t ListId = 100;

    SaveLoadDialog(ViewDispatcher* owner, bool saveMode);

    Size GetContentSize() override { return Size{250, 174}; }
    void OnCreate() override;
    void DrawBody(const Rect& bodyRect) override;
    void OnCommand(View* sender, int32_t code, int32_t value) override;

    // A slot is selected, and the dialog saves or the slot holds a game.
    bool CanConfirm() const;
    // True unless the player refuses to save over a used slot.
    bool ConfirmOverwrite();

    bool SaveMode() const { return m_saveMode; }
    int32_t SelectedIndex() const { return m_selectedSlot; }
    // The selected slot's header (null for none or an empty slot); copied by the caller before the
    // dialog goes.
    const ScenarioInfo* SelectedSlot() const;
    // The selected slot's file.
    String SelectedSlotPath() const;
    const SaveSlotRecords& Slots() const { return m_slots; }

private:
    bool m_saveMode;
    int32_t m_selectedSlot = -1;
    SaveSlotRecords m_slots;
    TextButton* m_confirm = nullptr;
};
