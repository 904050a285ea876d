#pragma once

// What the save-slot list and the map list share: the look of a row (sunken, or tiled and raised when
// selected), the texts a scenario record shows in it, and the map's Info box.

#include "vuvoz/base/Rect.h"
#include "vuvoz/base/String.h"

class Surface;
class ViewDispatcher;
struct ScenarioInfo;
struct TextStyle;

// The row's bevels and, when selected, its tiles; the rect inside the outer bevel.
Rect DrawScenarioRow(Surface& surface, const Rect& row, bool selected);
// The scenario's name, left-aligned and centred down in its space, cut off where the space ends: a name
// read from a file may be of any length, and is never drawn past its row.
void DrawRowName(Surface& surface, const TextStyle& style, const String& name, const Rect& space);
// The size class letter ("S", "M", "L", "XL").
String SizeClassLetter(const ScenarioInfo& info);
// "%d/%d": the slots a human may take, then all slots.
String FormatPlayerCount(const ScenarioInfo& info);
// The map's description, with "\n\nAuthor: %s" when it names its author.
String ScenarioInfoText(const ScenarioInfo& info);
// The Info box's title and text on a screen of that height: the name, cut after a word and marked "..."
// where it would take more than two lines, and the description with its author line, the description
// cut after a word and marked "..." where the whole would not fit, so that the author line is still
// shown within the box's frame.
struct ScenarioInfoBox {
    String title;
    String text;
};
ScenarioInfoBox FitScenarioInfo(const ScenarioInfo& info, int32_t screenHeight);
// The map's Info box: the fitted title over the fitted text; a tap closes it.
void ShowScenarioInfo(ViewDispatcher* owner, const ScenarioInfo& info);
