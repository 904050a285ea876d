#pragma once
// The description texts of the buildings whose kind has no description of its own (dwellings, mage guilds
// and growth-bonus buildings build theirs from their names): building id and its text in the UI text
// table; every other building has none. They are shown as they stand, even where a building's effect
// differs from its wording.

#include <cstdint>

struct BuildingDescriptionRow {
    int16_t building;
    int16_t text;
};

inline constexpr BuildingDescriptionRow BuildingDescriptionTable[] = {
    {41, 815}, {42, 816}, {43, 817}, {44, 818}, {45, 819}, {46, 820}, {47, 821}, {48, 822}, {49, 823},
    {50, 824}, {51, 825}, {52, 826}, {53, 827}, {54, 828}, {55, 829}, {62, 831}, {63, 832}, {64, 833},
    {66, 834}, {67, 835}, {68, 836}, {69, 837}, {70, 838}, {71, 839}, {72, 840}, {73, 841},
};

inline constexpr int32_t NoBuildingDescription = -1;

constexpr int32_t BuildingDescriptionText(int32_t building)
{
    for (const BuildingDescriptionRow& row : BuildingDescriptionTable)
        if (row.building == building)
            return row.text;
    return NoBuildingDescription;
}
