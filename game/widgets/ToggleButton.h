#pragma once
// ToggleButton: an icon button that stays on or off; the on state draws the icon button's selected look,
// and a black outline is drawn just outside the button.

#include "game/media/SpriteId.h"
#include "game/widgets/TwoStateButton.h"

class ToggleButton : public TwoStateButton {
public:
    ToggleButton(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, SpriteId sprite, int32_t id,
                 uint32_t flags, bool initialState);

    void Draw() override;
    SpriteId Sprite() const { return m_sprite; }

protected:
    int32_t ForwardedValue(int32_t received) const override { return received; }

private:
    SpriteId m_sprite;
};
