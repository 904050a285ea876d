#pragma once
// SpriteFaceButton: a push button showing one bank-0 sprite on a face that one of the game's button
// routines draws from the button's rect, state word and sprite. The icon and glyph buttons are this
// button with their own routine.

#include "game/media/SpriteId.h"
#include "vuvoz/ui/Button.h"

class Surface;

class SpriteFaceButton : public Button {
public:
    using FaceRoutine = void (*)(Surface& surface, const Rect& rect, uint32_t flags, SpriteId sprite);

    void Draw() override;

    SpriteId Sprite() const { return m_sprite; }
    void SetSprite(SpriteId sprite) { m_sprite = sprite; }

protected:
    SpriteFaceButton(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, SpriteId sprite, int32_t id,
                     uint32_t flags, FaceRoutine face);

private:
    SpriteId m_sprite;
    FaceRoutine m_face;
};
