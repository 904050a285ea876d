#pragma once
// One sprite bank: the sprite records and the RGB565 pixel block of a game.gfx-style file, either read
// into memory (gamma applied once at load) or mapped read-only from the file.
//
// The file (little-endian, nothing aligned):
//   0   u32 not interpreted      4  u32 sprite count N     8  u32 pixel block size P in bytes
//   12  u32 not interpreted      16 P bytes of pixel data  16 + P: 16 bytes not interpreted
//   32 + P: N records of 13 bytes {u8 flags, u32 pixel offset in words, u16 w, u16 h, i16 anchor x, anchor y}
// A raw sprite is w x h words; a run-length sprite is a word count T and then T words of rows, each row a
// list of run words (bit 15 last run, bits 8-14 skip, bits 0-7 count) each followed by its pixels.
//
// A bank is checked whole before it is taken: every record and every run must lie inside the pixel block,
// a run-length sprite must hold exactly h rows whose runs stay inside w columns. The draw kernels rely on
// that and test nothing per pixel.

#include "device/FileSystem.h"
#include "vuvoz/base/GridCells.h"
#include "vuvoz/base/String.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

enum class SpriteBankMode : int32_t {
    Empty = 0,
    InMemory = 1,  // the file is read into memory
    Mapped = 2,  // the file is mapped read-only
};

constexpr uint8_t SpriteFlagRle = 0x01;
constexpr uint32_t SpriteBankHeaderSize = 16;
// The pixel block's size is a u32 field of its own and the records follow it, so the format can fill any
// file the game can size; only one of 4 GB or more is beyond it.
constexpr uint32_t SpriteBankLargestFileSize = UINT32_MAX;
constexpr uint32_t SpriteBankGapSize = 16;
constexpr uint32_t SpriteRecordSize = 13;
constexpr uint32_t SpriteRunLast = 0x8000;
// A run-length sprite counts its words in a u16.
constexpr uint32_t SpriteRleMaxWords = 0xFFFF;

struct SpriteRecord {
    uint8_t flags = 0;  // bit 0 run-length encoded; bits 1-3 the kind the map renderer reads
    uint32_t pixelOffset = 0;  // in 16-bit words from the start of the pixel block
    uint16_t width = 0;
    uint16_t height = 0;
    int16_t anchorX = 0;  // offset of the top-left pixel from the point the sprite is drawn at
    int16_t anchorY = 0;

    bool IsRle() const { return (flags & SpriteFlagRle) != 0; }
    int32_t Kind() const { return (flags >> 1) & 7; }
};

// Checks a whole bank image and unpacks its records; false (records untouched) when anything does not
// fit. pixelWords receives the size of the pixel block in words.
bool ParseSpriteBank(const uint8_t* data, size_t size, std::vector<SpriteRecord>& records, uint32_t& pixelWords);

// Checks one sprite's data against the pixel block it lives in.
bool CheckSpriteData(const SpriteRecord& record, const uint16_t* pixels, uint32_t pixelWords);

// Frees a bank's pixel block, mapped or from the heap.
struct FreeSpriteBankBlock {
    size_t mappedBytes = 0;
    void operator()(uint16_t* words) const { FreeGridCells({words, mappedBytes}); }
};

class SpriteBank {
public:
    SpriteBank();
    ~SpriteBank();
    SpriteBank(const SpriteBank&) = delete;
    SpriteBank& operator=(const SpriteBank&) = delete;

    // Mode 1: reads the whole file, checks it and converts it with the gamma level (0-4, clamped).
    // On failure the bank is left as it was.
    bool Load(const String& path, int32_t gammaLevel);
    // Mode 2: maps the file read-only and checks it; no gamma conversion. On failure the bank is left as
    // it was.
    bool Map(const String& path);
    // Mode 1 from a file image already in memory; the path is kept for reloading.
    bool LoadFromMemory(const uint8_t* data, size_t size, int32_t gammaLevel, const String& path = String());

    void Free();
    void Swap(SpriteBank& other);

    SpriteBankMode Mode() const { return m_mode; }
    const String& Path() const { return m_path; }
    uint32_t Count() const { return static_cast<uint32_t>(m_records.size()); }
    uint32_t PixelDataSize() const { return m_pixelWords * 2; }
    bool HasPixels() const { return m_pixels != nullptr; }
    // The record of a sprite, null when the index is out of range.
    const SpriteRecord* Record(uint32_t index) const { return index < m_records.size() ? &m_records[index] : nullptr; }
    const uint16_t* Pixels() const { return m_pixels; }

private:
    using PixelBlock = std::unique_ptr<uint16_t[], FreeSpriteBankBlock>;
    // The memory of a bank read into memory: a file of nearly whole huge pages is laid on whole ones, so
    // that it is faulted in once every 2 MB rather than once every 4 KB (see GridCells) at the cost of
    // at most a quarter of a huge page more; any other takes its size from the heap. Null when the memory
    // cannot be had.
    static PixelBlock AllocatePixelBlock(size_t words);

    // Takes the block whose words from `offset` on are the checked file's pixels, converted here.
    bool Adopt(PixelBlock block, size_t offset, uint32_t words, std::vector<SpriteRecord> records, int32_t gammaLevel,
               const String& path);

    std::vector<SpriteRecord> m_records;
    PixelBlock m_ownedPixels;  // mode 1: the pixels, or the whole file they lie in
    std::unique_ptr<device::FileSystem::MappedFile> m_mapping;  // mode 2
    const uint16_t* m_pixels = nullptr;
    uint32_t m_pixelWords = 0;
    SpriteBankMode m_mode = SpriteBankMode::Empty;
    String m_path;
};

// The 65,536-entry map of a gamma level: map[v] = c5[r] << 11 | c6[g] << 5 | c5[b].
void BuildGammaColourMap(int32_t level, uint16_t* map);
