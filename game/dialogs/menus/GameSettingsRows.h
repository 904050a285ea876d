#pragma once
// The rows of the game settings dialog: its five sliders (the setting each moves, its positions and the
// label's name) and its eight check boxes (the setting each ticks and its label), in screen order.

#include "game/model/program/Settings.h"

#include <array>
#include <cstdint>

struct SettingsSliderRow {
    int32_t setting;
    int32_t positions;
    int32_t nameText;
    int32_t height;
};

inline constexpr std::array<SettingsSliderRow, 5> SettingsSliderRows = {{
    {SettingSoundVolume, 11, 114, 11},  // "Sound Volume"
    {SettingDisplayGamma, 5, 115, 12},  // "Display Gamma"
    {SettingMapScroll, 5, 116, 12},  // "Map Scroll"
    {SettingHeroSpeed, 5, 117, 12},  // "Hero Speed"
    {SettingCombatSpeed, 5, 118, 12},  // "Combat Speed"
}};

struct SettingsCheckRow {
    int32_t setting;
    int32_t labelText;
};

inline constexpr std::array<SettingsCheckRow, 8> SettingsCheckRows = {{
    {SettingShowHeroReminder, 106},  // "Show Hero Reminder"
    {SettingShowMapGrid, 107},  // "Show Map Grid"
    {SettingShowCombatGrid, 108},  // "Show combat grid"
    {SettingQuickCombat, 109},  // "Quick Combat"
    {SettingShowTravelPoints, 110},  // "Show Travel Points"
    {SettingSmoothSurveyMap, 111},  // "Smoothed Survey Map"
    {SettingSurveyMapScale4x, 112},  // "4x Survey Map Scale"
    {SettingLeftHandMode, 113},  // "Left Hand Mode"
}};
