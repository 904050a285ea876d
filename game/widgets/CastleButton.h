#pragma once
// CastleButton: a castle's picture by race and size in a bevel, with the "built today" mark once the
// castle has built; the empty picture when none is shown. Enabled exactly while it shows a castle. It
// only points at the castle: the owner replaces or clears it before the castle goes away.

#include "game/media/UiSprite.h"
#include "game/widgets/PictureButton.h"

class Castle;

class CastleButton : public PictureButton {
public:
    CastleButton(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, int32_t id);

    void SetCastle(Castle* castle);
    Castle* GetCastle() const { return m_castle; }

private:
    void DrawPicture(Surface& surface, const Rect& rect) const override;

    Castle* m_castle = nullptr;
};
