// The pictures on the buttons: each drawn for what pressing it does, in a few strokes that read at the
// device's size (a 20 x 16 button).
#include "tools/builder/IconGlyphs.h"
#include "tools/builder/InterfaceArt.h"

#include <optional>

namespace {

// Badge colours by the bar the button stands in.
constexpr uint16_t PanelSlate = 0x632C;  // the adventure side panel
constexpr uint16_t PageBlue = 0x2A6F;  // page selectors and the battle's tap modes
constexpr uint16_t ToolGreen = 0x3A0A;  // the battle toolbar
constexpr uint16_t Steel = 0x4208;  // toolbars of the full screens
constexpr uint16_t Warning = 0xA145;  // buttons that end or dismiss something
constexpr uint16_t Ink = Rgb(20, 15, 10);
constexpr uint16_t ArrowGold = Rgb(250, 220, 120);
constexpr uint16_t Wood = Rgb(150, 100, 50);
constexpr uint16_t Stone = Rgb(170, 165, 155);

SpriteImage Badge(int32_t w, int32_t h, uint16_t colour)
{
    return IconBadge(w, h, colour, "");
}

// A button face with a figure on it.
SpriteImage GlyphBadge(int32_t w, int32_t h, uint16_t colour, Glyph glyph, uint16_t ink)
{
    SpriteImage s = Badge(w, h, colour);
    PaintIconGlyph(s, IconGlyph{glyph, std::nullopt, ink}, 4, 3, w - 8, h - 6, ink);
    return s;
}

// The figure with a small arrow pointing on: "the next one".
SpriteImage NextBadge(int32_t w, int32_t h, uint16_t colour, Glyph glyph, uint16_t ink)
{
    SpriteImage s = Badge(w, h, colour);
    PaintIconGlyph(s, IconGlyph{glyph, std::nullopt, ink}, 3, 3, h - 6, h - 6, ink);
    FillTriangle(s, w - 7, 3, w - 7, h - 4, w - 2, h / 2, ArrowGold);
    return s;
}

SpriteImage Pictogram(int32_t w, int32_t h, Glyph glyph, uint16_t colour)
{
    SpriteImage s = NewSprite(w, h, true);
    PaintFigureGlyph(s, glyph, 1, 1, w - 2, h - 2, colour);
    Outline(s, Ink);
    return s;
}

// A solid arrow head pointing right, outlined, for the glyph buttons' faces; the left one is its mirror.
SpriteImage RightArrow(int32_t w, int32_t h, int32_t length, int32_t span)
{
    SpriteImage s = NewSprite(w, h, true);
    const int32_t x0 = (w - length) / 2, y0 = (h - span) / 2;
    FillTriangle(s, x0, y0, x0, y0 + span - 1, x0 + length - 1, y0 + (span - 1) / 2, ArrowGold);
    Outline(s, Ink);
    return s;
}

SpriteImage LeftArrow(int32_t w, int32_t h, int32_t length, int32_t span)
{
    SpriteImage s = RightArrow(w, h, length, span);
    Mirror(s);
    return s;
}

SpriteImage VerticalArrow(int32_t w, int32_t h, bool up)
{
    SpriteImage s = NewSprite(w, h, true);
    const int32_t top = 3, bottom = h - 4, left = 2, right = w - 3, mid = (w - 1) / 2;
    if (up)
        FillTriangle(s, left, bottom, right, bottom, mid, top, ArrowGold);
    else
        FillTriangle(s, left, top, right, top, mid, bottom, ArrowGold);
    Outline(s, Ink);
    return s;
}

// A little person from the shoulders up.
void PaintBust(SpriteImage& s, int32_t cx, int32_t top, int32_t size, uint16_t clothes)
{
    const int32_t r = std::max(1, size / 4);
    FillCircle(s, cx, top + r, r, Rgb(240, 200, 160));
    FillEllipse(s, cx, top + size - 1, size / 2, size / 3, clothes);
}

void PaintMagnifier(SpriteImage& s, bool plus)
{
    FillCircle(s, 7, 7, 5, Rgb(230, 230, 240));
    FillCircle(s, 7, 7, 4, Rgb(90, 140, 200));
    Line(s, 11, 11, 14, 14, Wood, 2);
    FillRect(s, 5, 7, 5, 1, 0xFFFF);
    if (plus)
        FillRect(s, 7, 5, 1, 5, 0xFFFF);
}

void PaintHammer(SpriteImage& s, int32_t x, int32_t y)
{
    Line(s, x + 2, y + 11, x + 9, y + 4, Wood, 2);
    FillRect(s, x + 6, y, 7, 4, Rgb(200, 200, 215));
    FillRect(s, x + 6, y + 3, 7, 1, Rgb(110, 110, 125));
}

}  // namespace

