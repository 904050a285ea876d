#pragma once
// FramedPopup: a popup in the game's dialog frame (unshaded) around content that subclasses draw and
// measure; 12 pixels of frame on every side, never smaller than 80 x 40.

#include "vuvoz/ui/PopupView.h"

class FramedPopup : public PopupView {
public:
    static constexpr int32_t FrameMargin = 12;
    static constexpr Size MinSize{80, 40};

    FramedPopup(ViewDispatcher* owner, int32_t frameColourScheme);

    void Draw() override;
    Size GetSize() override;
    Size GetMinSize() override { return MinSize; }

    // The content inside the frame (screen coordinates) and its size.
    virtual void DrawContent(const Rect& contentRect) = 0;
    virtual Size GetContentSize() = 0;

    int32_t FrameColourScheme() const { return m_frameColourScheme; }

private:
    int32_t m_frameColourScheme;
};
