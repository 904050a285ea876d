/*
 * A root view sized to the dispatcher's logical screen, or empty without one.
 */
#include "vuvoz/ui/Screen.h"

#include "vuvoz/ui/ViewDispatcher.h"

Screen::Screen(ViewDispatcher* owner)
    : View(owner, owner != nullptr ? Rect{0, 0, owner->ScreenWidth(), owner->ScreenHeight()} : Rect{0, 0, 0, 0},
           ViewKindPlain, 0, ViewVisibleEnabled)
{ }
