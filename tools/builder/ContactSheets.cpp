/*
 * Renders the sprites of a bank into RGB pictures for a person to check and writes them as PNGs
 * beside an HTML index. The entry point at the end loads the bank into its own sprite manager.
 * Each painter then returns a canvas at sprite scale, and a lambda adds that canvas to the index
 * text and passes it to the PNG writer, which enlarges it. The creature portraits take another
 * path: the game's routines read the global sprite manager, so the bank is loaded there for that
 * one sheet and freed afterwards. A picture that cannot be written does not stop the later ones,
 * and the index goes out last.
 */
#include "tools/builder/ContactSheets.h"

#include "tools/builder/SheetGroups.h"
#include "tools/builder/SpriteArt.h"

#include "device/FileSystem.h"
#include "device/Headless.h"
#include "game/media/BattleSprite.h"
#include "game/media/DrawingRoutines.h"
#include "game/media/MapSprite.h"
#include "game/media/SpriteManager.h"
#include "game/media/UiSprite.h"
#include "game/model/armies/CreatureTable.h"
#include "vuvoz/gfx/Fill.h"
#include "vuvoz/gfx/Surface.h"
#include "vuvoz/io/FileStream.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// Applied only when a picture is written, so the painters' coordinates are in unscaled sprite
// pixels.
constexpr int32_t Zoom = 2;
// Height of the strip kept at the bottom of a cell for the sprite number.
constexpr int32_t LabelHeight = 10;

// The target points into the canvas's own pixels, so it must not be kept after the canvas is
// resized or destroyed.
SpriteTarget TargetOf(SpriteImage& canvas)
{
    return {canvas.pixels.data(), canvas.width, canvas.height};
}

bool WritePicture(const SpriteImage& canvas, const std::string& path)
{
    device::headless::Picture picture;
    picture.width = canvas.width * Zoom;
    picture.height = canvas.height * Zoom;
    picture.pixels.resize(size_t(picture.width) * picture.height);
    // Integer division repeats each source pixel as a 2 x 2 block: output columns 6 and 7 both
    // read source column 3. No smoothing takes place, so single pixels stay sharp.
    for (int32_t y = 0; y < picture.height; ++y)
        for (int32_t x = 0; x < picture.width; ++x)
            picture.pixels[size_t(y) * picture.width + x] = canvas.pixels[size_t(y / Zoom) * canvas.width + x / Zoom];
    if (device::headless::WritePng(picture, path))
        return true;
    std::fprintf(stderr, "contact sheets: cannot write %s\n", path.c_str());
    return false;
}

// Draws a sprite with its top-left at (x, y) whatever its anchor, so that sheets line pictures up.
void DrawAt(const SpriteManager& sprites, uint32_t index, SpriteImage& canvas, int32_t x, int32_t y)
{
    // Draw offsets the position by the sprite's anchor, so the anchor is subtracted first to
    // cancel it.
    const Point anchor = sprites.GetAnchor(index);
    sprites.Draw(index, TargetOf(canvas), x - anchor.x, y - anchor.y);
}

