#pragma once
// How each castle race builds: the stone or timber of its walls, its roofs and the tops of its towers.
// The colours are muted so that no race reads as a player colour; the owner shows by the flag.

#include "tools/builder/SpriteArt.h"

#include <array>

struct RaceLook {
    uint16_t wall, roof;
    enum Top {
        Cone,
        Stakes,
        Dome,
        Spire,
        Leaves,
        Bones,
        Flat
    } top;
};

inline constexpr std::array<RaceLook, 7> RaceLooks = {{
    {Rgb(215, 205, 185), Rgb(150, 70, 50), RaceLook::Cone},  // citadel: limestone and tiles
    {Rgb(140, 95, 55), Rgb(195, 165, 95), RaceLook::Stakes},  // stronghold: a timber palisade
    {Rgb(235, 235, 228), Rgb(215, 180, 80), RaceLook::Dome},  // tower: white marble and gilded domes
    {Rgb(80, 70, 75), Rgb(120, 45, 50), RaceLook::Spire},  // dungeon: basalt and dark spires
    {Rgb(170, 160, 120), Rgb(95, 125, 85), RaceLook::Leaves},  // fortress: sandstone under green roofs
    {Rgb(175, 175, 165), Rgb(45, 40, 50), RaceLook::Bones},  // necropolis: bone and black spires
    {Rgb(135, 135, 135), Rgb(100, 100, 100), RaceLook::Flat},  // a castle of a race still to be drawn
}};

// The top of a tower w wide whose wall begins at y: its roof or crown by race.
inline void PaintTowerTop(SpriteImage& s, const RaceLook& look, int32_t x, int32_t y, int32_t w, int32_t roofH)
{
    switch (look.top) {
    case RaceLook::Cone:
        FillTriangle(s, x - 1, y, x + w, y, x + w / 2, y - roofH, look.roof);
        break;
    case RaceLook::Stakes:
        for (int32_t k = 0; k < w; k += 3)
            FillTriangle(s, x + k, y, x + k + 2, y, x + k + 1, y - roofH / 2, Shade(look.wall, 80));
        break;
    case RaceLook::Dome:
        FillEllipse(s, x + w / 2, y, w / 2 + 1, roofH / 2 + 1, look.roof);
        break;
    case RaceLook::Spire:
        FillTriangle(s, x, y, x + w - 1, y, x + w / 2, y - roofH - roofH / 2, look.roof);
        break;
    case RaceLook::Leaves:
        FillEllipse(s, x + w / 2, y - roofH / 3, w / 2 + 2, roofH / 2, look.roof);
        break;
    case RaceLook::Bones:
        FillTriangle(s, x, y, x + w - 1, y, x + w / 2, y - roofH - 2, look.roof);
        FillCircle(s, x + w / 2, y - 2, std::max(1, w / 5), Rgb(230, 225, 210));
        break;
    case RaceLook::Flat:
        for (int32_t k = 0; k < w; k += 3)
            FillRect(s, x + k, y - 2, 2, 2, look.wall);
        break;
    }
}
