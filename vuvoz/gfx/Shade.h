#pragma once

// The fixed shading effects that dim or grey a rectangle of a Surface (behind dialogs, on disabled or
// inactive panels, over the map overview). Each works on the rect cut to the surface, pixel by pixel.

#include "vuvoz/base/Rect.h"
#include "vuvoz/gfx/Surface.h"

// Every channel halved.
void DarkenRect50(Surface& surface, const Rect& rect);
// Every channel at three quarters (a half plus a quarter, each rounded down).
void DarkenRect75(Surface& surface, const Rect& rect);
// A dim grey of the pixel's own brightness (its green): half as bright, lifted by red 3, green 7, blue 3.
void GreyRect(Surface& surface, const Rect& rect);