SpriteImage PaintMenuButton(int32_t)
{
    SpriteImage s = Badge(14, 11, Steel);
    for (int32_t k = 0; k < 3; ++k)
        FillRect(s, 3, 2 + 3 * k, 8, 1, Rgb(235, 235, 240));
    return s;
}

SpriteImage PaintMenuRow(int32_t n)
{
    switch (n) {
    case 0:
        return Pictogram(16, 14, Glyph::Gear, Rgb(190, 190, 200));
    case 1:
        return Pictogram(16, 14, Glyph::Puzzle, Rgb(210, 170, 90));
    default:
        return Pictogram(16, 14, Glyph::Crown, Rgb(250, 200, 40));
    }
}

SpriteImage PaintOpenHeroScreen(int32_t)
{
    return GlyphBadge(18, 14, PanelSlate, Glyph::Helmet, Rgb(235, 235, 245));
}
SpriteImage PaintOpenCastleScreen(int32_t)
{
    return GlyphBadge(18, 14, PanelSlate, Glyph::Tower, Rgb(240, 230, 200));
}
SpriteImage PaintContinuePath(int32_t)
{
    return NextBadge(18, 14, PanelSlate, Glyph::Boot, Rgb(170, 120, 60));
}
SpriteImage PaintHeroSpellBook(int32_t)
{
    return GlyphBadge(18, 14, PanelSlate, Glyph::Book, Rgb(150, 40, 160));
}
SpriteImage PaintDig(int32_t)
{
    return GlyphBadge(18, 14, PanelSlate, Glyph::Shovel, 0);
}
SpriteImage PaintNextHero(int32_t)
{
    return NextBadge(18, 14, PanelSlate, Glyph::Helmet, Rgb(235, 235, 245));
}
SpriteImage PaintNextCastle(int32_t)
{
    return NextBadge(18, 14, PanelSlate, Glyph::Tower, Rgb(240, 230, 200));
}
SpriteImage PaintShowOnMap(int32_t)
{
    return GlyphBadge(18, 14, PanelSlate, Glyph::Eye, Rgb(60, 140, 220));
}
SpriteImage PaintWorldOverview(int32_t)
{
    return GlyphBadge(20, 16, PageBlue, Glyph::Orb, Rgb(70, 170, 90));
}

// The hero's helmet struck through.
SpriteImage PaintDismissHero(int32_t)
{
    SpriteImage s = GlyphBadge(24, 16, Warning, Glyph::Helmet, Rgb(235, 235, 245));
    Line(s, 6, 3, 17, 12, Rgb(255, 235, 120), 2);
    Line(s, 17, 3, 6, 12, Rgb(255, 235, 120), 2);
    return s;
}

// A small map beside a large one.
SpriteImage PaintSortBySize(int32_t)
{
    SpriteImage s = NewSprite(20, 15, true);
    FillRect(s, 2, 8, 5, 5, Rgb(120, 190, 110));
    FillRect(s, 9, 2, 10, 11, Rgb(120, 190, 110));
    FillRect(s, 11, 5, 4, 3, Rgb(90, 140, 210));
    Outline(s, Ink);
    return s;
}

// Two players side by side.
SpriteImage PaintSortByPlayers(int32_t)
{
    SpriteImage s = NewSprite(20, 15, true);
    PaintBust(s, 6, 2, 11, Rgb(220, 50, 50));
    PaintBust(s, 14, 2, 11, Rgb(60, 90, 230));
    Outline(s, Ink);
    return s;
}

