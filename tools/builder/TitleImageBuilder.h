#pragma once
// Paints the main menu's title background at build time and writes game.pix through the game's own .pix
// encoder: two length-framed pictures, a 320 x 720 landscape (sky, sun and clouds over the sea, islands on
// the horizon, a beach and green hills) whose last row joins its first so that it scrolls round without a
// seam, and a title plate with soft edges and an alpha channel that the menu blends over it at (45, 4).
// Everything is computed from fixed formulas and a seeded hash: the file is the same on every build.

#include "tools/builder/FontBuilder.h"

#include "game/screens/menu/TitleBackground.h"

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int32_t TitleLandscapeWidth = 320;
inline constexpr int32_t TitleLandscapeHeight = 720;
// The plate stands centred on the screen from the menu's fixed column; the picture holding it is a whole
// number of the encoder's 8-pixel blocks wide, clear right of the plate.
inline constexpr int32_t TitlePlateWidth = TitleBackground::PictureWidth - 2 * TitleBackground::OverlayX;
inline constexpr int32_t TitleOverlayWidth = (TitlePlateWidth + 7) / 8 * 8;
inline constexpr int32_t TitleOverlayHeight = 96;
inline constexpr uint8_t TitleLandscapeQuality = 0x33;
inline constexpr uint8_t TitleOverlayQuality = 0x22;
inline constexpr const char* TitleFace = "DejaVuSerif-Bold.ttf";
inline constexpr char16_t TitleText[] = u"ZorVane";

// The landscape as Rgb24 rows (R, G, B), TitleLandscapeWidth x TitleLandscapeHeight.
std::vector<uint8_t> PaintTitleLandscape();
// The title plate as Bgra32 rows (B, G, R, A), TitleOverlayWidth x TitleOverlayHeight; false when the title
// face cannot be read.
bool PaintTitleOverlay(const std::string& fontFolder, std::vector<uint8_t>& pixels);
// The whole game.pix image.
bool BuildTitleImage(std::vector<uint8_t>& file, const std::string& fontFolder = DefaultFontFolder);
// Writes game.pix into the data folder (a host path ending in '/').
bool BuildTitleImageFile(const std::string& dataFolder, const std::string& fontFolder = DefaultFontFolder);
