#pragma once

// Screen: a full-screen main view (the game's screens and the hot-seat curtain). It covers the whole
// logical screen and takes keys through OnKeyDown / OnKeyUp; keys it leaves unhandled (false) go on to
// the client's hot keys.

#include "vuvoz/ui/View.h"

class Screen : public View {
public:
    explicit Screen(ViewDispatcher* owner);
};
