#pragma once
// The rows of the castle and hero lists: a picture in a black box at the left, the name in the caption
// font beside it and a line of detail under the name. Each list draws what it adds over the picture
// between the two calls.

#include "game/media/SpriteId.h"
#include "vuvoz/base/Rect.h"
#include "vuvoz/base/String.h"

#include <cstdint>

class Surface;
struct TextStyle;

// The bevel, the selection (state as PopupList::DrawItem has it), the box boxWidth wide and the picture;
// answers the inside of the row, where the rest is placed.
Rect DrawPictureRowFrame(Surface& surface, const Rect& rowRect, uint32_t state, int32_t boxWidth, SpriteId picture);

// The name textX right of the inside's left edge, and the detail 12 pixels under it within detailHeight.
void DrawPictureRowText(Surface& surface, const Rect& inside, int32_t textX, const String& name,
                        const TextStyle& detailStyle, const String& detail, int32_t detailHeight);
