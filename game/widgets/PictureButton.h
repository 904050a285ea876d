#pragma once
// PictureButton: a small picture at the corner of the rect in a bevel, darkened to 3/4 while disabled: the
// look the hero and castle buttons share. It is enabled exactly while it shows something; what it shows
// and how that is drawn is the subclass's.

#include "vuvoz/ui/Button.h"

class Surface;

class PictureButton : public Button {
public:
    void Draw() final;

protected:
    PictureButton(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, int32_t id);

    // Enabled exactly while something is shown; repainted.
    void Show(bool shown);
    virtual void DrawPicture(Surface& surface, const Rect& rect) const = 0;
};
