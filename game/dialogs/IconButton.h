#pragma once
// IconButton: a push button showing one bank-0 sprite on the tiled background with a bevel; a selected
// look (bit 1 of the state) is the orange highlight, a disabled one darkened with the icon half faded.

#include "game/media/SpriteId.h"
#include "vuvoz/Button.h"

class IconButton : public Button {
public:
    IconButton(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, SpriteId sprite, int32_t id,
               uint32_t flags);

    void Draw() override;

    SpriteId Sprite() const { return m_sprite; }
    void SetSprite(SpriteId sprite) { m_sprite = sprite; }

private:
    SpriteId m_sprite;
};