// Makes two passes over the group: the first finds a cell size that fits its largest sprite, the
// second paints the cells. The sprites are numbered from group.first in strides of group.step, and
// group.columns must be positive because it is a divisor.
SpriteImage Sheet(const SpriteManager& sprites, const SheetGroup& group)
{
    // Lower bounds, so that tiny sprites still get a cell with room for the number.
    int32_t cellW = 24, cellH = 8;
    for (uint32_t k = 0; k < group.count; ++k) {
        const Size size = sprites.GetSize(group.first + k * group.step);
        cellW = std::max(cellW, size.w + 4);
        cellH = std::max(cellH, size.h + 4);
    }
    cellH += LabelHeight;
    // Rounds up so that a partly filled last row gets its space: 10 sprites in 4 columns give (10
    // + 3) / 4 = 3 rows.
    const int32_t rows = (static_cast<int32_t>(group.count) + group.columns - 1) / group.columns;
    SpriteImage canvas = NewSprite(cellW * group.columns + 1, cellH * rows + 1, false, 0, 0, Rgb(40, 40, 44));
    for (uint32_t k = 0; k < group.count; ++k) {
        const uint32_t index = group.first + k * group.step;
        const int32_t x = static_cast<int32_t>(k % group.columns) * cellW + 1;
        const int32_t y = static_cast<int32_t>(k / group.columns) * cellH + 1;
        // The fill is one pixel short of the cell each way, which leaves the dark canvas showing
        // as grid lines. The extra pixel in the canvas size closes the grid at the right and
        // bottom.
        FillRect(canvas, x, y, cellW - 1, cellH - 1, group.background);
        const Size size = sprites.GetSize(index);
        // Centres the sprite in the part of the cell above the label. The widest sprite is 4 less
        // than cellW, so it starts (4 - 1) / 2 = 1 pixel in.
        DrawAt(sprites, index, canvas, x + (cellW - 1 - size.w) / 2, y + (cellH - LabelHeight - 1 - size.h) / 2);
        Label(canvas, std::to_string(index), x + cellW / 2, y + cellH - LabelHeight / 2 - 1, 0xFFFF, 8, false);
    }
    return canvas;
}

// A standing picture with the slanted shadow the map renderer gives it.
void DrawStanding(const SpriteManager& sprites, uint32_t index, SpriteImage& canvas, int32_t x, int32_t y)
{
    // The shadow goes down first so that the picture covers it. Sprites of other kinds are drawn
    // without one.
    if (sprites.GetKind(index) == 1)
        sprites.DrawEffect(index, TargetOf(canvas), x, y, SpriteEffect::SlantedShadow);
    sprites.Draw(index, TargetOf(canvas), x, y);
}

// Positions are map cells, not pixels; MockMap projects them when it draws.
struct Placed {
    int32_t x, y;
    uint32_t sprite;
    int32_t flag;  // the owner's flag over it, -1 for none
};

