#pragma once
// The shared look of the screens and dialogs: number and creature-count wording, resource icons in
// mark-up, and drawing routines for frames, dialog backgrounds, bevels, button faces, bars, creature
// portraits, army cells, spell-level marks, morale and luck icons and the "Loading..." screen. Rects are
// absolute surface coordinates; sprite numbers are bank-0 indexes of game.gfx. Every routine draws
// through the global sprite manager and text composer and clips to the surface.

#include "game/media/SpriteId.h"
#include "game/media/UiSprite.h"
#include "vuvoz/base/Rect.h"
#include "vuvoz/base/String.h"

#include <array>
#include <cstdint>
#include <vector>

class Surface;
class Display;

// ---- Wording.

// Below 100,000 "%d"; from 100,000 value / 1,000 and 'K'; from 100,000,000 value / 1,000,000 and 'M';
// with the plus flag a '+' before a value above 0 (after the division).
String FormatNumber(int32_t value, bool plus);
// "%dM" of value / 1,000,000 from 1,000,000; "%d" below 1,000; else "%dK".
String FormatMemorySize(int32_t value);
// Mode 1: a word by count ("Few" ... "Legion"); mode 2: the number; any other mode "?".
String FormatCreatureCount(int32_t count, int32_t mode);
// The count and the creature's group name.
String FormatCreatureGroup(int32_t creature, int32_t count, int32_t mode);
// "#I%04X%d": the resource's inline icon and the amount.
String FormatResourceAmount(int32_t resource, int32_t amount);
// "#I%04X%d  " for every non-zero amount in resource order; "-" when all seven are 0.
String FormatResourceList(const int32_t (&amounts)[7]);

// The floor of the square root, bit by bit.
uint32_t ISqrt(uint32_t value);

// ---- Drawing.

void DrawSpriteFrame(Surface& surface, const Rect& rect, SpriteId sprite);
void DrawLineFrame(Surface& surface, const Rect& rect, uint16_t colour);
void DrawFilledFrame(Surface& surface, const Rect& rect, uint16_t frameColour, uint16_t fillColour);
// The game's dialog frame in a colour index (a player 0-5, -1 neutral); lit for dialogs, unlit for popups.
void DrawDialogBackground(Surface& surface, const Rect& rect, int32_t colourIndex, bool lit);
// The sprite's box centred in the rect whatever its anchor, moved by the offset; alpha 0-63.
void DrawSpriteCentered(Surface& surface, SpriteId sprite, const Rect& rect, int32_t alpha, Point offset);
void DrawBevel(Surface& surface, const Rect& rect, uint32_t flags);
void DrawButtonFace(Surface& surface, const Rect& rect, uint32_t flags);
void DrawTextButton(Surface& surface, const Rect& rect, uint32_t flags, int32_t textId);
void DrawGlyphButton(Surface& surface, const Rect& rect, uint32_t flags, SpriteId sprite);
void DrawIconButton(Surface& surface, const Rect& rect, uint32_t flags, SpriteId sprite);
// A page of a screen: the background tiles darkened to 3/4.
void DrawPageBackground(Surface& surface, const Rect& rect);
// A list's chosen row: the selection tiles under a flat bevel.
void DrawSelectedRow(Surface& surface, const Rect& rect);
// A list's background: darkened to 3/4 inside a black line one pixel outside the rect.
void DrawListBackground(Surface& surface, const Rect& rect);
// The filled part is value / maximum of the length, from the left or, vertical, from the bottom.
void DrawProgressBar(bool vertical, Surface& surface, const Rect& rect, uint16_t colour, int32_t value,
                     int32_t maximum);
void DrawCreaturePortrait(Surface& surface, const Rect& rect, int32_t creature, bool large);
void DrawArmySlot(Surface& surface, const Rect& rect, int32_t creature, int32_t count, int32_t countMode,
                  uint32_t bevelFlags, bool lifted, bool highlighted);
void DrawBattleArmySlot(Surface& surface, const Rect& rect, int32_t creature, const String& countText,
                        int32_t countMode, uint32_t bevelFlags, bool lifted, bool highlighted);
void DrawArmyCell(Surface& surface, const Rect& rect, int32_t creature, int32_t count, int32_t countMode);

struct ArmyCellStack {
    int32_t creature = -1;  // -1 empty
    int32_t count = 0;
};
// Seven cells in two rows: 0-2 at (x + 15 + 31 i, y), 3-6 at (x + 31 i, y + cell height + 1).
void DrawArmyGrid(Surface& surface, Point topLeft, Size cellSize, const ArmyCellStack (&stacks)[7], int32_t countMode);
// Three marks of a spell's school (0-3): known up to the hero's level in that school (its stat 17 +
// school, 0-3), empty after it. The caller reads both from the spell and the hero.
void DrawSpellLevelMarks(Surface& surface, const Rect& rect, int32_t school, int32_t schoolLevel);
// Drawn on the screen's back buffer, which the caller passes.
void DrawMoraleIcons(Surface& backBuffer, const Rect& rect, int32_t morale);
void DrawLuckIcons(Surface& backBuffer, const Rect& rect, int32_t luck);
// The "Loading..." band over a screen of the logical size; ShowLoadingScreen also presents it at once.
void DrawLoadingScreen(Surface& screen, Size logicalSize);
void ShowLoadingScreen(Display& display);

// The shading of the lit dialog inside: darker toward the top edge, slightly toward the bottom and softly
// around (w/2, 3h/4). The profile holds one value per row of the inside (any height) and 384 radial
// values; an inside smaller than 2 x 2 gets no profile and is left alone.
struct ShadingProfile {
    Rect rect;
    std::vector<int32_t> rows;
    std::array<int32_t, 384> radial{};
};
bool BuildDialogShading(ShadingProfile& profile, const Rect& inside);
void ShadeDialogBackground(Surface& surface, const ShadingProfile& profile);
void ShadeDialogBackground(Surface& surface, const Rect& inside);
// (max x 61685 + min x 26870) >> 16: the distance of (dx, dy) without a square root.
int32_t ApproxDistance(int32_t dx, int32_t dy);