SpriteImage PaintTapMode(int32_t n)
{
    switch (n) {
    case 0:
        return GlyphBadge(24, 16, PageBlue, Glyph::Sword, 0);
    case 1:
        return GlyphBadge(24, 16, PageBlue, Glyph::Bow, Rgb(245, 245, 240));
    default:
        return GlyphBadge(24, 16, PageBlue, Glyph::Eye, Rgb(60, 140, 220));
    }
}

SpriteImage PaintDefend(int32_t)
{
    return GlyphBadge(20, 16, ToolGreen, Glyph::Shield, Rgb(90, 130, 230));
}
SpriteImage PaintAutoCombat(int32_t)
{
    return GlyphBadge(20, 16, ToolGreen, Glyph::Gear, Rgb(200, 200, 210));
}
SpriteImage PaintEndTurn(int32_t)
{
    return GlyphBadge(20, 16, ToolGreen, Glyph::Hourglass, Rgb(230, 200, 120));
}

// An open door with the way out beside it.
SpriteImage PaintExit(int32_t)
{
    SpriteImage s = Badge(24, 16, Warning);
    FillRect(s, 4, 3, 8, 11, Rgb(60, 40, 25));
    FillRect(s, 5, 4, 6, 10, Rgb(20, 12, 8));
    FillTriangle(s, 5, 4, 9, 5, 5, 13, Rgb(170, 110, 55));
    FillTriangle(s, 9, 5, 9, 13, 5, 13, Rgb(170, 110, 55));
    FillRect(s, 13, 8, 5, 2, ArrowGold);
    FillTriangle(s, 17, 5, 17, 12, 20, 8, ArrowGold);
    return s;
}

// Arrows run up against a stop: all of it.
SpriteImage PaintMaximum(int32_t)
{
    SpriteImage s = NewSprite(40, 15, true);
    FillTriangle(s, 9, 2, 9, 12, 17, 7, ArrowGold);
    FillTriangle(s, 18, 2, 18, 12, 26, 7, ArrowGold);
    FillRect(s, 28, 2, 3, 11, ArrowGold);
    Outline(s, Ink);
    return s;
}

// One stack that forks into two.
SpriteImage PaintSplitToggle(int32_t)
{
    SpriteImage s = Badge(16, 30, 0x52AA);
    const uint16_t stack = Rgb(240, 220, 150);
    FillCircle(s, 8, 6, 3, stack);
    Line(s, 8, 9, 8, 14, stack);
    Line(s, 8, 14, 4, 19, stack);
    Line(s, 8, 14, 12, 19, stack);
    FillCircle(s, 4, 22, 2, stack);
    FillCircle(s, 12, 22, 2, stack);
    return s;
}

SpriteImage PaintZoom(int32_t n)
{
    SpriteImage s = Badge(16, 16, 0x52AA);
    PaintMagnifier(s, n == 1);
    return s;
}

SpriteImage PaintPageArrow(int32_t n)
{
    return n == 0 ? RightArrow(20, 16, 8, 11) : LeftArrow(20, 16, 8, 11);
}

SpriteImage PaintScrollArrow(int32_t n)
{
    switch (n) {
    case 0:
        return VerticalArrow(15, 13, true);
    case 1:
        return VerticalArrow(15, 13, false);
    case 2:
        return LeftArrow(13, 15, 7, 11);
    default:
        return RightArrow(13, 15, 7, 11);
    }
}

SpriteImage PaintArrowBarArrow(int32_t n)
{
    return n == 0 ? RightArrow(24, 16, 8, 11) : LeftArrow(24, 16, 8, 11);
}

SpriteImage PaintHeroPage(int32_t n)
{
    return n == 0 ? GlyphBadge(24, 16, PageBlue, Glyph::Star, Rgb(250, 205, 50))
                  : GlyphBadge(24, 16, PageBlue, Glyph::Armour, Rgb(200, 205, 215));
}

