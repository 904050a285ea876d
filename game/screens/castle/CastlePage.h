#pragma once
// CastlePage: the base of the castle screen's five pages. Every page covers the band between the name
// bar and the toolbar, starts hidden, draws the dark tiled background first and rebinds to its castle
// when it is shown; the screen switches pages by their visible flag.

#include "vuvoz/String.h"
#include "vuvoz/View.h"

class Castle;
struct ResourceSet;

class CastlePage : public View {
public:
    static constexpr Rect PageRect{0, 37, 320, 182};

    explicit CastlePage(ViewDispatcher* owner);

    // The page rectangle tiled with the background and darkened to 3/4.
    void Draw() override;
    // The castle shown (null: none); the base keeps nothing.
    virtual void SetCastle(Castle* castle) { (void)castle; }
    // The page became the visible one.
    virtual void OnShow() { }
};

// A price as the pages show it: the resource icons and amounts of FormatResourceList.
String FormatResourceSet(const ResourceSet& amounts);
