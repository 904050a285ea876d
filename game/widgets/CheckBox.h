#pragma once
// CheckBox: an 11 x 11 box with a tick when checked and a label to its right in the button text style.
// Passed-on notifications carry the checked state as their value.

#include "game/media/SpriteId.h"
#include "game/media/UiSprite.h"
#include "game/widgets/TwoStateButton.h"
#include "vuvoz/base/String.h"

class CheckBox : public TwoStateButton {
public:
    static constexpr int32_t BoxSize = 11;
    static constexpr int32_t LabelOffset = 14;
    static constexpr uint16_t BoxFill = 0x3900;

    CheckBox(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, const String& label, int32_t id,
             uint32_t flags, bool initialState);

    void Draw() override;
    const String& Label() const { return m_label; }

protected:
    int32_t ForwardedValue(int32_t) const override { return IsOn() ? 1 : 0; }

private:
    String m_label;
};