// A corner of the adventure map: ground of several kinds, a castle, mines, sites, trees, heroes of
// every class with their flags, wandering groups and items, drawn in the map's depth order.
SpriteImage MockMap(const SpriteManager& sprites)
{
    SpriteImage canvas = NewSprite(320, 240, false);
    const int32_t ox = 150, oy = -60;
    // Isometric projection: a step in x goes 20 right and 10 down, a step in y 20 left and 10
    // down. Cell (6, 6) lands at (150, 60).
    auto anchor = [&](int32_t x, int32_t y, int32_t& px, int32_t& py) {
        px = 20 * (x - y) + ox;
        py = 10 * (x + y) + oy;
    };
    // The range is wide enough to reach the canvas corners: (320, 0) lies near cell (7, -1) and
    // (320, 240) near cell (19, 11).
    for (int32_t y = -2; y < 20; ++y)
        for (int32_t x = -2; x < 20; ++x) {
            // Bands of ground: grass, dirt, snow, desert, red clay, wasteland, barren, swamp, lava.
            static constexpr int32_t kinds[9] = {3, 2, 8, 7, 9, 6, 11, 4, 5};
            // The first test also protects the table index: once x + y is at least 10 and y at
            // least -2, x + 2 * y is at least 8 and cannot go negative. Cell (10, 5) gives 20 / 5
            // = 4, so kind 9.
            const int32_t kind = (x + y < 10) ? 3 : kinds[((x + 2 * y) / 5) % 9];
            int32_t px, py;
            anchor(x, y, px, py);
            sprites.DrawThroughMask(MapSprite::TerrainTile + static_cast<uint32_t>(4 * kind + (x * 7 + y * 3) % 4),
                                    MapSprite::WholeCellMask, TargetOf(canvas), px, py);
        }
    std::vector<Placed> placed = {
        {6, 6, SpriteManifest::MapCastle + 7 * 2 + 0, 0},
        {3, 8, SpriteManifest::Mine + 0, 2},
        {9, 4, SpriteManifest::Mine + 6, 5},
        {10, 9, SpriteManifest::Mine + 1, -1},
        {2, 4, SpriteManifest::Visitable + 8, -1},
        {8, 12, SpriteManifest::Visitable + 9, -1},
        {12, 6, SpriteManifest::Visitable + 12, -1},
        {5, 2, SpriteManifest::Tree + 1, -1},
        {1, 1, SpriteManifest::PineTree, -1},
        {13, 10, SpriteManifest::Tree + 3, -1},
        {4, 12, SpriteManifest::Rock + 2, -1},
        {2, 10, HeroSprite(0, 3, 0), 2},
        {9, 7, HeroSprite(2, 5, 0), 0},
        {7, 10, HeroSprite(4, 2, 0), 4},
        {11, 12, HeroSprite(5, 6, 0), 1},
        {4, 6, HeroSprite(1, 4, 0), 3},
        {12, 3, HeroSprite(3, 0, 0), 5},
        {6, 9, UiSprite::CreaturePortrait + 23, -1},
        {10, 13, UiSprite::CreaturePortrait + 31, -1},
        {3, 3, MapSprite::Campfire, -1},
        {8, 3, MapSprite::TreasureChest, -1},
        {5, 11, UiSprite::ResourceIcon + 0, -1},
        {11, 8, MapSprite::KeyGuard + 2, -1},
        {13, 7, MapSprite::ManaCrystal, -1},
    };
    // Later entries paint over earlier ones. The key equals 10 * (x + y) + x, so for nearby cells
    // the lower screen row comes later, and within a row the one further right: (2, 10) has 122
    // and is drawn before (6, 6) with 126.
    std::stable_sort(placed.begin(), placed.end(),
                     [](const Placed& a, const Placed& b) { return 11 * a.x + 10 * a.y < 11 * b.x + 10 * b.y; });
    for (const Placed& p : placed) {
        int32_t px, py;
        anchor(p.x, p.y, px, py);
        DrawStanding(sprites, p.sprite, canvas, px, py);
        if (p.flag >= 0) {
            // The sprite number tells heroes from buildings, because the flag sits at a different
            // offset on each. It is drawn straight after its owner, so nearer pictures can still
            // cover it.
            const bool hero = p.sprite >= MapSprite::HeroFigure && p.sprite < MapSprite::PathStep;
            sprites.Draw(static_cast<uint32_t>(UiSprite::MapFlag + p.flag), TargetOf(canvas), px + (hero ? 15 : 40),
                         py + (hero ? -41 : -30));
        }
    }
    return canvas;
}

// Every map item lying on grass as the map draws it (at its cell's anchor, with its shadow): the
// resource piles, the campfire, chest, lamp, crystal and scroll, the border guards and every artifact.
SpriteImage MockMapItems(const SpriteManager& sprites)
{
    std::vector<uint32_t> items;
    for (uint32_t i = 0; i < UiSprite::Resources; ++i)
        items.push_back(UiSprite::ResourceIcon + i);
    // Takes the whole run of sprite numbers from the campfire to the last guard, so a sprite
    // inserted between them appears here without further change.
    for (uint32_t i = MapSprite::Campfire; i < MapSprite::KeyGuard + MapSprite::KeyColours; ++i)
        items.push_back(i);
    for (uint32_t a = 0; a < SpriteManifest::ArtifactCount; ++a)
        items.push_back(SpriteManifest::Artifact + a);
    constexpr int32_t columns = 10;
    const int32_t rows = (static_cast<int32_t>(items.size()) + columns - 1) / columns;
    SpriteImage canvas = NewSprite(80 * columns + 40, 40 * rows + 40, false);
    // The diamonds of the map's cells: rows 10 pixels apart, every other one shifted by half a cell.
    for (int32_t j = -1; j < 4 * rows + 4; ++j)
        for (int32_t i = -1; i <= 2 * columns + 1; ++i)
            sprites.DrawThroughMask(MapSprite::TerrainTile + static_cast<uint32_t>(4 * 3 + (i * 7 + j * 3) % 4),
                                    MapSprite::WholeCellMask, TargetOf(canvas), 40 * i + 20 * (j % 2), 10 * j);
    for (size_t k = 0; k < items.size(); ++k) {
        const int32_t column = static_cast<int32_t>(k) % columns, row = static_cast<int32_t>(k) / columns;
        DrawStanding(sprites, items[k], canvas, 80 * column + 20, 40 * row + 20);
    }
    return canvas;
}

