/*
 * Shows five functions with their keys and moves keys between them. The settings hold the
 * assignments and are read afresh through KeyOfRow, while the buttons merely display them, so
 * Reassign has to update both for each row it changes. A click travels from OnCommand to Reassign,
 * which runs the key prompt and checks its answer before writing anything.
 */
#include "game/dialogs/menus/KeyMapDialog.h"

#include "game/dialogs/menus/KeyPromptDialog.h"
#include "game/media/TextStylePreset.h"
#include "game/media/UiText.h"
#include "game/media/UiTextIds.h"
#include "game/model/program/Globals.h"
#include "game/model/program/Settings.h"
#include "game/widgets/ModalQuit.h"
#include "game/widgets/TextButton.h"
#include "game/widgets/TextLabel.h"

#include <tuple>

namespace {

constexpr int32_t RowPitch = 22;

// Relies on the five key settings being numbered in a row from SettingKeyHelpMode, in the order of
// the dialog's rows.
int32_t KeyOfRow(int32_t row)
{
    return TheSettings.Get(SettingKeyHelpMode + row);
}

}  // namespace

KeyMapDialog::KeyMapDialog(ViewDispatcher* owner) : FramedDialog(owner, -1)
{ }

// Keys 0 to 17 map to texts 83 to 100. The upper bound matters: 18 would give 101, the first
// function's name.
int32_t KeyMapDialog::KeyCaption(int32_t key)
{
    return key >= 0 && key < KeyCount ? KeyNames + key : NoKeyText;
}

void KeyMapDialog::OnCreate()
{
    const Rect c = GetClientRect();
    AddNewChild<TextLabel>(Owner(), Rect{c.x, c.y, c.w, 15}, UiTextString(KeyMapTitle), AlignTop,
                           TextStylePreset::Title);
    for (int32_t row = 0; row < RowCount; ++row) {
        const int32_t top = c.y + 20 + RowPitch * row;
        AddNewChild<TextLabel>(Owner(), Rect{c.x + 10, top, 80, 19}, UiTextString(FunctionNames + row), AlignRight,
                               TextStylePreset::Caption);
        m_rows[static_cast<size_t>(row)] =
            AddNewChild<TextButton>(Owner(), this, Rect{c.x + 95, top, 70, 19}, KeyCaption(KeyOfRow(row)),
                                    FirstRowId + row, ViewVisibleEnabled);
    }
    AddNewChild<TextButton>(Owner(), this, Rect{c.x + c.w / 2 - 20, c.y + c.h - 20, 40, 19}, UiTextId::Ok, DialogOk,
                            ViewVisibleEnabled);
}

void KeyMapDialog::OnCommand(View* sender, int32_t code, int32_t)
{
    if (sender == nullptr || code != NotifyClick)
        return;
    const int32_t id = sender->Id();
    if (id == DialogOk)
        EndDialog(DialogOk);
    else if (id >= FirstRowId && id < FirstRowId + RowCount)
        Reassign(id - FirstRowId);
}

// For example, giving row 2 the key 7 held by row 0 sets row 0 to -1 with text 82, and row 2 to 7
// with text 90.
void KeyMapDialog::Reassign(int32_t row)
{
    KeyPromptDialog prompt(Owner(), UiTextString(FunctionNames + row));
    const int32_t key = prompt.DoModal();
    // Nothing changes on a quit, on "Cancel" (255, beyond the last key 17) or when the row already
    // holds the key.
    if (PassOnQuit(key) || key < 0 || key >= KeyCount || key == KeyOfRow(row))
        return;
    // A key belongs to one function: the row that held it gives it up.
    for (int32_t other = 0; other < RowCount; ++other) {
        if (other == row || KeyOfRow(other) != key)
            continue;
        std::ignore = TheSettings.SetKey(SettingKeyHelpMode + other, -1);  // no key: always taken
        m_rows[static_cast<size_t>(other)]->SetCaptionTextId(NoKeyText);
        m_rows[static_cast<size_t>(other)]->Invalidate();
        // Ends at the first holder found.
        break;
    }
    std::ignore = TheSettings.SetKey(SettingKeyHelpMode + row, key);  // a key of the range checked above
    m_rows[static_cast<size_t>(row)]->SetCaptionTextId(KeyCaption(key));
    m_rows[static_cast<size_t>(row)]->Invalidate();
}
