#pragma once
// ScreenPage: what the pages of the castle and hero screens share. A page is a hidden view over its
// screen's page band, drawn on the darkened background tiles, and told when it becomes the shown one.

#include "vuvoz/ui/View.h"

class ScreenPage : public View {
public:
    ScreenPage(ViewDispatcher* owner, const Rect& rect);

    // The page rectangle tiled with the background and darkened to 3/4.
    void Draw() override;
    // The page became the visible one.
    virtual void OnShow() { }
};
