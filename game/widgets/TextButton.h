#pragma once
// TextButton: the game's push button with a caption from the text table, drawn with the game's button
// face (normal, pressed, disabled) and the caption in the button text style of its state.

#include "vuvoz/ui/Button.h"

class TextButton : public Button {
public:
    TextButton(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, int32_t captionTextId, int32_t id,
               uint32_t flags);

    void Draw() override;

    int32_t CaptionTextId() const { return m_caption; }
    void SetCaptionTextId(int32_t textId) { m_caption = static_cast<uint16_t>(textId); }

private:
    uint16_t m_caption;
};
