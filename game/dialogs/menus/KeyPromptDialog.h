#pragma once
// KeyPromptDialog: waits for the player to press the key to assign to a function. Every key release is
// taken: "Start" and the buttons from "Button #1" on end it with their key, the four direction keys are
// ignored (they cannot be assigned); "Cancel" ends it with CancelResult.

#include "vuvoz/base/String.h"
#include "vuvoz/ui/FramedDialog.h"

class KeyPromptDialog : public FramedDialog {
public:
    static constexpr int32_t CancelResult = 255;
    static constexpr int32_t CancelId = 1;
    static constexpr int32_t PromptText = 81;  // "Press the key you want to assign..."

    KeyPromptDialog(ViewDispatcher* owner, const String& title);

    Size GetContentSize() override;
    void OnCreate() override;
    void DrawBody(const Rect& bodyRect) override;
    void OnCommand(View* sender, int32_t code, int32_t value) override;
    bool OnKeyUp(int32_t key) override;

    const String& Title() const { return m_title; }

private:
    String m_title;
};
