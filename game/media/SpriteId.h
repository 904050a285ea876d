#pragma once
#include <cstdint>

// A sprite reference: the bank (0-15) in the upper 16 bits, the index within the bank in the lower 16.
// A bare index such as 861 is a sprite of bank 0, game.gfx.
using SpriteId = uint32_t;

constexpr SpriteId MakeSpriteId(uint32_t bank, uint32_t index)
{
    return bank << 16 | (index & 0xFFFFu);
}
constexpr uint32_t SpriteBankOf(SpriteId id)
{
    return id >> 16;
}
constexpr uint32_t SpriteIndexOf(SpriteId id)
{
    return id & 0xFFFFu;
}