// A battle between two factions' seven levels (with two neutral stacks), on the 13 x 11 hex field.
SpriteImage MockBattle(const SpriteManager& sprites, int32_t left, int32_t right)
{
    SpriteImage canvas = NewSprite(320, 240, false);
    sprites.TileRectPart(MapSprite::TerrainTile + 4 * 3, TargetOf(canvas), Rect{0, 0, 40, 20}, Rect{0, 0, 320, 240});
    // Odd rows are shifted 13 pixels left, about half of the 24 pixel column step, which staggers
    // the cells as hexes.
    auto cell = [](int32_t column, int32_t row, int32_t& x, int32_t& y) {
        x = 12 + 24 * column - 13 * (row % 2);
        y = 31 + 17 * row;
    };
    for (int32_t row = 0; row < 11; ++row)
        for (int32_t column = 0; column < 13; ++column) {
            int32_t x, y;
            cell(column, row, x, y);
            sprites.DrawBlended(BattleSprite::GridCell, TargetOf(canvas), x, y, 20);
        }
    int32_t x, y;
    cell(6, 4, x, y);
    sprites.Draw(SpriteManifest::Obstacle + 1, TargetOf(canvas), x, y);
    cell(5, 8, x, y);
    sprites.Draw(SpriteManifest::Obstacle + 3, TargetOf(canvas), x, y);
    for (int32_t k = 0; k < 7; ++k) {
        // Spreads the stacks without sharing a row: k from 0 to 6 gives rows 1, 4, 7, 10, 3, 6 and
        // 9.
        const int32_t row = 1 + (k * 3) % 10;
        // A faction owns six consecutive creature ids, so faction 3 has 18 to 23. The seventh
        // stack is a neutral from 36 to 44, placed two columns further in; the + 4 makes the two
        // sides' neutrals differ for the pairs used below.
        const int32_t a = k < 6 ? 6 * left + k : 36 + left % 9;
        const int32_t d = k < 6 ? 6 * right + k : 36 + (right + 4) % 9;
        cell(k < 6 ? 1 : 3, row, x, y);
        sprites.Draw(UiSprite::CreaturePortrait + static_cast<uint32_t>(a), TargetOf(canvas), x, y);
        cell(k < 6 ? 10 : 8, row, x, y);
        sprites.Draw(UiSprite::CreatureLarge + static_cast<uint32_t>(d), TargetOf(canvas), x, y);
    }
    return canvas;
}

