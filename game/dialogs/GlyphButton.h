#pragma once
// GlyphButton: a push button with the game's button face and a small sprite (an arrow, a sign) centred
// on it, pushed one pixel down and right while pressed.

#include "game/media/SpriteId.h"
#include "vuvoz/Button.h"

class GlyphButton : public Button {
public:
    GlyphButton(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, SpriteId sprite, int32_t id,
                uint32_t flags);

    void Draw() override;

    SpriteId Sprite() const { return m_sprite; }
    void SetSprite(SpriteId sprite) { m_sprite = sprite; }

private:
    SpriteId m_sprite;
};
