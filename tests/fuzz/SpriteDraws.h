// The draws the sprite-bank targets make of one accepted sprite: every mode, at points in and around a
// small surface, so that a sprite reaching past any edge is clipped. A bank's checks promise that none of
// them reads outside its pixel block or writes outside the surface.
#pragma once

#include "game/media/SpriteManager.h"
#include "vuvoz/base/Rect.h"
#include "vuvoz/gfx/Surface.h"

#include <cstdint>

inline constexpr Size FuzzSurfaceSize{40, 30};
// So many sprites of a bank are drawn: enough for every kind of record, few enough for quick runs.
inline constexpr uint32_t FuzzDrawnSprites = 64;

inline uint32_t DrawnSpriteCount(const SpriteBank& bank)
{
    return bank.Count() < FuzzDrawnSprites ? bank.Count() : FuzzDrawnSprites;
}

// Sprite i of the sprites drawn (count of them) in every mode; the mask is the next sprite.
inline void DrawSpriteEveryWay(const SpriteManager& sprites, uint32_t i, uint32_t count, Surface& surface)
{
    const Point places[] = {{0, 0}, {13, 7}, {-20, -9}, {35, 26}, {-300, 10}};
    for (const Point p : places) {
        sprites.Draw(i, surface, p.x, p.y);
        sprites.DrawPart(i, surface, Rect{1, 2, 7, 5}, p.x, p.y);
        sprites.DrawBlended(i, surface, p.x, p.y, 20);
        for (int32_t effect = 1; effect <= 4; ++effect)
            sprites.DrawEffect(i, surface, p.x, p.y, effect);
        sprites.DrawThroughMask(i, (i + 1) % count, surface, p.x, p.y);
    }
    sprites.TileRect(i, surface, Rect{-3, -3, 50, 40});
}