// Every creature's portrait as the game's own routine draws it where the game shows it: the battle's
// turn-strip box facing right (attacker) and left (defender), and a casualty cell of the combat result
// under its count band. The routines draw with the game's sprite manager, so the bank is loaded into it.
SpriteImage PortraitSheet(const std::vector<uint8_t>& bankFile)
{
    // A cell holds the 35 pixel casualty picture, 4 pixels of margin and the label strip.
    constexpr int32_t columns = 5, cellW = 100, cellH = 35 + 4 + LabelHeight;
    const int32_t rows = (CreatureCount + columns - 1) / columns;
    SpriteImage canvas = NewSprite(cellW * columns + 1, cellH * rows + 1, false, 0, 0, Rgb(40, 40, 44));
    // On failure the sheet comes back as the bare background, with no message.
    if (!TheSpriteManager.LoadBankFromMemory(0, bankFile.data(), bankFile.size()))
        return canvas;
    // The game's routines draw on a Surface, so the canvas is copied into one of the same size and
    // copied back after drawing.
    Surface surface(Size{canvas.width, canvas.height});
    std::copy(canvas.pixels.begin(), canvas.pixels.end(), surface.Pixels());
    for (int32_t c = 0; c < CreatureCount; ++c) {
        const int32_t x = (c % columns) * cellW + 1, y = (c / columns) * cellH + 1;
        FillRect(surface, Rect{x, y, cellW - 1, cellH - 1}, SheetGrass, 255);
        for (int32_t facing = 0; facing < 2; ++facing) {
            // The boxes start at x + 2 and x + 34, leaving 2 pixels between them; the casualty
            // cell follows at x + 66.
            const Rect box{x + 2 + 32 * facing, y + 2, 30, 26};
            FillRect(surface, box, SheetSand, 255);
            DrawCreaturePortrait(surface, Rect{box.x + 1, box.y + 1, 28, 24}, c, facing == 1);
        }
        const Rect cell{x + 66, y + 2, 30, 35};
        FillRect(surface, cell, Rgb(150, 120, 80), 255);
        DrawArmyCell(surface, cell, c, 1, 2);
    }
    std::copy(surface.Pixels(), surface.Pixels() + canvas.pixels.size(), canvas.pixels.begin());
    // Must come after the last portrait is drawn. Bank 0 of the global manager is left unloaded,
    // so later code that needs it has to load it again.
    TheSpriteManager.FreeBank(0);
    // Labels go on after the copy back, which would otherwise overwrite them. They show the
    // portrait's sprite number, not the creature id.
    for (int32_t c = 0; c < CreatureCount; ++c)
        Label(canvas, std::to_string(UiSprite::CreaturePortrait + static_cast<uint32_t>(c)),
              (c % columns) * cellW + 1 + 34, (c / columns) * cellH + cellH - LabelHeight / 2, 0xFFFF, 8, false);
    return canvas;
}

}  // namespace

bool WriteContactSheets(const std::vector<uint8_t>& bankFile, const std::string& folder)
{
    SpriteManager sprites;
    // Checked before any output, so a bank that does not load leaves the folder untouched.
    if (!sprites.LoadBankFromMemory(0, bankFile.data(), bankFile.size())) {
        std::fprintf(stderr, "contact sheets: the sprite bank does not load\n");
        return false;
    }
    std::string index =
        "<!doctype html>\n<title>game.gfx contact sheets</title>\n<body style=\"background:#222;color:#eee\">\n";
    // The index entry is added even if the picture then fails to be written; the result reports
    // only the PNG.
    auto add = [&](const SpriteImage& canvas, const std::string& name) {
        index += "<h2>" + name + "</h2>\n<img src=\"" + name + ".png\">\n";
        return WritePicture(canvas, folder + name + ".png");
    };
    bool ok = add(MockMap(sprites), "mock-adventure-map");
    // add stands on the left of && so that it still runs after an earlier failure, while ok stays
    // false.
    ok = add(MockMapItems(sprites), "mock-map-items") && ok;
    // Zero-based factions, each used once. File names count from 1, so {0, 3} becomes
    // mock-battle-1-4.
    static constexpr int32_t pairs[3][2] = {{0, 3}, {1, 2}, {5, 4}};
    for (const auto& pair : pairs)
        ok = add(MockBattle(sprites, pair[0], pair[1]),
                 "mock-battle-" + std::to_string(pair[0] + 1) + "-" + std::to_string(pair[1] + 1)) &&
            ok;
    for (const SheetGroup& group : SheetGroups)
        ok = add(Sheet(sprites, group), group.name) && ok;
    ok = add(PortraitSheet(bankFile), "creature-portraits") && ok;
    index += "</body>\n";
    const bool written = ReplaceWholeFile(String(device::GamePath(folder + "index.html").c_str()), index.data(),
                                          static_cast<uint32_t>(index.size()));
    if (!written)
        std::fprintf(stderr, "contact sheets: cannot write %sindex.html\n", folder.c_str());
    return ok && written;
}