// Recruiting: a soldier with his spear, and a plus for the ones the dwellings add to the garrison.
SpriteImage PaintRecruitPage(int32_t)
{
    SpriteImage s = Badge(24, 16, PageBlue);
    PaintBust(s, 9, 3, 11, Rgb(200, 50, 40));
    FillEllipse(s, 9, 3, 3, 1, Rgb(190, 190, 205));
    Line(s, 14, 3, 14, 13, Wood);
    FillTriangle(s, 13, 3, 15, 3, 14, 1, Rgb(230, 230, 240));
    FillRect(s, 17, 6, 5, 1, Rgb(250, 220, 120));
    FillRect(s, 19, 4, 1, 5, Rgb(250, 220, 120));
    return s;
}

SpriteImage PaintBattleSpellBook(int32_t)
{
    return GlyphBadge(20, 16, 0x780F, Glyph::Book, Rgb(150, 40, 160));
}

// A page of written lines.
SpriteImage PaintCombatLog(int32_t)
{
    SpriteImage s = Badge(20, 16, ToolGreen);
    FillRect(s, 5, 2, 10, 12, Rgb(235, 225, 190));
    for (int32_t k = 0; k < 4; ++k)
        FillRect(s, 6, 4 + 2 * k + (k > 1 ? 1 : 0), k == 3 ? 5 : 8, 1, Rgb(90, 70, 50));
    return s;
}

// A hammer over a wall in building.
SpriteImage PaintBuildPage(int32_t)
{
    SpriteImage s = Badge(24, 16, PageBlue);
    const uint16_t brick = Rgb(190, 90, 60), mortar = Rgb(90, 50, 35);
    FillRect(s, 3, 8, 18, 6, brick);
    for (int32_t row = 0; row < 3; ++row) {
        FillRect(s, 3, 9 + 2 * row, 18, 1, mortar);
        for (int32_t x = 5 + 3 * (row % 2); x < 21; x += 6)
            FillRect(s, x, 8 + 2 * row, 1, 1, mortar);
    }
    PaintHammer(s, 8, 1);
    return s;
}

// The mage's staff with its glowing stone and a spark.
SpriteImage PaintMageGuildPage(int32_t)
{
    SpriteImage s = Badge(24, 16, PageBlue);
    Line(s, 7, 14, 14, 5, Wood, 2);
    FillCircle(s, 15, 4, 2, Rgb(120, 220, 250));
    s.Put(14, 3, 0xFFFF);
    PaintFigureGlyph(s, Glyph::Star, 17, 8, 5, 5, Rgb(250, 205, 50));
    PaintFigureGlyph(s, Glyph::Star, 3, 3, 4, 4, Rgb(220, 160, 250));
    return s;
}

// A pair of scales: trading one thing for another.
SpriteImage PaintMarketplacePage(int32_t)
{
    SpriteImage s = Badge(24, 16, PageBlue);
    const uint16_t brass = Rgb(235, 200, 80);
    FillRect(s, 11, 3, 2, 10, brass);
    FillRect(s, 8, 13, 8, 1, brass);
    FillRect(s, 4, 3, 16, 1, brass);
    Line(s, 5, 4, 3, 8, brass);
    Line(s, 5, 4, 7, 8, brass);
    Line(s, 18, 4, 16, 8, brass);
    Line(s, 18, 4, 20, 8, brass);
    FillRect(s, 2, 8, 7, 2, brass);
    FillRect(s, 15, 8, 7, 2, brass);
    FillCircle(s, 5, 7, 1, Rgb(250, 230, 60));
    return s;
}

// A tankard with its foam.
SpriteImage PaintTavernPage(int32_t)
{
    SpriteImage s = Badge(24, 16, PageBlue);
    FillRect(s, 7, 4, 8, 10, Rgb(170, 110, 50));
    FillRect(s, 8, 5, 6, 8, Rgb(230, 170, 40));
    FillRect(s, 15, 6, 3, 1, Rgb(170, 110, 50));
    FillRect(s, 15, 11, 3, 1, Rgb(170, 110, 50));
    FillRect(s, 17, 6, 1, 6, Rgb(170, 110, 50));
    FillEllipse(s, 11, 4, 5, 2, Rgb(250, 250, 240));
    FillRect(s, 7, 13, 8, 1, Rgb(90, 55, 25));
    return s;
}

