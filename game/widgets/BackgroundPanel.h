#pragma once
// BackgroundPanel: a dark raised panel of the background tiles under a group of controls. Never takes
// the pen.

#include "vuvoz/ui/Control.h"

class BackgroundPanel : public Control {
public:
    BackgroundPanel(ViewDispatcher* owner, const Rect& rect);

    void Draw() override;
};
