// Interface marks and values: primary skills, morale and luck, a hero's values, build states, spell
// schools, and the icons of skills, spells, creature abilities and resources.
#include "tools/builder/IconGlyphs.h"
#include "tools/builder/InterfaceArt.h"
#include "tools/builder/PictogramBox.h"

#include "game/model/spells/SpellTable.h"

#include <optional>

namespace {

// Paints the small symbols that stand beside values and choices in the interface, and the badges
// for skills, spells, abilities and resources. Shape helpers take a size and a colour and return a
// picture on a transparent ground. MoraleLuck, PrimarySkill and Resource choose or wrap a shape,
// so that the public painters can ask for the same mark at several sizes. Where a public painter
// uses its argument, it selects a shape, colour or table entry. No state is kept between calls,
// and the school marks, tab and spell icons agree because they share SchoolColour.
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

// Two mirrored triangles share the top point, and each adds one foot and the opposite side point,
// which makes five points in all. At size 11 they are (5,0), (10,10), (0,3) and (5,0), (0,10),
// (10,3).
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
    // Rows count downward, so subtracting the mood lifts both ends of the mouth for 1 and drops
    // them for -1. At size 11 the mouth spans columns 3 to 7 on row 7, and a smile puts its ends
    // on row 6.
    for (int32_t x = size / 3; x <= size - 1 - size / 3; ++x) {
        const bool end = x == size / 3 || x == size - 1 - size / 3;
        s.Put(x, y + (end ? -mood : 0), 0);
    }
    return s;
}

