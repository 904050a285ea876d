// Interface pictures: background tiles, dialog frames, button faces, icons and marks.
#include "tools/builder/IconGlyphs.h"
#include "tools/builder/SpriteArt.h"

#include "game/model/spells/SpellTable.h"

#include <string>

namespace {

void Put(SpriteBankWriter& bank, uint32_t index, const SpriteImage& image) { bank.Set(index, image); }

SpriteImage Texture(int32_t w, int32_t h, uint16_t base, uint32_t seed, int32_t amount)
{
    SpriteImage s = NewSprite(w, h, false, 0, 0, base);
    ArtRandom random(seed);
    Speckle(s, random, amount);
    return s;
}

// A stone-like tile with faint mortar lines, so that tiling shows a pattern.
SpriteImage StoneTile(uint16_t base, uint32_t seed)
{
    SpriteImage s = Texture(32, 32, base, seed, 8);
    for (int32_t x = 0; x < 32; ++x) {
        s.At(x, 15) = Shade(base, 70);
        s.At(x, 31) = Shade(base, 70);
    }
    for (int32_t y = 0; y < 16; ++y) {
        s.At(15, y) = Shade(base, 70);
        s.At(31, 16 + y) = Shade(base, 70);
    }
    return s;
}

// A nine-slice frame: a bevelled border around a flat middle (W / 3 by H / 3 pieces).
SpriteImage FrameSprite(int32_t w, int32_t h, uint16_t face, uint16_t light, uint16_t dark)
{
    SpriteImage s = NewSprite(w, h, false, 0, 0, face);
    ArtRandom random(static_cast<uint32_t>(face));
    Speckle(s, random, 4);
    Bevel(s, 0, 0, w, h, light, dark);
    Bevel(s, 1, 1, w - 2, h - 2, Mix(light, face, 50), Mix(dark, face, 50));
    return s;
}

SpriteImage Border(int32_t w, int32_t h, uint16_t colour, bool horizontal)
{
    SpriteImage s = NewSprite(w, h, false, 0, 0, colour);
    const int32_t n = horizontal ? h : w;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t p = 60 + 80 * (i < n / 2 ? i : n - 1 - i) / n;
        const uint16_t c = Shade(colour, p + 20);
        if (horizontal)
            FillRect(s, 0, i, w, 1, c);
        else
            FillRect(s, i, 0, 1, h, c);
    }
    // Rivets every 8 pixels along the strip.
    for (int32_t k = 3; k < (horizontal ? w : h); k += 8) {
        if (horizontal)
            s.Put(k, h / 2, Shade(colour, 170));
        else
            s.Put(w / 2, k, Shade(colour, 170));
    }
    return s;
}

SpriteImage Corner(int32_t size, uint16_t colour, bool ornate)
{
    SpriteImage s = NewSprite(size, size, ornate, 0, 0);
    if (!ornate) {
        FillRect(s, 0, 0, size, size, Shade(colour, 80));
        Bevel(s, 0, 0, size, size, Shade(colour, 150), Shade(colour, 40));
        FillCircle(s, size / 2, size / 2, size / 4, Shade(colour, 140));
        return s;
    }
    const uint16_t gold = Rgb(220, 180, 60);
    FillCircle(s, size / 2, size / 2, size / 2 - 1, Shade(gold, 70));
    FillCircle(s, size / 2, size / 2, size / 2 - 4, gold);
    FillCircle(s, size / 2, size / 2, size / 4, Rgb(150, 30, 30));
    FillCircle(s, size / 2 - 2, size / 2 - 2, 2, Rgb(255, 200, 200));
    Outline(s, Rgb(40, 25, 10));
    return s;
}

struct Icon {
    uint32_t index;
    int32_t w, h;
    uint16_t colour;
    const char* label;
};

