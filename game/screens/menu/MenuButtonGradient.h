#pragma once

// The main menu's caption colours, one per glyph row from the top: pale sand to gold.

#include <cstdint>

inline constexpr uint16_t MenuButtonGradient[15] = {0xD5EE, 0xD60D, 0xDE0C, 0xDE0C, 0xDE0A, 0xE609, 0xE628, 0xE607,
                                                    0xEE26, 0xEE25, 0xEE23, 0xF622, 0xE622, 0xF620, 0xFE40};
inline constexpr int32_t MenuButtonGradientCount = 15;
