#pragma once
// GlyphButton: a push button with the game's button face and a small sprite (an arrow, a sign) centred
// on it, pushed one pixel down and right while pressed.

#include "game/widgets/SpriteFaceButton.h"

class GlyphButton : public SpriteFaceButton {
public:
    GlyphButton(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, SpriteId sprite, int32_t id,
                uint32_t flags);
};
