#pragma once
// IconButton: a push button showing one bank-0 sprite on the tiled background with a bevel; a selected
// look (bit 1 of the state) is the orange highlight, a disabled one darkened with the icon half faded.

#include "game/widgets/SpriteFaceButton.h"

class IconButton : public SpriteFaceButton {
public:
    IconButton(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, SpriteId sprite, int32_t id,
               uint32_t flags);
};