// Interface icons named by the screens: a bevelled badge with a short label.
constexpr Icon Icons[] = {
    {48, 14, 11, 0x4208, "="},     {54, 18, 14, 0x632C, "H"},    {55, 18, 14, 0x632C, "C"},
    {56, 18, 14, 0x632C, ">>"},    {61, 18, 14, 0x632C, "<"},    {62, 20, 16, 0x2A6F, "W"},
    {63, 24, 16, 0xA145, "D"},     {64, 20, 15, 0x52AA, "S"},    {65, 20, 15, 0x52AA, "P"},
    {66, 24, 16, 0x2A6F, "1"},     {67, 24, 16, 0x2A6F, "2"},    {68, 24, 16, 0x2A6F, "3"},
    {69, 20, 16, 0x3A0A, "Df"},    {70, 20, 16, 0x3A0A, "A"},    {71, 20, 16, 0x3A0A, "W"},
    {72, 24, 16, 0xA145, "X"},     {73, 40, 15, 0x52AA, "Max"},  {74, 16, 30, 0x52AA, "%"},
    {76, 16, 16, 0x52AA, "-"},     {77, 16, 16, 0x52AA, "+"},    {78, 20, 16, 0x52AA, ">"},
    {79, 20, 16, 0x52AA, "<"},     {80, 15, 13, 0x4208, "^"},    {81, 15, 13, 0x4208, "v"},
    {82, 13, 15, 0x4208, "<"},     {83, 13, 15, 0x4208, ">"},    {84, 24, 16, 0x2A6F, "?"},
    {85, 24, 16, 0x2A6F, "?"},     {86, 24, 16, 0x2A6F, "Sk"},   {87, 24, 16, 0x2A6F, "Eq"},
    {88, 24, 16, 0x2A6F, "Bd"},    {89, 20, 16, 0x780F, "Sp"},   {90, 20, 16, 0x3A0A, "L"},
    {91, 24, 16, 0x2A6F, "Ca"},    {92, 24, 16, 0x2A6F, "Rc"},   {93, 24, 16, 0x2A6F, "Mg"},
    {94, 24, 16, 0x2A6F, "Mk"},    {95, 24, 16, 0x2A6F, "Tv"},   {96, 24, 16, 0x2A6F, "?"},
    {97, 24, 16, 0x2A6F, "?"},     {112, 16, 14, 0x8400, "D"},   {137, 32, 20, 0x4208, "?"},
    {138, 32, 20, 0x4208, "?"},    {149, 28, 16, 0x0400, "E"},   {150, 28, 16, 0x0540, "N"},
    {151, 28, 16, 0x8400, "H"},    {152, 28, 16, 0xA200, "X"},   {153, 28, 16, 0x8000, "!"},
    {154, 16, 16, 0x4210, "AI"},   {155, 16, 16, 0x8410, "Hu"},  {831, 30, 28, 0x4208, "-"},
};

// Small symbols drawn in a few strokes.
SpriteImage Sword(int32_t size, uint16_t c)
{
    SpriteImage s = NewSprite(size, size, true);
    Line(s, 1, size - 2, size - 2, 1, c, 2);
    Line(s, size / 4, size / 2, size / 2, size - size / 4, Rgb(120, 80, 40), 2);
    return s;
}

SpriteImage Shield(int32_t size, uint16_t c)
{
    SpriteImage s = NewSprite(size, size, true);
    FillRect(s, 1, 0, size - 2, size / 2, c);
    FillTriangle(s, 1, size / 2, size - 2, size / 2, size / 2, size - 1, c);
    Outline(s, Shade(c, 40));
    return s;
}

SpriteImage Star(int32_t size, uint16_t c)
{
    SpriteImage s = NewSprite(size, size, true);
    const int32_t m = size / 2;
    FillTriangle(s, m, 0, size - 1, size - 1, 0, size / 3, c);
    FillTriangle(s, m, 0, 0, size - 1, size - 1, size / 3, c);
    return s;
}

SpriteImage Book(int32_t size, uint16_t c)
{
    SpriteImage s = NewSprite(size, size, true);
    FillRect(s, 1, 1, size - 2, size - 2, c);
    FillRect(s, size / 2, 1, 1, size - 2, Shade(c, 40));
    Bevel(s, 1, 1, size - 2, size - 2, Shade(c, 150), Shade(c, 50));
    return s;
}

