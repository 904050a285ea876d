#pragma once

// MenuButton: a button of the main menu, drawn straight over the title background: the rect darkened to
// half, a dark outline just outside it with its corners cut, and the caption (a text id) in the large
// font with an outline, in the menu's gold gradient. Pressed: darkened to a quarter, the caption white
// and one pixel down and right. Disabled: the caption in dull brown without the gradient.

#include <cstdint>

#include "game/media/TextStyle.h"
#include "vuvoz/ui/Button.h"

class MenuButton : public Button {
public:
    static constexpr uint16_t OutlineColour = 0x2104;
    static constexpr uint16_t PressedColour = 0xFFFF;
    static constexpr uint16_t DisabledColour = 0x8320;

    MenuButton(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, int32_t captionTextId, int32_t id);

    void Draw() override;

    int32_t CaptionTextId() const { return m_caption; }
    // The caption's style in the button's present state.
    TextStyle CaptionStyle() const;

private:
    int32_t m_caption;
};
