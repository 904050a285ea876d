// Creature portraits, army slots and cells, spell-level marks, morale and luck icons, the loading screen.
#include "game/media/DrawingRoutines.h"

#include "game/media/CreaturePortraitCrop.h"
#include "game/media/SpriteManager.h"
#include "game/media/TextComposer.h"
#include "game/media/TextStylePreset.h"
#include "vuvoz/gfx/Fill.h"
#include "vuvoz/gfx/Line.h"
#include "vuvoz/gfx/Shade.h"
#include "vuvoz/gfx/Surface.h"
#include "vuvoz/platform/Display.h"

#include <algorithm>

namespace {

// Pixels at the bottom of a slot or cell that are darkened to carry the creature count.
constexpr int32_t CountBandHeight = 11;

// Steps build on each other: the portrait goes down first, then the band darkens its lowest rows,
// then the text lands on the darkened pixels.
void DrawSlotContents(Surface& surface, const Rect& rect, int32_t creature, const String& countText, int32_t countMode)
{
    Rect portrait = rect;
    portrait.Deflate(2);
    DrawCreaturePortrait(surface, portrait, creature, false);
    const Rect band{rect.x, rect.y + rect.h - CountBandHeight, rect.w, CountBandHeight};
    DarkenRect50(surface, band);
    // The mode only selects the style here, since the text arrives ready made; a caller passing
    // its own text must pass the mode that matches it.
    const TextStyle style(countMode == 1 ? 0 : 1, 0xC618, 0, TextDecoration::DropShadow);
    // A word wider than its cell ("Several" in a 30-column cell) is cut to the cell, so that the words of
    // two neighbouring cells never run together.
    TheTextComposer.Draw(style, surface, band.Origin(), TheTextComposer.TruncateToWidth(countText, band.w, style), band,
                         0, Point{});
}

// Layers run from back to front: fill, bevel, contents, frames. A negative creature marks an empty
// slot. With both flags set, the highlight frame goes over the lifted one on the same rect.
void DrawSlot(Surface& surface, const Rect& rect, int32_t creature, const String& countText, int32_t countMode,
              uint32_t bevelFlags, bool lifted, bool highlighted)
{
    if (creature < 0)
        DarkenRect75(surface, rect);
    else
        FillRect(surface, rect, 0x8410, 32);
    DrawBevel(surface, rect, bevelFlags);
    // A lifted stack loses its portrait and count but keeps the fill of an occupied slot.
    if (creature >= 0 && !lifted)
        DrawSlotContents(surface, rect, creature, countText, countMode);
    if (lifted)
        FrameRect(surface, rect, 0x001F, 64);
    if (highlighted)
        FrameRect(surface, rect, 0xFFE0, 64);
}

// n copies of a sprite 6 pixels apart, as one group centred in the rect.
void DrawIconRow(Surface& surface, const Rect& rect, SpriteId sprite, int32_t n)
{
    // The group is size.w + 6 (n - 1) wide. Three 20-pixel icons make 32, so in a rect at x 100
    // and 60 wide they start at 114, 120 and 126. Taking the anchor off places the sprite's box,
    // not its anchor, at those points.
    const Size size = TheSpriteManager.GetSize(sprite);
    const Point anchor = TheSpriteManager.GetAnchor(sprite);
    const int32_t firstX = rect.x + rect.w / 2 - (size.w + 6 * n - 6) / 2 - anchor.x;
    const int32_t y = rect.y + rect.h / 2 - size.h / 2 - anchor.y;
    for (int32_t i = 0; i < n; ++i)
        TheSpriteManager.Draw(sprite, surface, firstX + 6 * i, y);
}

}  // namespace

void DrawCreaturePortrait(Surface& surface, const Rect& rect, int32_t creature, bool large)
{
    // The creature is an offset from the first sprite of the chosen run, so callers rule out the
    // empty -1 first. The sum is taken in 64 bits so that it cannot overflow before the cast.
    const SpriteId sprite =
        static_cast<SpriteId>(int64_t{large ? UiSprite::CreatureLarge : UiSprite::CreaturePortrait} + creature);
    const Size size = TheSpriteManager.GetSize(sprite);
    const Point anchor = TheSpriteManager.GetAnchor(sprite);
    if (size.w == 0 || size.h == 0)
        return;
    int32_t sourceX = 0, shown = size.w, destX = rect.x + rect.w / 2 - size.w / 2;
    // A small portrait 58 columns wide in a 26-column rect gives 13 - 29 = -16, so source columns
    // 32 to 57 are shown, before the crop's own shift is added.
    if (rect.w / 2 - size.w / 2 <= 0) {
        // Too wide: the small portrait shows its rightmost columns (the face), the large its leftmost.
        shown = rect.w;
        destX = rect.x;
        sourceX = large ? 0 : size.w - rect.w;
    }
    const CreaturePortraitCrop crop = PortraitCropOf(creature);
    sourceX += crop.sourceXShift;
    // Vertically nothing is centred: the part starts at the rect's top plus the crop's shift, and
    // its height is limited to that of the rect.
    const Rect source{sourceX, crop.sourceY, shown, std::min(size.h, rect.h)};
    TheSpriteManager.DrawPart(sprite, surface, source, destX - anchor.x, rect.y + crop.destinationYShift - anchor.y);
}