SpriteImage Face(int32_t size, uint16_t c, int mood)
{
    SpriteImage s = NewSprite(size, size, true);
    FillCircle(s, size / 2, size / 2, size / 2, c);
    s.Put(size / 3, size / 3, 0);
    s.Put(size - 1 - size / 3, size / 3, 0);
    const int32_t y = size * 2 / 3;
    for (int32_t x = size / 3; x <= size - 1 - size / 3; ++x) {
        const int32_t bend = mood > 0 ? (x == size / 3 || x == size - 1 - size / 3 ? -1 : 0)
                                      : (mood < 0 ? (x == size / 3 || x == size - 1 - size / 3 ? 1 : 0) : 0);
        s.Put(x, y + bend, 0);
    }
    return s;
}

SpriteImage Clover(int32_t size, uint16_t c)
{
    SpriteImage s = NewSprite(size, size, true);
    const int32_t r = size / 4;
    FillCircle(s, size / 2, r, r, c);
    FillCircle(s, r, size / 2, r, c);
    FillCircle(s, size - 1 - r, size / 2, r, c);
    FillCircle(s, size / 2, size - 1 - r, r, c);
    return s;
}

SpriteImage Drop(int32_t size, uint16_t c)
{
    SpriteImage s = NewSprite(size, size, true);
    FillCircle(s, size / 2, size * 2 / 3, size / 3, c);
    FillTriangle(s, size / 2, 1, size / 6, size * 2 / 3, size - 1 - size / 6, size * 2 / 3, c);
    Outline(s, Shade(c, 40));
    return s;
}

SpriteImage Boot(int32_t size, uint16_t c)
{
    SpriteImage s = NewSprite(size, size, true);
    FillRect(s, size / 3, 2, size / 3, size * 2 / 3, c);
    FillRect(s, size / 3, size * 2 / 3 - 1, size * 2 / 3 - 2, size / 4, c);
    Outline(s, Shade(c, 40));
    return s;
}

SpriteImage Coins(int32_t w, int32_t h)
{
    SpriteImage s = NewSprite(w, h, true);
    const uint16_t gold = Rgb(240, 200, 40);
    for (int32_t i = 0; i < 6; ++i)
        FillEllipse(s, w / 4 + (i % 3) * w / 4, h - 6 - (i / 3) * 6 - (i % 2) * 2, w / 6, 4, Shade(gold, 80 + 10 * i));
    Outline(s, Rgb(90, 60, 0));
    return s;
}

SpriteImage Mark(int32_t size, uint16_t c, bool filled)
{
    SpriteImage s = NewSprite(size, size, true);
    FillCircle(s, size / 2, size / 2, size / 2 - 1, filled ? c : Shade(c, 30));
    if (!filled)
        FillCircle(s, size / 2, size / 2, size / 2 - 3, 0x2104);
    Outline(s, 0);
    return s;
}

// A player's flag: the cloth edged dark, so that blue reads on water and yellow on sand.
SpriteImage Flag(int32_t w, int32_t h, uint16_t c, bool pole)
{
    SpriteImage s = NewSprite(w, h, true);
    const int32_t left = pole ? 1 : 0, clothH = pole ? h * 2 / 3 : h;
    if (pole)
        FillRect(s, 0, 0, 1, h, Rgb(60, 40, 20));
    FillRect(s, left, 0, w - left, clothH, Rgb(15, 10, 10));
    FillRect(s, left + 1, 1, w - left - 2, clothH - 2, c);
    FillRect(s, left + 1, 1, w - left - 2, 1, Shade(c, 150));
    return s;
}

SpriteImage Cross(int32_t size, uint16_t c)
{
    SpriteImage s = NewSprite(size, size, true);
    Line(s, 1, 1, size - 2, size - 2, c, 2);
    Line(s, size - 2, 1, 1, size - 2, c, 2);
    return s;
}

SpriteImage Tick(int32_t size, uint16_t c)
{
    SpriteImage s = NewSprite(size, size, true);
    Line(s, 1, size / 2, size / 3, size - 2, c, 2);
    Line(s, size / 3, size - 2, size - 2, 1, c, 2);
    return s;
}

// A button face with a figure on it in place of a letter.
SpriteImage GlyphBadge(int32_t w, int32_t h, uint16_t colour, Glyph glyph, uint16_t ink)
{
    SpriteImage s = IconBadge(w, h, colour, "");
    PaintIconGlyph(s, IconGlyph{glyph, std::nullopt, ink}, 4, 3, w - 8, h - 6, ink);
    return s;
}

