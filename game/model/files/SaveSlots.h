#pragma once

// The eight save slots of the save folder and the date a slot list shows for a save.

#include "vuvoz/base/String.h"

#include <cstdint>

inline constexpr int SaveSlotCount = 8;
// The slot the end of a human's turn saves into (save08.zvs).
inline constexpr int AutosaveSlot = 7;

// "save%02d.zvs" with index + 1, below the folder (which ends with a backslash); the empty string for an
// index outside 0-7.
String SaveSlotPath(const String& saveFolder, int index);
// A save time (minutes since 1 January 1601, local time) as "5 Mar 2009 (14:07)", or "5 Mar 2009"
// without the time.
String FormatSaveTime(uint32_t minutes, bool withTime);
