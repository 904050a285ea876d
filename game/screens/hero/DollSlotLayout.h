#pragma once

// Where the hero screen's paper doll shows each worn slot, relative to the doll picture's corner.

#include <cstdint>

#include "game/model/heroes/ArtifactSet.h"
#include "vuvoz/base/Rect.h"

inline constexpr Point DollSlotOffsets[ArtifactSlotCount] = {
    {74, -2},   {74, 29},  {74, 60},  {-6, 23}, {109, 91}, {-6, 54},  {142, 91},
    {109, 122}, {76, 125}, {76, 162}, {27, 65}, {27, 96},  {27, 127}, {27, 158},
};