// The figure with a small arrow pointing on: "the next one".
SpriteImage NextBadge(int32_t w, int32_t h, uint16_t colour, Glyph glyph, uint16_t ink)
{
    SpriteImage s = IconBadge(w, h, colour, "");
    PaintIconGlyph(s, IconGlyph{glyph, std::nullopt, ink}, 3, 3, h - 6, h - 6, ink);
    FillTriangle(s, w - 7, 3, w - 7, h - 4, w - 2, h / 2, Rgb(250, 230, 120));
    return s;
}

SpriteImage Pictogram(int32_t w, int32_t h, Glyph glyph, uint16_t colour)
{
    SpriteImage s = NewSprite(w, h, true);
    PaintFigureGlyph(s, glyph, 1, 1, w - 2, h - 2, colour);
    Outline(s, Rgb(20, 15, 10));
    return s;
}

}  // namespace

void PaintInterfaceSprites(SpriteBankWriter& bank)
{
    // Background tiles: the dialog inside, the lit dialog inside and the selection.
    Put(bank, 1, StoneTile(Rgb(70, 58, 46), 1));
    Put(bank, 2, StoneTile(Rgb(150, 120, 80), 2));
    Put(bank, 3, StoneTile(Rgb(180, 150, 60), 3));
    // Banner tiles in the player colours.
    for (int32_t c = 0; c < 6; ++c) {
        SpriteImage s = Texture(16, 16, Shade(PlayerTint(c), 70), 10 + c, 6);
        FillRect(s, 0, 0, 16, 1, Shade(PlayerTint(c), 130));
        Put(bank, 4 + c, s);
    }
    Put(bank, 16, Tick(10, Rgb(40, 230, 40)));
    // Dialog frames by colour index -1 (neutral) to 5.
    for (int32_t c = -1; c < 6; ++c) {
        const uint16_t tint = c < 0 ? Rgb(150, 120, 70) : Mix(PlayerTint(c), Rgb(120, 100, 60), 40);
        Put(bank, static_cast<uint32_t>(18 + c), Border(16, 10, tint, true));
        Put(bank, static_cast<uint32_t>(25 + c), Border(10, 16, tint, false));
        Put(bank, static_cast<uint32_t>(36 + c), Corner(10, tint, false));
    }
    for (uint32_t i = 31; i <= 34; ++i)
        Put(bank, i, Corner(30, 0, true));
    // Button faces: disabled, pressed, normal; the reward frame.
    Put(bank, 42, FrameSprite(18, 18, Rgb(110, 110, 110), Rgb(170, 170, 170), Rgb(60, 60, 60)));
    Put(bank, 43, FrameSprite(18, 18, Rgb(110, 70, 30), Rgb(50, 30, 10), Rgb(170, 120, 60)));
    Put(bank, 44, FrameSprite(18, 18, Rgb(150, 100, 45), Rgb(220, 170, 100), Rgb(70, 40, 15)));
    Put(bank, 45, FrameSprite(30, 30, Rgb(60, 45, 30), Rgb(240, 200, 90), Rgb(120, 80, 20)));

    for (const Icon& icon : Icons)
        Put(bank, icon.index, IconBadge(icon.w, icon.h, icon.colour, icon.label));
    // The adventure menu's rows: the system menu, the puzzle map, the kingdom overview.
    Put(bank, 49, Pictogram(16, 14, Glyph::Gear, Rgb(190, 190, 200)));
    Put(bank, 50, Pictogram(16, 14, Glyph::Puzzle, Rgb(210, 170, 90)));
    Put(bank, 53, Pictogram(16, 14, Glyph::Crown, Rgb(250, 200, 40)));
    // The hero panel: hero screen, show the hero, next hero, walk on, spell book, dig; the castle panel:
    // castle screen, show the castle, next castle; the world overview.
    Put(bank, 54, GlyphBadge(18, 14, 0x632C, Glyph::Helmet, Rgb(235, 235, 245)));
    Put(bank, 55, GlyphBadge(18, 14, 0x632C, Glyph::Tower, Rgb(240, 230, 200)));
    Put(bank, 56, NextBadge(18, 14, 0x632C, Glyph::Boot, Rgb(170, 120, 60)));
    Put(bank, 61, GlyphBadge(18, 14, 0x632C, Glyph::Eye, Rgb(60, 140, 220)));
    Put(bank, 62, GlyphBadge(20, 16, 0x2A6F, Glyph::Orb, Rgb(70, 170, 90)));
    // The battle toolbar: move and strike, shoot, look; defend, automatic combat, wait; the hero screen's
    // skills and equipment tabs and the spell book.
    Put(bank, 66, GlyphBadge(24, 16, 0x2A6F, Glyph::Sword, 0));
    Put(bank, 67, GlyphBadge(24, 16, 0x2A6F, Glyph::Bow, Rgb(245, 245, 240)));
    Put(bank, 68, GlyphBadge(24, 16, 0x2A6F, Glyph::Eye, Rgb(60, 140, 220)));
    Put(bank, 69, GlyphBadge(20, 16, 0x3A0A, Glyph::Shield, Rgb(90, 130, 230)));
    Put(bank, 70, GlyphBadge(20, 16, 0x3A0A, Glyph::Gear, Rgb(200, 200, 210)));
    Put(bank, 71, GlyphBadge(20, 16, 0x3A0A, Glyph::Hourglass, Rgb(230, 200, 120)));
    Put(bank, 86, GlyphBadge(24, 16, 0x2A6F, Glyph::Star, Rgb(250, 205, 50)));
    Put(bank, 87, GlyphBadge(24, 16, 0x2A6F, Glyph::Armour, Rgb(200, 205, 215)));
    Put(bank, 89, GlyphBadge(20, 16, 0x780F, Glyph::Book, Rgb(150, 40, 160)));
    Put(bank, 57, GlyphBadge(18, 14, 0x632C, Glyph::Book, Rgb(150, 40, 160)));
    Put(bank, 58, GlyphBadge(18, 14, 0x632C, Glyph::Shovel, 0));
    Put(bank, 59, NextBadge(18, 14, 0x632C, Glyph::Helmet, Rgb(235, 235, 245)));
    Put(bank, 60, NextBadge(18, 14, 0x632C, Glyph::Tower, Rgb(240, 230, 200)));

    // Primary skills: small (inline) and large.
    const uint16_t skillColours[4] = {Rgb(220, 60, 40), Rgb(70, 110, 230), Rgb(190, 80, 220), Rgb(60, 190, 80)};
    for (int32_t k = 0; k < 4; ++k) {
        const int32_t sizes[2] = {10, 32};
        for (int32_t big = 0; big < 2; ++big) {
            const int32_t n = sizes[big];
            SpriteImage s = k == 0 ? Sword(n, skillColours[k])
                            : k == 1 ? Shield(n, skillColours[k])
                            : k == 2 ? Star(n, skillColours[k])
                                     : Book(n, skillColours[k]);
            Put(bank, static_cast<uint32_t>((big ? 125 : 98) + k), s);
        }
    }
    // Floating morale and luck marks of the battlefield.
    Put(bank, 102, Face(16, Rgb(250, 220, 60), 1));
    Put(bank, 103, Face(16, Rgb(200, 200, 200), 0));
    Put(bank, 104, Face(16, Rgb(120, 120, 240), -1));
    Put(bank, 105, Clover(16, Rgb(60, 220, 60)));
    Put(bank, 106, Clover(16, Rgb(160, 160, 160)));
    Put(bank, 107, Cross(16, Rgb(230, 40, 40)));
    // Turn strip: catapult and turret.
    Put(bank, 113, IconBadge(28, 24, Rgb(120, 90, 50), "Ct"));
    Put(bank, 114, IconBadge(28, 24, Rgb(110, 110, 120), "Tu"));
    // Morale good, neutral, bad; luck good, neutral, bad.
    Put(bank, 115, Face(11, Rgb(250, 220, 60), 1));
    Put(bank, 116, Face(11, Rgb(200, 200, 200), 0));
    Put(bank, 117, Face(11, Rgb(120, 120, 240), -1));
    Put(bank, 118, Clover(11, Rgb(60, 220, 60)));
    Put(bank, 119, Clover(11, Rgb(160, 160, 160)));
    Put(bank, 120, Cross(11, Rgb(230, 40, 40)));
    // Hero values: mana, travel points, gold, experience.
    Put(bank, 121, Drop(28, Rgb(60, 120, 250)));
    Put(bank, 122, Boot(28, Rgb(150, 100, 50)));
    Put(bank, 123, Coins(36, 30));
    Put(bank, 124, Star(30, Rgb(250, 230, 90)));
    // Building states: can build, cannot build (red), not affordable.
    Put(bank, 129, Tick(12, Rgb(40, 220, 40)));
    Put(bank, 130, Cross(12, Rgb(230, 30, 30)));
    Put(bank, 131, Mark(12, Rgb(230, 200, 40), true));
    // The paper doll and the shapes that darken its slots.
    {
        SpriteImage doll = NewSprite(110, 100, false, 0, 0, Rgb(50, 40, 35));
        FillCircle(doll, 55, 16, 11, Rgb(120, 100, 90));
        FillRect(doll, 40, 28, 30, 38, Rgb(120, 100, 90));
        FillRect(doll, 26, 30, 12, 32, Rgb(110, 90, 80));
        FillRect(doll, 72, 30, 12, 32, Rgb(110, 90, 80));
        FillRect(doll, 42, 66, 11, 30, Rgb(110, 90, 80));
        FillRect(doll, 57, 66, 11, 30, Rgb(110, 90, 80));
        Put(bank, 132, doll);
        SpriteImage slot = NewSprite(22, 22, true);
        FillRect(slot, 0, 0, 22, 22, 0);
        Put(bank, 133, slot);
        SpriteImage small = NewSprite(14, 14, true);
        FillRect(small, 0, 0, 14, 14, 0);
        Put(bank, 134, small);
    }
    {
        SpriteImage hammer = NewSprite(8, 8, true);
        FillRect(hammer, 1, 1, 6, 3, Rgb(200, 200, 210));
        FillRect(hammer, 3, 4, 2, 4, Rgb(140, 90, 40));
        Put(bank, 135, hammer);
    }
    // Spell school marks: known (filled) and unknown (empty), air, earth, fire, water.
    const uint16_t schools[4] = {Rgb(120, 220, 250), Rgb(170, 120, 60), Rgb(240, 70, 30), Rgb(40, 90, 240)};
    for (int32_t s = 0; s < 4; ++s) {
        Put(bank, static_cast<uint32_t>(139 + s), Mark(10, schools[s], true));
        Put(bank, static_cast<uint32_t>(143 + s), Mark(10, schools[s], false));
    }
    // The spell book's tabs beside the four schools: every school (a disc of their four colours) and the
    // spells cast lately (an hourglass).
    {
        SpriteImage all = NewSprite(10, 10, true);
        for (int32_t y = 0; y < 10; ++y)
            for (int32_t x = 0; x < 10; ++x)
                if ((2 * x - 9) * (2 * x - 9) + (2 * y - 9) * (2 * y - 9) <= 81)
                    all.Put(x, y, schools[(y < 5 ? 0 : 2) + (x < 5 ? 0 : 1)]);
        Outline(all, 0);
        Put(bank, 147, all);
        Put(bank, 148, Pictogram(10, 10, Glyph::Hourglass, Rgb(220, 190, 120)));
    }
    // Flags: on the map (8 x 10, two facings), in the interface, and the turn notice pictures.
    for (int32_t p = 0; p < 6; ++p) {
        SpriteImage map = Flag(9, 12, PlayerTint(p), true);
        // Placed from the cell's middle like the hero it flies over (the map adds its own offsets).
        map.anchorX = 0;
        map.anchorY = CellMiddleY;
        Put(bank, static_cast<uint32_t>(156 + p), map);
        Mirror(map);
        Put(bank, static_cast<uint32_t>(162 + p), map);
        Put(bank, static_cast<uint32_t>(168 + p), Flag(12, 10, PlayerTint(p), false));
        SpriteImage notice = NewSprite(64, 40, false, 0, 0, Shade(PlayerTint(p), 40));
        Bevel(notice, 0, 0, 64, 40, Shade(PlayerTint(p), 130), 0);
        SpriteImage crest = Shield(28, PlayerTint(p));
        for (int32_t y = 0; y < 28; ++y)
            for (int32_t x = 0; x < 28; ++x)
                if (crest.IsOpaque(x, y))
                    notice.At(18 + x, 6 + y) = crest.At(x, y);
        Put(bank, static_cast<uint32_t>(174 + p), notice);
    }
    // Skill icons (22 secondary skills) and spell pictures: a figure, the spells over their school's
    // colour with their level in pips.
    for (int32_t k = 0; k < 22; ++k) {
        SpriteImage icon = IconBadge(32, 24, Rgb(70, 60, 90), "");
        PaintIconGlyph(icon, SkillGlyphs[size_t(k)], 6, 2, 20, 20, SkillGlyphs[size_t(k)].colour);
        Put(bank, static_cast<uint32_t>(738 + k), icon);
    }
    for (int32_t sp = 0; sp < 46; ++sp) {
        const SpellInfo& info = SpellTable[size_t(sp)];
        const uint16_t school = schools[info.school];
        SpriteImage s = NewSprite(30, 28, false, 0, 0, Shade(school, 80));
        ArtRandom random(700 + sp);
        Speckle(s, random, 10);
        Bevel(s, 0, 0, 30, 28, Shade(school, 160), Shade(school, 40));
        PaintIconGlyph(s, SpellGlyphs[size_t(sp)], 5, 5, 20, 20, SpellGlyphs[size_t(sp)].colour);
        for (int32_t pip = 0; pip <= info.level; ++pip)
            FillRect(s, 3 + 3 * pip, 2, 2, 2, 0xFFFF);
        Put(bank, static_cast<uint32_t>(784 + sp), s);
    }
    {
        SpriteImage frame = NewSprite(60, 42, true);
        FillRect(frame, 0, 0, 60, 42, Rgb(200, 160, 60));
        for (int32_t y = 7; y < 35; ++y)
            for (int32_t x = 15; x < 45; ++x)
                frame.Clear(x, y);
        Bevel(frame, 0, 0, 60, 42, Rgb(250, 220, 120), Rgb(110, 80, 20));
        Put(bank, 830, frame);
    }
    // The ultimate artifact found by digging: the crown on a dark cushion.
    {
        SpriteImage crown = NewSprite(40, 40, false, 0, 0, Rgb(40, 25, 35));
        Bevel(crown, 0, 0, 40, 40, Rgb(250, 220, 120), Rgb(110, 80, 20));
        FillEllipse(crown, 20, 32, 15, 5, Rgb(150, 30, 50));
        PaintFigureGlyph(crown, Glyph::Crown, 6, 4, 28, 28, Rgb(250, 205, 50));
        for (int32_t k = 0; k < 3; ++k)
            FillCircle(crown, 12 + 8 * k, 25, 1, k == 1 ? Rgb(60, 200, 90) : Rgb(220, 40, 60));
        Put(bank, 833, crown);
    }
    // Creature abilities (21 bits).
    for (int32_t b = 0; b < 21; ++b) {
        SpriteImage icon = IconBadge(14, 14, Rgb(60, 50, 80), "");
        PaintIconGlyph(icon, AbilityGlyphs[size_t(b)], 2, 2, 10, 10, AbilityGlyphs[size_t(b)].colour);
        Put(bank, static_cast<uint32_t>(839 + b), icon);
    }
    // Resources: info-bar icons (also the heaps on the map), inline mark-up icons and the larger pictures.
    for (int32_t r = 0; r < 7; ++r) {
        const struct {
            uint32_t first;
            int32_t w, h;
        } sizes[3] = {{1356, 14, 14}, {1363, 12, 11}, {1370, 32, 24}};
        for (const auto& size : sizes) {
            SpriteImage s = NewSprite(size.w, size.h, true);
            PaintResource(s, r, 1, 1, size.w - 2, size.h - 2);
            Outline(s, Rgb(30, 20, 10));
            Put(bank, size.first + static_cast<uint32_t>(r), s);
        }
    }
}
