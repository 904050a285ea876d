#pragma once
// KeyMapDialog: the hardware keys of the five functions that have one (help mode, hand mode, the survey
// map, minimising, the screenshot). Each row's button shows the key the function holds; tapping it asks
// for a new key, which the function takes from whichever other row held it. The assignments are the key
// settings and are written at once; "Ok" closes.

#include "vuvoz/ui/FramedDialog.h"

#include <array>

class TextButton;

class KeyMapDialog : public FramedDialog {
public:
    static constexpr int32_t RowCount = 5;
    static constexpr int32_t FirstRowId = 100;
    static constexpr int32_t KeyMapTitle = 80;  // "Key Map Settings"
    static constexpr int32_t NoKeyText = 82;  // "- N/A -"
    static constexpr int32_t KeyNames = 83;  // + logical key
    static constexpr int32_t FunctionNames = 101;  // + row
    static constexpr int32_t KeyCount = 18;

    explicit KeyMapDialog(ViewDispatcher* owner);

    Size GetContentSize() override { return Size{170, 155}; }
    void OnCreate() override;
    void OnCommand(View* sender, int32_t code, int32_t value) override;

    // The caption of a key: its name, or "- N/A -" for none.
    static int32_t KeyCaption(int32_t key);
    TextButton* RowButton(int32_t row) const { return m_rows[static_cast<size_t>(row)]; }

private:
    void Reassign(int32_t row);

    std::array<TextButton*, RowCount> m_rows{};  // children
};
