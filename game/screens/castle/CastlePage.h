#pragma once
// CastlePage: the base of the castle screen's five pages. Every page covers the band between the name
// bar and the toolbar, starts hidden, draws the dark tiled background first and rebinds to its castle
// when it is shown; the screen switches pages by their visible flag.

#include "game/screens/ScreenPage.h"
#include "vuvoz/base/String.h"

class Castle;
struct ResourceSet;

class CastlePage : public ScreenPage {
public:
    static constexpr Rect PageRect{0, 37, 320, 182};

    explicit CastlePage(ViewDispatcher* owner) : ScreenPage(owner, PageRect) { }

    // The castle shown (null: none); the base keeps nothing.
    virtual void SetCastle(Castle* castle) { (void)castle; }
};

// A price as the pages show it: the resource icons and amounts of FormatResourceList.
String FormatResourceSet(const ResourceSet& amounts);