// The device's battery, charged.
SpriteImage PaintBattery(int32_t)
{
    SpriteImage s = NewSprite(12, 8, true);
    FillRect(s, 0, 0, 11, 8, Rgb(230, 230, 230));
    FillRect(s, 11, 2, 1, 4, Rgb(230, 230, 230));
    FillRect(s, 1, 1, 9, 6, Rgb(30, 30, 30));
    for (int32_t k = 0; k < 3; ++k)
        FillRect(s, 2 + 3 * k, 2, 2, 4, Rgb(60, 220, 60));
    return s;
}

// A throwing arm on a wheeled frame, its stone in the cup.
SpriteImage PaintCatapultTurn(int32_t)
{
    SpriteImage s = Badge(28, 24, Rgb(120, 90, 50));
    FillRect(s, 4, 15, 20, 3, Rgb(90, 60, 30));
    FillCircle(s, 7, 19, 2, Rgb(60, 40, 20));
    FillCircle(s, 20, 19, 2, Rgb(60, 40, 20));
    Line(s, 8, 15, 13, 9, Rgb(90, 60, 30), 2);
    Line(s, 12, 15, 21, 4, Rgb(200, 160, 100), 2);
    FillCircle(s, 22, 4, 2, Stone);
    return s;
}

// A round tower with battlements and an arrow slit.
SpriteImage PaintTurretTurn(int32_t)
{
    SpriteImage s = Badge(28, 24, Rgb(110, 110, 120));
    FillRect(s, 8, 7, 12, 14, Stone);
    for (int32_t k = 0; k < 3; ++k)
        FillRect(s, 7 + 5 * k, 3, 4, 5, Stone);
    FillRect(s, 13, 10, 2, 6, Ink);
    FillRect(s, 8, 7, 12, 1, Shade(Stone, 70));
    return s;
}

// Nobody in the button: the hero's or the castle's shape, dim in a dark place.
SpriteImage PaintNoHero(int32_t)
{
    SpriteImage s = NewSprite(32, 20, false, 0, 0, Rgb(38, 34, 32));
    PaintFigureGlyph(s, Glyph::Helmet, 8, 2, 16, 16, Rgb(86, 80, 76));
    return s;
}

SpriteImage PaintNoCastle(int32_t)
{
    SpriteImage s = NewSprite(32, 20, false, 0, 0, Rgb(38, 34, 32));
    const uint16_t dim = Rgb(86, 80, 76);
    FillRect(s, 5, 9, 22, 9, dim);
    for (int32_t k = 0; k < 4; ++k)
        FillRect(s, 5 + 6 * k, 7, 4, 2, dim);
    PaintFigureGlyph(s, Glyph::Tower, 10, 1, 12, 17, dim);
    FillRect(s, 14, 12, 4, 6, Rgb(38, 34, 32));
    return s;
}

// Easy to impossible: one to five bars climbing, green to red.
SpriteImage PaintDifficulty(int32_t level)
{
    static constexpr uint16_t colours[5] = {0x0400, 0x0540, 0x8400, 0xA200, 0x8000};
    SpriteImage s = Badge(28, 16, colours[level]);
    for (int32_t k = 0; k <= level; ++k) {
        const int32_t h = 3 + 2 * k;
        FillRect(s, 4 + 4 * k, 13 - h, 3, h, Rgb(245, 240, 220));
    }
    return s;
}

// A computer player's screen; a human player's head and shoulders.
SpriteImage PaintPlayerKind(int32_t n)
{
    if (n == 0) {
        SpriteImage s = Badge(16, 16, 0x4210);
        FillRect(s, 3, 3, 10, 7, Rgb(200, 200, 210));
        FillRect(s, 4, 4, 8, 5, Rgb(40, 110, 200));
        FillRect(s, 7, 10, 2, 2, Rgb(200, 200, 210));
        FillRect(s, 4, 12, 8, 1, Rgb(200, 200, 210));
        return s;
    }
    SpriteImage s = Badge(16, 16, 0x8410);
    PaintBust(s, 8, 2, 12, Rgb(60, 90, 200));
    return s;
}
