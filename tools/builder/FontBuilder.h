#pragma once
// Builds the three fonts of fonts.dat at build time and writes the file through the game's own fonts.dat
// writer. The small face is drawn as pixel art (tools/builder/SmallFaceArt.h); the larger two are
// rasterised from the system's DejaVu faces with FreeType, monochrome (no grey levels: the game's fonts
// are one bit deep), with a few glyphs drawn where the outline gives two letters one picture. What the art
// does not draw (the space, the Cyrillic letters) is rasterised in every face.

#include "game/media/FontFile.h"
#include "tools/builder/LargerFaceArt.h"
#include "tools/builder/PixelFace.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct FontSpec {
    const char* face;  // file name in the font folder
    uint32_t pixelSize;  // FreeType pixel size (em height)
    uint8_t height;  // rows of every glyph
    int32_t baseline;  // row of the baseline, from the top
    // When set, the figures 0-9 come from this face at the same size, all as wide as the widest of them
    // counting its left bearing but no room on its right: narrow tabular figures.
    const char* figuresFace = nullptr;
    // The face's letters, figures and signs come from the small face's pixel art.
    bool smallFaceArt = false;
    // Glyphs drawn instead of rasterised, each its whole cell.
    std::span<const PixelGlyph> drawnGlyphs = {};
};

// The three faces: small body text, the normal font and the bold title font. Their heights fit the
// 13-row button gradient (font 1) and the 15-row title gradients (font 2). The normal font's numbers
// stand in slots the screens lay out for five-column figures: the info bar's clock "23 : 59" has the 30
// columns before the clock icon, a three-digit count 21 columns between two resource icons.
inline constexpr FontSpec SampleFonts[FontCount] = {
    {"DejaVuSans.ttf", 8, 10, 8, nullptr, true},
    {"DejaVuSans.ttf", 10, 13, 10, "DejaVuSansCondensed.ttf", false, NormalFaceGlyphs},
    {"DejaVuSans-Bold.ttf", 12, 15, 12, nullptr, false, TitleFaceGlyphs},
};

inline constexpr const char* DefaultFontFolder = "/usr/share/fonts/truetype/dejavu/";

// One glyph as FreeType draws it: ink rows of `width` columns, placed with its top at `top` rows above
// the baseline and `left` columns right of the pen; `advance` is the pen step in pixels.
struct RasterGlyph {
    int32_t width = 0;
    int32_t rows = 0;
    int32_t left = 0;
    int32_t top = 0;
    int32_t advance = 0;
    std::vector<uint8_t> ink;  // rows x width, 0 or 1
};

class GlyphRasteriser {
public:
    GlyphRasteriser();
    ~GlyphRasteriser();
    GlyphRasteriser(const GlyphRasteriser&) = delete;
    GlyphRasteriser& operator=(const GlyphRasteriser&) = delete;

    bool Open(const std::string& path, uint32_t pixelSize);
    bool Render(char32_t codePoint, RasterGlyph& out);

private:
    void* m_library = nullptr;
    void* m_face = nullptr;
};

// Builds one font from a face; false when the face cannot be read.
bool BuildFont(const FontSpec& spec, const std::string& fontFolder, Font& out);
// Builds all three fonts and writes fonts.dat into the data folder (a host path ending in '/').
bool BuildFontsFile(const std::string& dataFolder, const std::string& fontFolder = DefaultFontFolder);