SpriteImage Clover(int32_t size, uint16_t c)
{
    SpriteImage s = NewSprite(size, size, true);
    // A quarter of the size as radius lets the four leaves reach the edges: at size 11 the radius
    // is 2 and the centres are (5,2), (2,5), (8,5) and (5,8).
    const int32_t r = size / 4;
    FillCircle(s, size / 2, r, r, c);
    FillCircle(s, r, size / 2, r, c);
    FillCircle(s, size - 1 - r, size / 2, r, c);
    FillCircle(s, size / 2, size - 1 - r, r, c);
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

SpriteImage Drop(int32_t size, uint16_t c)
{
    SpriteImage s = NewSprite(size, size, true);
    FillCircle(s, size / 2, size * 2 / 3, size / 3, c);
    // The tip's base lies on the row of the circle's centre, so the two shapes join without a gap;
    // the outline must follow both, or it would trace only part of the drop.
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

// A heap of coins, the gold pictogram of the resources: a stack beside coins lying flat, each with its
// rim. Coins laid side by side in rows merge into one long, knobbed shape that reads as a bone.
SpriteImage Coins(int32_t w, int32_t h)
{
    SpriteImage s = NewSprite(w, h, true);
    PaintCoins(s, Box{1, 1, w - 2, h - 2});
    Outline(s, Rgb(90, 60, 0));
    return s;
}

// An unfilled mark is a dimmed disc with a smaller one painted over its middle, leaving a ring. At
// size 10 the radii are 4 and 2; the size must stay above 6 for the inner disc to have a radius.
SpriteImage SchoolMark(int32_t size, uint16_t c, bool filled)
{
    SpriteImage s = NewSprite(size, size, true);
    FillCircle(s, size / 2, size / 2, size / 2 - 1, filled ? c : Shade(c, 30));
    if (!filled)
        FillCircle(s, size / 2, size / 2, size / 2 - 3, 0x2104);
    Outline(s, 0);
    return s;
}

// Morale and luck by run position: high, calm, low morale; good, plain, bad luck.
SpriteImage MoraleLuck(int32_t n, int32_t size)
{
    switch (n) {
    case 0:
        return Face(size, Rgb(250, 220, 60), 1);
    case 1:
        return Face(size, Rgb(200, 200, 200), 0);
    case 2:
        return Face(size, Rgb(120, 120, 240), -1);
    case 3:
        return Clover(size, Rgb(60, 220, 60));
    case 4:
        return Clover(size, Rgb(160, 160, 160));
    // Position 5 is bad luck, and a position outside 0 to 5 ends up here too.
    default:
        return Cross(size, Rgb(230, 40, 40));
    }
}

constexpr uint16_t PrimarySkillColours[4] = {Rgb(220, 60, 40), Rgb(70, 110, 230), Rgb(190, 80, 220), Rgb(60, 190, 80)};

// The skill must be 0 to 3: the colour is read from the table before the switch, so the default
// case only serves 3. The table's order has to match the cases.
SpriteImage PrimarySkill(int32_t skill, int32_t size)
{
    const uint16_t c = PrimarySkillColours[skill];
    switch (skill) {
    case 0:
        return Sword(size, c);
    case 1:
        return Shield(size, c);
    case 2:
        return Star(size, c);
    default:
        return Book(size, c);
    }
}

SpriteImage Resource(int32_t resource, int32_t w, int32_t h)
{
    SpriteImage s = NewSprite(w, h, true);
    // The one-pixel inset keeps the pictogram off the picture's edge; a 14 x 14 icon gives it a 12
    // x 12 box.
    PaintResource(s, resource, 1, 1, w - 2, h - 2);
    Outline(s, Rgb(30, 20, 10));
    return s;
}

}  // namespace

// Takes 0 to 3 only. SpellInfo's school indexes the same order, so reordering the colours
// recolours the spell icons as well as the marks.
uint16_t SchoolColour(int32_t school)
{
    static constexpr uint16_t schools[4] = {Rgb(120, 220, 250), Rgb(170, 120, 60), Rgb(240, 70, 30), Rgb(40, 90, 240)};
    return schools[school];
}

// Beside the numbers of floating texts, at the size of the inline resource icons.
SpriteImage PaintSpellPointsMark(int32_t)
{
    // The same shape and colour as the spell-point picture in PaintHeroValue; change both
    // together.
    return Drop(11, Rgb(60, 120, 250));
}
SpriteImage PaintExperienceMark(int32_t)
{
    return Star(11, Rgb(250, 230, 90));
}

SpriteImage PaintPrimarySkillSmall(int32_t skill)
{
    return PrimarySkill(skill, 10);
}
SpriteImage PaintPrimarySkillLarge(int32_t skill)
{
    return PrimarySkill(skill, 32);
}
SpriteImage PaintLogMark(int32_t n)
{
    return MoraleLuck(n, 16);
}
SpriteImage PaintMoraleLuck(int32_t n)
{
    return MoraleLuck(n, 11);
}

// The pictures differ in size: 28 x 28 for the first two, 36 x 30 for the coins and 30 x 30 for
// the star.
SpriteImage PaintHeroValue(int32_t n)
{
    switch (n) {
    case 0:
        return Drop(28, Rgb(60, 120, 250));
    case 1:
        return Boot(28, Rgb(150, 100, 50));
    case 2:
        return Coins(36, 30);
    default:
        return Star(30, Rgb(250, 230, 90));
    }
}

SpriteImage PaintBuildState(int32_t n)
{
    switch (n) {
    case 0:
        return Tick(12, Rgb(40, 220, 40));
    case 1:
        return Cross(12, Rgb(230, 30, 30));
    default:
        // The filled school disc serves here as a plain yellow dot and has no tie to a school.
        return SchoolMark(12, Rgb(230, 200, 40), true);
    }
}

SpriteImage PaintBuiltToday(int32_t)
{
    SpriteImage hammer = NewSprite(8, 8, true);
    FillRect(hammer, 1, 1, 6, 3, Rgb(200, 200, 210));
    FillRect(hammer, 3, 4, 2, 4, Rgb(140, 90, 40));
    return hammer;
}

SpriteImage PaintSchoolMarkKnown(int32_t school)
{
    return SchoolMark(10, SchoolColour(school), true);
}
SpriteImage PaintSchoolMarkUnknown(int32_t school)
{
    return SchoolMark(10, SchoolColour(school), false);
}

// Every school: a disc of their four colours.
SpriteImage PaintAllSchoolsTab(int32_t)
{
    SpriteImage all = NewSprite(10, 10, true);
    // The centre of a 10-pixel picture falls between pixels, at 4.5, so coordinates are doubled to
    // stay in integers and 81 is the doubled radius squared. Pixel (1,4) gives 49 + 1 and is in;
    // (0,4) gives 81 + 1 and is out, so the outermost ring stays empty. The quadrants take schools
    // 0 and 1 above, 2 and 3 below.
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 10; ++x)
            if ((2 * x - 9) * (2 * x - 9) + (2 * y - 9) * (2 * y - 9) <= 81)
                all.Put(x, y, SchoolColour((y < 5 ? 0 : 2) + (x < 5 ? 0 : 1)));
    Outline(all, 0);
    return all;
}

