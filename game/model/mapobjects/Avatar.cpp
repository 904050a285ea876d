/*
 * Searches the avatars in index order, passing over any stack that merely contains the sprite
 * among other layers.
 */
#include "game/model/mapobjects/Avatar.h"

int AvatarList::FindBySprite(uint16_t spriteId) const
{
    for (int i = 0; i < Count(); ++i) {
        const Avatar& avatar = avatars[static_cast<std::size_t>(i)];
        if (avatar.layers.size() == 1 && avatar.layers[0].spriteId == spriteId)
            return i;
    }
    return -1;
}