void DrawArmySlot(Surface& surface, const Rect& rect, int32_t creature, int32_t count, int32_t countMode,
                  uint32_t bevelFlags, bool lifted, bool highlighted)
{
    // An empty slot gets an empty text, which DrawSlot then ignores.
    DrawSlot(surface, rect, creature, creature >= 0 ? FormatCreatureCount(count, countMode) : String(), countMode,
             bevelFlags, lifted, highlighted);
}

void DrawBattleArmySlot(Surface& surface, const Rect& rect, int32_t creature, const String& countText,
                        int32_t countMode, uint32_t bevelFlags, bool lifted, bool highlighted)
{
    DrawSlot(surface, rect, creature, countText, countMode, bevelFlags, lifted, highlighted);
}

void DrawArmyCell(Surface& surface, const Rect& rect, int32_t creature, int32_t count, int32_t countMode)
{
    // Unlike DrawSlot, an empty cell is filled with colour 0, and the bevel flags are fixed at 0.
    if (creature < 0)
        FillRect(surface, rect, 0x0000, 32);
    else
        FillRect(surface, rect, 0x8410, 32);
    DrawBevel(surface, rect, 0);
    if (creature >= 0)
        DrawSlotContents(surface, rect, creature, FormatCreatureCount(count, countMode), countMode);
}

void DrawArmyGrid(Surface& surface, Point topLeft, Size cellSize, const ArmyCellStack (&stacks)[7], int32_t countMode)
{
    for (int32_t i = 0; i < 7; ++i) {
        const bool firstRow = i < 3;
        const int32_t column = firstRow ? i : i - 3;
        // The 31-pixel step does not follow the cell width, so cells 30 wide leave a one-pixel
        // gap. The offset of 15, about half a step, centres the row of three over the row of four.
        // Stack 4 is column 1 of the second row, at x + 31.
        const Rect cell{topLeft.x + (firstRow ? 15 : 0) + 31 * column, topLeft.y + (firstRow ? 0 : cellSize.h + 1),
                        cellSize.w, cellSize.h};
        DrawArmyCell(surface, cell, stacks[i].creature, stacks[i].count, countMode);
    }
}

void DrawSpellLevelMarks(Surface& surface, const Rect& rect, int32_t school, int32_t schoolLevel)
{
    // Three steps of 12 make a 36-pixel row, hence the start 18 left of the centre. Level 2 gives
    // two known marks and one unknown; a level of 0 or less leaves all three unknown.
    for (int32_t i = 1; i <= 3; ++i) {
        const SpriteId mark = static_cast<SpriteId>(
            int64_t{i <= schoolLevel ? UiSprite::SchoolMarkKnown : UiSprite::SchoolMarkUnknown} + school);
        TheSpriteManager.Draw(mark, surface, rect.x + rect.w / 2 - 18 + 12 * (i - 1), rect.y);
    }
}

void DrawMoraleIcons(Surface& backBuffer, const Rect& rect, int32_t morale)
{
    // At most three icons appear, so a morale of -5 looks like -3. The negation is done in 64 bits
    // because the lowest int32_t has no positive counterpart.
    if (morale == 0)
        DrawIconRow(backBuffer, rect, UiSprite::MoraleNeutral, 1);
    else if (morale > 0)
        DrawIconRow(backBuffer, rect, UiSprite::MoralePlus, std::min(morale, 3));
    else
        DrawIconRow(backBuffer, rect, UiSprite::MoraleMinus, std::min(-int64_t{morale}, int64_t{3}));
}

void DrawLuckIcons(Surface& backBuffer, const Rect& rect, int32_t luck)
{
    // Bad luck shows a single icon however low it is, unlike bad morale.
    if (luck == 0)
        DrawIconRow(backBuffer, rect, UiSprite::LuckNeutral, 1);
    else if (luck > 0)
        DrawIconRow(backBuffer, rect, UiSprite::LuckPlus, std::min(luck, 3));
    else
        DrawIconRow(backBuffer, rect, UiSprite::LuckMinus, 1);
}

void DrawLoadingScreen(Surface& screen, Size logicalSize)
{
    const int32_t w = logicalSize.w, h = logicalSize.h;
    // On an 800 x 600 screen the band is at (67, 278) and measures 666 x 44.
    const Rect band{w / 2 - 5 * w / 12, h / 2 - 22, 5 * w / 6, 44};
    DarkenRect50(screen, band);
    // The second pass darkens the result of the first. Drawing again over the same pixels would
    // darken them further.
    DarkenRect50(screen, band);
    TheTextComposer.Draw(TextStylePreset::Title, screen, band.Origin(), String(u"Loading..."), band, 0, Point{});
}

void ShowLoadingScreen(Display& display)
{
    // The band goes over whatever the back buffer holds, so the previous picture stays visible
    // around it.
    DrawLoadingScreen(display.BackBuffer(), Size{display.LogicalWidth(), display.LogicalHeight()});
    display.PresentAll();
}
