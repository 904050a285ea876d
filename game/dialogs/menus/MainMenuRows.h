#pragma once
// The adventure menu's rows: caption text and icon sprite, in row order.

#include "game/media/UiSprite.h"

#include <array>
#include <cstdint>

struct MainMenuRow {
    int32_t textId;
    uint32_t icon;
};

inline constexpr std::array<MainMenuRow, 4> MainMenuRows = {{
    {40, UiSprite::KingdomOverviewRow},  // "Kingdom Overview"
    {41, UiSprite::PuzzleMapRow},  // "Puzzle Map"
    {302, UiSprite::MenuButton},  // "Game Settings"
    {42, UiSprite::SystemMenuRow},  // "System Menu"
}};
