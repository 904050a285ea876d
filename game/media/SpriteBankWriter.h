#pragma once
// Writes a sprite bank file in the layout SpriteBank reads (see SpriteBank.h): the sample-data builder
// puts its procedurally drawn sprites through this, so the game and the builder share one layout.

#include "game/media/SpriteBank.h"

#include <cstdint>
#include <vector>

// One picture to store: RGB565 pixels row by row, and per pixel whether it is opaque (used by run-length
// sprites; a raw sprite draws every pixel).
struct SpriteImage {
    uint16_t width = 0;
    uint16_t height = 0;
    int16_t anchorX = 0;
    int16_t anchorY = 0;
    uint8_t kind = 0;  // 0-7, stored in flag bits 1-3
    bool rle = false;
    std::vector<uint16_t> pixels;  // width x height
    std::vector<uint8_t> opaque;  // width x height, non-zero where drawn; empty means all opaque

    void Resize(uint16_t w, uint16_t h, uint16_t colour = 0, bool allOpaque = true);
    uint16_t& At(int32_t x, int32_t y) { return pixels[static_cast<size_t>(y) * width + x]; }
    bool IsOpaque(int32_t x, int32_t y) const
    {
        return opaque.empty() || opaque[static_cast<size_t>(y) * width + x] != 0;
    }
    // Sets a pixel (ignored outside the picture) and marks it opaque.
    void Put(int32_t x, int32_t y, uint16_t colour);
    // Marks a pixel transparent.
    void Clear(int32_t x, int32_t y);
};

// The run words of one run-length sprite: the word count T, then the rows. Empty when the result would
// need more than 65,535 words (such a picture must be stored raw).
std::vector<uint16_t> EncodeRleSprite(const SpriteImage& image);

class SpriteBankWriter {
public:
    // Sprites are addressed by index; indexes never set stay empty 0 x 0 raw records.
    void Resize(uint32_t count);
    uint32_t Count() const { return static_cast<uint32_t>(m_records.size()); }
    // Stores a picture at an index (the bank grows to hold it). False when a run-length picture is too
    // large for its 16-bit word count, or the pixel block would exceed 4 GB.
    bool Set(uint32_t index, const SpriteImage& image);
    bool IsSet(uint32_t index) const { return index < m_set.size() && m_set[index]; }
    const SpriteRecord& Record(uint32_t index) const { return m_records[index]; }

    // The whole file image.
    std::vector<uint8_t> Build() const;

private:
    std::vector<SpriteRecord> m_records;
    std::vector<bool> m_set;
    std::vector<uint16_t> m_pixels;
};
