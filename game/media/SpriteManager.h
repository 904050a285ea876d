#pragma once
// The one sprite manager: 16 bank slots (bank 0 is game.gfx) and the gamma level that banks read into
// memory are converted with. Every draw clips to the whole target surface. A sprite id that names no
// loaded sprite draws nothing and reports size, anchor and kind 0: mark-up icons come from text, so ids
// are never trusted.

#include "game/media/SpriteBank.h"
#include "game/media/SpriteId.h"
#include "vuvoz/base/Rect.h"

#include <array>
#include <cstdint>
#include <memory>

class Surface;

// A plain view of a 16-bit target: the kernels draw into width x height pixels with the width as pitch.
struct SpriteTarget {
    uint16_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
};

enum class SpriteEffect : int32_t {
    Darken75 = 1,  // the sprite's own box darkened to 3/4 under its opaque pixels
    SlantedShadow = 2,  // a half-height shadow, slanted, darkened to 1/2
    DropShadow = 3,  // the shape darkened to 1/2, moved by (-1, +2)
    Plain = 4,  // a plain draw (as any other value)
};

constexpr int32_t SpriteBankCount = 16;
constexpr int32_t SpriteAlphaOpaque = 63;

class SpriteManager {
public:
    SpriteManager();
    ~SpriteManager();
    SpriteManager(const SpriteManager&) = delete;
    SpriteManager& operator=(const SpriteManager&) = delete;

    // The display gamma level, 0 (no conversion) to 4; clamped.
    void SetGammaLevel(int32_t level);
    int32_t GammaLevel() const { return m_gammaLevel; }

    // Loads a bank file into a slot: mode 1 reads it whole (with the gamma level), mode 2 maps it. False for
    // a bank above 15, an unknown mode or a failed load; the slot then keeps what it held.
    bool LoadBank(uint32_t bank, const String& path, SpriteBankMode mode);
    // Loads a bank from a file image in memory (mode 1). Used by tests and tools.
    bool LoadBankFromMemory(uint32_t bank, const uint8_t* data, size_t size);
    // Reloads every in-memory bank from its kept path with the current gamma level. A bank whose reload
    // fails keeps its previous pixels.
    void ReloadAll();
    void FreeBank(uint32_t bank);
    void FreeAll();
    const SpriteBank* Bank(uint32_t bank) const;

    // The record of a sprite, null when the id names none.
    const SpriteRecord* Find(SpriteId id) const;
    Size GetSize(SpriteId id) const;
    Point GetAnchor(SpriteId id) const;
    int32_t GetKind(SpriteId id) const;

    void Draw(SpriteId id, Surface& surface, int32_t x, int32_t y) const;
    void DrawPart(SpriteId id, Surface& surface, const Rect& source, int32_t x, int32_t y) const;
    // alpha 0-63 (clamped): 0 draws nothing, 63 draws as Draw; raw sprites are drawn opaque at any alpha.
    void DrawBlended(SpriteId id, Surface& surface, int32_t x, int32_t y, int32_t alpha) const;
    void DrawEffect(SpriteId id, Surface& surface, int32_t x, int32_t y, SpriteEffect effect) const;
    void DrawEffect(SpriteId id, Surface& surface, int32_t x, int32_t y, int32_t effect) const
    {
        DrawEffect(id, surface, x, y, static_cast<SpriteEffect>(effect));
    }
    // The raw sprite's pixels where the run-length mask of the same size has opaque runs; nothing for
    // any other pair.
    void DrawThroughMask(SpriteId sprite, SpriteId mask, Surface& surface, int32_t x, int32_t y) const;
    void TileRect(SpriteId id, Surface& surface, const Rect& rect) const;
    void TileRectPart(SpriteId id, Surface& surface, const Rect& source, const Rect& rect) const;

    // The same draws on a bare pixel target.
    void Draw(SpriteId id, const SpriteTarget& target, int32_t x, int32_t y) const;
    void DrawPart(SpriteId id, const SpriteTarget& target, const Rect& source, int32_t x, int32_t y) const;
    void DrawBlended(SpriteId id, const SpriteTarget& target, int32_t x, int32_t y, int32_t alpha) const;
    void DrawEffect(SpriteId id, const SpriteTarget& target, int32_t x, int32_t y, SpriteEffect effect) const;
    void DrawThroughMask(SpriteId sprite, SpriteId mask, const SpriteTarget& target, int32_t x, int32_t y) const;
    void TileRectPart(SpriteId id, const SpriteTarget& target, const Rect& source, const Rect& rect) const;

private:
    int32_t m_gammaLevel = 0;
    std::array<std::unique_ptr<SpriteBank>, SpriteBankCount> m_banks;
};

// The game's sprite manager, constructed empty before the program starts.
extern SpriteManager TheSpriteManager;

SpriteTarget TargetOf(Surface& surface);
