#pragma once
// Finding a sprite in a picture: how often it stands whole in a rectangle, every opaque pixel of it equal
// to the picture's. Its opaque pixels are those that agree when it is drawn on black and on white.

#include <cstdint>

#include "vuvoz/base/Rect.h"

class Surface;

int CountWholeSprite(Surface& picture, const Rect& rect, uint32_t sprite);

// With the sprite's box drawn at the top-left point: of its opaque pixels that fall inside the clip
// rectangle, how many the picture does not match (-1 when none fall inside).
int SpriteMismatches(Surface& picture, uint32_t sprite, Point topLeft, const Rect& clip);