SpriteImage PaintRecentSpellsTab(int32_t)
{
    SpriteImage s = NewSprite(10, 10, true);
    PaintFigureGlyph(s, Glyph::Hourglass, 1, 1, 8, 8, Rgb(220, 190, 120));
    Outline(s, Rgb(20, 15, 10));
    return s;
}

SpriteImage PaintSkillIcon(int32_t skill)
{
    SpriteImage icon = IconBadge(32, 24, Rgb(70, 60, 90), "");
    // The 20 x 20 glyph sits centred on the 32 x 24 badge, with 6 pixels left at the sides and 2
    // above and below.
    PaintIconGlyph(icon, SkillGlyphs[size_t(skill)], 6, 2, 20, 20, SkillGlyphs[size_t(skill)].colour);
    return icon;
}

// The spell over its school's colour, its level in pips.
SpriteImage PaintSpellIcon(int32_t spell)
{
    // The spell number indexes both SpellTable and SpellGlyphs, so the two tables must keep the
    // same order.
    const SpellInfo& info = SpellTable[size_t(spell)];
    const uint16_t school = SchoolColour(info.school);
    SpriteImage s = NewSprite(30, 28, false, 0, 0, Shade(school, 80));
    // Seeding from the spell number alone keeps a spell's grain independent of the order in which
    // icons are painted.
    ArtRandom random(static_cast<uint32_t>(700 + spell));
    // The grain goes on before the bevel, glyph and pips, which would otherwise be speckled too.
    Speckle(s, random, 10);
    Bevel(s, 0, 0, 30, 28, Shade(school, 160), Shade(school, 40));
    PaintIconGlyph(s, SpellGlyphs[size_t(spell)], 5, 5, 20, 20, SpellGlyphs[size_t(spell)].colour);
    // Level counts from 0, hence the inclusive bound: level 0 shows one pip and level 2 shows
    // three, at columns 3, 6 and 9. They fill rows 2 and 3, above the glyph's box, which starts at
    // row 5.
    for (int32_t pip = 0; pip <= info.level; ++pip)
        FillRect(s, 3 + 3 * pip, 2, 2, 2, 0xFFFF);
    return s;
}

// The argument is a bit's position, not its mask: 3 picks AbilityGlyphs[3], while passing 1 << 3
// would pick entry 8.
SpriteImage PaintAbilityIcon(int32_t bit)
{
    SpriteImage icon = IconBadge(14, 14, Rgb(60, 50, 80), "");
    PaintIconGlyph(icon, AbilityGlyphs[size_t(bit)], 2, 2, 10, 10, AbilityGlyphs[size_t(bit)].colour);
    return icon;
}

SpriteImage PaintResourceIcon(int32_t resource)
{
    return Resource(resource, 14, 14);
}
// One row shorter than it is wide, so the pictogram's box is 10 x 9 here.
SpriteImage PaintResourceInline(int32_t resource)
{
    return Resource(resource, 12, 11);
}
SpriteImage PaintResourcePicture(int32_t resource)
{
    return Resource(resource, 32, 24);
}
