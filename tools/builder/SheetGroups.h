/*
 * Holds a compile-time table of sprite ranges with their layouts; nothing here draws. Ranges may
 * overlap: hero-facings and hero-walk-knight both begin at 291, and skill-icons (738 to 759) lies
 * inside path-marks-and-castle-icons (723 to 783). Some rows give their indexes as plain numbers
 * and others take them from SpriteManifest, so a shift in the sprite numbering has to be carried
 * into the plain numbers by hand.
 */
#pragma once
// The groups of game.gfx that the contact sheets show, one sheet each: a run of indexes (every step-th
// from first), laid out in rows of the given width over a background that suits them.

#include "tools/builder/SpriteArt.h"
#include "tools/builder/SpriteManifest.h"

#include <array>
#include <cstdint>

struct SheetGroup {
    const char* name;
    uint32_t first;
    // The number of pictures, not the length of the span: 48 pictures at step 9 from 291 run 291,
    // 300 and so on to 714.
    uint32_t count;
    uint32_t step;
    int32_t columns;
    uint16_t background;
};

inline constexpr uint16_t SheetGrey = Rgb(96, 96, 104);
inline constexpr uint16_t SheetGrass = Rgb(70, 120, 60);
inline constexpr uint16_t SheetSand = Rgb(200, 180, 130);

// The size must match the rows: too small fails to compile, and too large leaves zeroed groups
// with a null name at the end. Rows that add two SpriteManifest counts rely on the second kind
// following the first directly.
inline constexpr std::array<SheetGroup, 31> SheetGroups = {{
    {"interface-frames", 1, 47, 1, 12, SheetGrey},
    {"interface-icons", 48, 84, 1, 12, SheetGrey},
    {"paper-doll", 132, 1, 1, 1, SheetGrey},
    {"interface-marks-and-flags", 133, 47, 1, 12, SheetGrey},
    {"terrain-tiles", 180, 111, 1, 12, Rgb(30, 30, 30)},
    {"hero-facings", 291, 48, 9, 8, SheetGrass},
    {"hero-walk-knight", 291, 72, 1, 9, SheetGrass},
    {"path-marks-and-castle-icons", 723, 61, 1, 12, SheetGrass},
    {"skill-icons", 738, 22, 1, 11, SheetGrey},
    {"spell-icons", 784, 46, 1, 12, SheetGrey},
    {"marks-and-holes", 830, 9, 1, 9, SheetGrass},
    {"creature-abilities", 839, 22, 1, 11, SheetGrey},
    {"creatures-standing", 861, 45, 1, 6, SheetSand},
    {"creatures-striking", 906, 45, 1, 6, SheetSand},
    {"creatures-hit", 951, 45, 1, 6, SheetSand},
    {"creatures-fallen", 996, 45, 1, 6, SheetSand},
    {"creatures-selected", 1041, 45, 1, 6, SheetSand},
    {"creatures-facing-left", 1086, 45, 1, 6, SheetSand},
    {"creature-icons", 1311, 45, 1, 6, SheetGrey},
    {"resources", 1356, 21, 1, 7, SheetGrey},
    {"map-items", 1377, 17, 1, 9, SheetGrass},
    {"siege-works", 1394, 24, 1, 8, SheetSand},
    {"castles", SpriteManifest::MapCastle, SpriteManifest::MapCastleCount, 1, 7, SheetGrass},
    {"mines-and-lookouts", SpriteManifest::Mine, SpriteManifest::MineCount + 2, 1, 9, SheetGrass},
    {"visitable-sites", SpriteManifest::Visitable, SpriteManifest::VisitableCount + 1, 1, 9, SheetGrass},
    {"decorations", SpriteManifest::Decoration, SpriteManifest::DecorationCount, 1, 8, SheetGrass},
    {"roads-and-rivers", SpriteManifest::Road, 32, 1, 16, SheetGrass},
    {"keymaster-tents", SpriteManifest::KeymasterTent, SpriteManifest::KeymasterTentCount, 1, 8, SheetGrass},
    {"hero-portraits", SpriteManifest::HeroPortrait, 24, 1, 4, SheetGrey},
    {"hero-pictures", SpriteManifest::HeroPicture, 24, 1, 4, SheetGrey},
    {"artifacts-and-obstacles", SpriteManifest::Artifact, SpriteManifest::ArtifactCount + SpriteManifest::ObstacleCount,
     1, 16, SheetSand},
}};
