#pragma once
// The adventure menu's rows: caption text and icon sprite, in row order.

#include <array>
#include <cstdint>

struct MainMenuRow {
    int32_t textId;
    uint32_t icon;
};

inline constexpr std::array<MainMenuRow, 4> MainMenuRows = {{
    {40, 53},   // "Kingdom Overview"
    {41, 50},   // "Puzzle Map"
    {302, 48},  // "Game Settings"
    {42, 49},   // "System Menu"
}};
