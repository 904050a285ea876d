#pragma once
// The game's scroll bars. Both draw the track as the dark tiled background in a black outline and the
// thumb as a button face on the selection tiles (the plain tiles while the bar is disabled).
// - GameScrollBar: vertical or horizontal, with glyph arrows at its ends.
// - ArrowScrollBar: always horizontal, with the other pair of arrow glyphs and no vertical arrows; its
//   thumb never shows a disabled face.

#include "game/media/SpriteId.h"
#include "vuvoz/ui/ScrollBar.h"

class GameScrollBar : public ScrollBar {
public:
    GameScrollBar(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, int32_t id, uint32_t orientation);

    void DrawPart(int32_t part, const Rect& rect, uint32_t state) override;
};

class ArrowScrollBar : public ScrollBar {
public:
    ArrowScrollBar(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, int32_t id);

    void DrawPart(int32_t part, const Rect& rect, uint32_t state) override;
};
