#pragma once

// FramedDialog: the base of every dialog of the game: a Dialog drawn inside the game's dialog frame in a
// player's colour (0-5, or -1 for the neutral frame), sized by its content: the content size plus 16 on
// every side, at least 80 x 40 and at most the screen less 6 on each axis (314 x 234 on the 320 x 240
// screen), centred. Children are laid out in GetClientRect, the content area in the dialog's own
// coordinates.

#include "vuvoz/ui/Dialog.h"
#include "vuvoz/ui/FramedDialogLook.h"

class FramedDialog : public Dialog {
public:
    static constexpr int32_t FrameMargin = 16;
    static constexpr int32_t MinWidth = 80;
    static constexpr int32_t MinHeight = 40;
    static constexpr int32_t ScreenGap = 6;

    FramedDialog(ViewDispatcher* owner, int32_t frameColour);

    // Frame, then the body in the dialog rect shrunk by 16 on every side.
    void Draw() override;
    // Content size plus the frame, clamped.
    Size GetSize() override;

    // Draws the content (in screen coordinates).
    virtual void DrawBody(const Rect& bodyRect);
    // The content's size.
    virtual Size GetContentSize() = 0;

    // (16, 16, w - 32, h - 32) of the dialog's size, in its own coordinates.
    Rect GetClientRect();
    // The client size a frame as large as the whole screen leaves: 288 x 208 on the 320 x 240 screen.
    Size ScreenClientSize() const;

    int32_t FrameColour() const { return m_frameColour; }

private:
    int32_t m_frameColour;
};
