// Adventure-map pictures: terrain tiles and their blends, fog, the grid, heroes, path marks, cursors and
// the castle icons.
#include "tools/builder/HeroLooks.h"
#include "tools/builder/RaceLooks.h"
#include "tools/builder/SpriteArt.h"

#include "game/media/MapSprite.h"
#include "game/screens/map/HeroFlagOffsets.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

// Terrain colours by kind: water, beach, dirt, grass, swamp, lava, wasteland (grey and cracked), desert
// (yellow sand), snow, the second desert (red clay), pavement, barren (pale olive steppe).
constexpr uint16_t TerrainColours[12] = {
    Rgb(40, 80, 170),   Rgb(220, 200, 120), Rgb(130, 95, 55),   Rgb(60, 150, 50),
    Rgb(70, 90, 50),    Rgb(90, 30, 20),    Rgb(105, 100, 95),  Rgb(235, 195, 90),
    Rgb(235, 240, 250), Rgb(195, 105, 65),  Rgb(140, 140, 145), Rgb(175, 170, 100),
};

// The sprite anchor of every cell-sized picture: the box holding the diamond starts at the cell's anchor.
constexpr int32_t CellAnchorX = CellMiddleX - 20;
constexpr int32_t CellAnchorY = CellMiddleY - 10;

SpriteImage TerrainTile(int32_t kind, int32_t variant)
{
    SpriteImage s = NewSprite(40, 20, false, CellAnchorX, CellAnchorY, TerrainColours[kind]);
    ArtRandom random(static_cast<uint32_t>(kind * 17 + variant * 5 + 1));
    Speckle(s, random, kind == 8 ? 4 : 12);
    const uint16_t base = TerrainColours[kind];
    // A few features per variant so that neighbouring cells differ.
    for (int32_t k = 0; k < 2 + variant; ++k) {
        const int32_t x = 8 + random.Range(24), y = 5 + random.Range(10);
        switch (kind) {
        case 0:
            Line(s, x - 3, y, x + 3, y, Shade(base, 140));
            break;  // waves
        case 3:
            Line(s, x, y, x, y - 2, Shade(base, 60));
            Line(s, x + 2, y, x + 3, y - 2, Shade(base, 70));
            break;
        case 4:
            FillEllipse(s, x, y, 3, 1, Rgb(50, 70, 60));
            break;  // pools
        case 5:
            FillEllipse(s, x, y, 2, 1, Rgb(250, 140, 20));
            break;  // embers
        case 6:
            Line(s, x - 3, y - 1, x, y, Shade(base, 55));
            Line(s, x, y, x + 2, y + 2, Shade(base, 55));
            break;
        case 7:
            Line(s, x - 4, y, x - 1, y - 1, Shade(base, 80));
            Line(s, x - 1, y - 1, x + 3, y, Shade(base, 80));
            break;
        case 8:
            s.Put(x, y, Rgb(200, 210, 230));
            break;
        case 9:
            FillRect(s, x - 2, y, 5, 1, Shade(base, 65));
            s.Put(x, y - 1, Shade(base, 65));
            break;
        case 11:
            Line(s, x, y, x - 1, y - 2, Rgb(120, 140, 60));
            Line(s, x + 1, y, x + 2, y - 2, Rgb(120, 140, 60));
            break;
        case 10:
            Line(s, x - 4, y, x + 4, y, Shade(base, 70));
            break;  // paving joints
        default:
            FillEllipse(s, x, y, 1, 1, Shade(base, 75));
            break;  // stones
        }
    }
    return s;
}

// The shape of a corner set inside the diamond: pixels where the corners' weight reaches one half.
SpriteImage CornerShape(int32_t mask, uint16_t colour, int32_t threshold)
{
    SpriteImage s = NewSprite(40, 20, true, CellAnchorX, CellAnchorY);
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 40; ++x)
            if (InDiamond(x, y) && (mask == 15 || CornerWeight(mask, x, y) >= threshold))
                s.Put(x, y, colour);
    return s;
}

SpriteImage WaterBlend(int32_t landMask)
{
    SpriteImage s = NewSprite(40, 20, true, CellAnchorX, CellAnchorY);
    ArtRandom random(static_cast<uint32_t>(300 + landMask));
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 40; ++x) {
            if (!InDiamond(x, y))
                continue;
            const int32_t w = CornerWeight(landMask, x, y);
            const uint16_t c = w >= 150
                ? TerrainColours[1]
                : (w >= 115 ? Mix(TerrainColours[1], TerrainColours[0], 50) : TerrainColours[0]);
            s.Put(x, y, Shade(c, 92 + random.Range(16)));
        }
    return s;
}

// Where a hero's figure stands in its picture and which way it looks: the view (0 from behind, 2 from
// the right, 4 from the front; 1 and 3 in between), the rider's middle column and the head's middle row.
struct HeroPose {
    int32_t view;
    bool side;
    int32_t rx, headY;
};

// The horse seen from the pose's side; the legs move by frame.
void PaintHeroHorse(SpriteImage& s, const HeroLook& look, const HeroPose& pose, int32_t frame)
{
    const int32_t view = pose.view;
    const bool side = pose.side;
    const int32_t stride = (frame % 4) - 1;
    const uint16_t leg = Shade(look.horse, 70);
    if (side) {
        const int32_t bodyRx = view == 2 ? 8 : 6;
        for (int32_t k = 0; k < 4; ++k) {
            const int32_t x = 12 - bodyRx + 2 + k * (2 * bodyRx - 4) / 3;
            Line(s, x, 25, x + ((k % 2) ? stride : -stride), 32, leg);
        }
        if (view == 1)
            Line(s, 12 - bodyRx, 21, 12 - bodyRx - 2, 28, look.mane, 2);  // tail toward the viewer
        FillEllipse(s, 12, 22, bodyRx, 4, look.horse);
        const int32_t hx = view == 1 ? 18 : (view == 2 ? 20 : 17), hy = view == 1 ? 15 : (view == 2 ? 17 : 21);
        Line(s, 12 + bodyRx - 3, 20, hx, hy, look.horse, 3);
        FillEllipse(s, hx, hy, view == 3 ? 3 : 3, view == 3 ? 3 : 2, look.horse);
        Line(s, 12 + bodyRx - 4, 19, hx - 1, hy - 2, look.mane, 1);
        if (view != 1)
            s.Put(hx + (view == 2 ? 1 : 0), hy - 1, 0);
        if (view == 2)
            Line(s, 4, 20, 2, 27, look.mane, 2);  // tail
    } else {
        Line(s, 10, 25, 10 + stride, 32, leg, 2);
        Line(s, 14, 25, 14 - stride, 32, leg, 2);
        FillEllipse(s, 12, 22, 5, 5, look.horse);
        if (view == 0) {
            Line(s, 12, 25, 12, 31, look.mane, 2);  // tail
        } else {
            FillEllipse(s, 12, 25, 3, 4, Shade(look.horse, 110));  // head toward the viewer
            s.Put(11, 24, 0);
            s.Put(13, 24, 0);
            Line(s, 12, 20, 12, 22, look.mane);
        }
    }
}

// The rider's cloak, body and face.
void PaintHeroRider(SpriteImage& s, int32_t heroClass, const HeroLook& look, const HeroPose& pose)
{
    const int32_t view = pose.view, rx = pose.rx, headY = pose.headY;
    const bool side = pose.side;
    if (view <= 1)
        FillRect(s, rx - 4, 9, 9, 11, look.cloak);  // the back, under the cloak
    else if (side)
        FillTriangle(s, rx - 2, 9, rx - 2, 19, rx - 7, 20, look.cloak);
    FillRect(s, rx - 3, 9, 7, 10, view <= 1 ? look.cloak : look.body);
    if (view >= 2)
        FillRect(s, rx - 3, 16, 7, 2, Shade(look.body, 70));  // belt
    const uint16_t face =
        heroClass == 5 ? Rgb(230, 230, 215) : (heroClass == 1 ? Rgb(215, 160, 110) : Rgb(235, 190, 150));
    FillCircle(s, rx, headY, 3, view == 0 ? look.headColour : face);
    if (view >= 2) {
        if (view == 4) {
            s.Put(rx - 1, headY, 0);
            s.Put(rx + 1, headY, 0);
        } else {
            s.Put(rx + 2, headY, 0);
        }
    }
}

using HeroPartPainter = void (*)(SpriteImage& s, const HeroLook& look, const HeroPose& pose);

void HelmetHeadgear(SpriteImage& s, const HeroLook& look, const HeroPose& pose)
{
    const int32_t rx = pose.rx, headY = pose.headY;
    FillRect(s, rx - 3, headY - 3, 7, 3, look.headColour);
    Line(s, rx, headY - 4, rx - 2, headY - 7, look.accent, 2);  // plume
}

void HornedHelmHeadgear(SpriteImage& s, const HeroLook& look, const HeroPose& pose)
{
    const int32_t rx = pose.rx, headY = pose.headY;
    FillRect(s, rx - 3, headY - 3, 7, 2, look.headColour);
    Line(s, rx - 3, headY - 3, rx - 5, headY - 7, Rgb(245, 240, 225));
    Line(s, rx + 3, headY - 3, rx + 5, headY - 7, Rgb(245, 240, 225));
}

void PointedHatHeadgear(SpriteImage& s, const HeroLook& look, const HeroPose& pose)
{
    const int32_t view = pose.view, rx = pose.rx, headY = pose.headY;
    FillTriangle(s, rx - 5, headY - 2, rx + 5, headY - 2, rx - 1, headY - 11, look.headColour);
    if (view >= 2)
        FillTriangle(s, rx - 2, headY + 1, rx + 2, headY + 1, rx, headY + 6, Rgb(240, 240, 240));  // beard
}

void HornedHoodHeadgear(SpriteImage& s, const HeroLook& look, const HeroPose& pose)
{
    const int32_t rx = pose.rx, headY = pose.headY;
    FillRect(s, rx - 3, headY - 3, 7, 2, look.headColour);
    FillRect(s, rx - 4, headY - 1, 2, 5, look.headColour);
    Line(s, rx - 2, headY - 3, rx - 4, headY - 6, Rgb(200, 40, 40));
    Line(s, rx + 2, headY - 3, rx + 4, headY - 6, Rgb(200, 40, 40));
}

void LongHairHeadgear(SpriteImage& s, const HeroLook& look, const HeroPose& pose)
{
    const int32_t view = pose.view, rx = pose.rx, headY = pose.headY;
    FillRect(s, rx - 3, headY - 3, 7, 2, look.headColour);
    FillRect(s, view <= 1 ? rx - 3 : rx - 4, headY - 1, view <= 1 ? 7 : 2, 9, look.headColour);
}

void HoodHeadgear(SpriteImage& s, const HeroLook& look, const HeroPose& pose)
{
    const int32_t view = pose.view, rx = pose.rx, headY = pose.headY;
    FillRect(s, rx - 4, headY - 4, 9, 3, look.headColour);
    FillRect(s, rx - 4, headY - 2, 2, 6, look.headColour);
    if (view != 0)
        FillRect(s, rx + 3, headY - 2, 1, 5, look.headColour);
}

// The hand that carries: the right one, which is on the left seen from behind.
int32_t HeroHand(const HeroPose& pose)
{
    return pose.view == 0 ? pose.rx - 5 : pose.rx + 5;
}

void LanceCarried(SpriteImage& s, const HeroLook& look, const HeroPose& pose)
{
    const bool side = pose.side;
    const int32_t hand = HeroHand(pose);
    Line(s, hand, 20, hand + (side ? 4 : 0), 0, Rgb(140, 100, 60));
    s.Put(hand + (side ? 4 : 0), 0, look.accent);
}

void AxeCarried(SpriteImage& s, const HeroLook& look, const HeroPose& pose)
{
    const int32_t hand = HeroHand(pose);
    Line(s, hand, 18, hand, 5, Rgb(120, 80, 40), 1);
    FillTriangle(s, hand, 4, hand + 4, 2, hand + 4, 9, look.accent);
}

void StaffCarried(SpriteImage& s, const HeroLook& look, const HeroPose& pose)
{
    const int32_t hand = HeroHand(pose);
    Line(s, hand, 21, hand, 2, Rgb(120, 80, 40));
    FillCircle(s, hand, 2, 2, look.accent);
}

void WandCarried(SpriteImage& s, const HeroLook& look, const HeroPose& pose)
{
    const int32_t hand = HeroHand(pose);
    Line(s, hand, 14, hand + 2, 9, Rgb(240, 240, 240));
    FillCircle(s, hand + 2, 8, 1, look.accent);
    s.Put(hand + 4, 6, look.accent);
}

void ScytheCarried(SpriteImage& s, const HeroLook& look, const HeroPose& pose)
{
    const int32_t hand = HeroHand(pose);
    Line(s, hand, 21, hand, 1, Rgb(80, 70, 60));
    Line(s, hand, 1, hand + 6, 4, look.accent);
    Line(s, hand, 2, hand + 5, 5, look.accent);
}

// By HeroLook::Head and HeroLook::Carry.
constexpr std::array<HeroPartPainter, 6> HeadgearPainters = {{
    HelmetHeadgear,
    HornedHelmHeadgear,
    PointedHatHeadgear,
    HornedHoodHeadgear,
    LongHairHeadgear,
    HoodHeadgear,
}};
constexpr std::array<HeroPartPainter, 5> CarriedPainters = {{
    LanceCarried,
    AxeCarried,
    StaffCarried,
    WandCarried,
    ScytheCarried,
}};

// A hero on horseback seen from one of five sides (0 from behind, 2 from the right, 4 from the front;
// 1 and 3 in between); the left-facing directions are these mirrored. Legs move by frame.
SpriteImage HeroView(int32_t heroClass, int32_t view, int32_t frame)
{
    const HeroLook& look = HeroLooks[heroClass];
    SpriteImage s = NewSprite(24, 34, true, CellMiddleX - 12, CellMiddleY - 30);
    const HeroPose pose{view, view >= 1 && view <= 3, 12, 6};
    PaintHeroHorse(s, look, pose, frame);
    PaintHeroRider(s, heroClass, look, pose);
    HeadgearPainters[static_cast<size_t>(look.head)](s, look, pose);
    CarriedPainters[static_cast<size_t>(look.carry)](s, look, pose);
    Outline(s, Rgb(20, 15, 10));
    return s;
}

// Room beside the figure on either side of a hero's picture for the banner pole.
constexpr int32_t HeroPoleRoom = 10;

// The banner pole the rider carries, planted at his hip on the side where the map flies his flag and
// reaching up to just under the flag's own pole, so the flag reads as his at every facing and step.
void PaintHeroPole(SpriteImage& s, int32_t direction, int32_t frame, int32_t riderX)
{
    const Point offset = HeroFlagOffsets[static_cast<size_t>(direction)][static_cast<size_t>(frame)];
    // The flag's pole is its first column facing right and its last facing left (the mirrored flag).
    const int32_t flagPoleX = offset.x + HeroFlagBase.x + (direction > 3 ? MapFlagWidth - 1 : 0);
    const int32_t flagBottomY = offset.y + HeroFlagBase.y + CellMiddleY + MapFlagHeight - 1;
    // From the picture's top-left pixel to the hero's point.
    const int32_t toPointX = s.anchorX, toPointY = s.anchorY;
    const int32_t topX = flagPoleX - toPointX, topY = flagBottomY + 1 - toPointY;
    const int32_t hipX = riderX + (topX < riderX ? -3 : 3);
    Line(s, hipX, 18, topX, topY, HeroBannerPole);
}

// The picture of a facing (0 up the screen, then clockwise): 1-3 turn right, 5-7 are them mirrored,
// with the banner pole drawn behind the figure.
SpriteImage Hero(int32_t heroClass, int32_t direction, int32_t frame)
{
    static constexpr int32_t views[8] = {0, 1, 2, 3, 4, 3, 2, 1};
    SpriteImage figure = HeroView(heroClass, views[direction], frame);
    if (direction > 4)
        Mirror(figure);
    SpriteImage s =
        NewSprite(figure.width + 2 * HeroPoleRoom, figure.height, true, figure.anchorX - HeroPoleRoom, figure.anchorY);
    PaintHeroPole(s, direction, frame, HeroPoleRoom + (direction > 4 ? figure.width - 1 - 12 : 12));
    Stamp(s, figure, HeroPoleRoom, 0);
    return s;
}

SpriteImage PathMark(int32_t kind, bool reachable)
{
    const uint16_t c = reachable ? Rgb(60, 230, 60) : Rgb(230, 60, 50);
    SpriteImage s = NewSprite(14, 10, true, CellMiddleX - 7, CellMiddleY - 5);
    if (kind == 0) {
        FillEllipse(s, 7, 5, 3, 2, c);
    } else if (kind == 2) {  // attack a hero
        Line(s, 2, 8, 11, 1, c, 2);
        Line(s, 2, 1, 11, 8, c, 2);
    } else if (kind == 5) {  // meet
        FillCircle(s, 4, 5, 3, c);
        FillCircle(s, 10, 5, 3, c);
    } else {
        FillEllipse(s, 7, 5, 6, 4, c);
        FillEllipse(s, 7, 5, 3, 2, Shade(c, 40 + 15 * kind));
    }
    Outline(s, 0);
    return s;
}

SpriteImage CastleIcon(int32_t race, int32_t size)
{
    const RaceLook& look = RaceLooks[size_t(race)];
    SpriteImage s = NewSprite(32, 20, false, 0, 0, Rgb(60, 110, 60));
    const int32_t towers = 1 + size;
    FillRect(s, 4, 11, 24, 9, look.wall);
    for (int32_t t = 0; t < towers; ++t) {
        const int32_t x = std::min(4 + t * 24 / std::max(1, towers - 1) - (t == towers - 1 ? 4 : 0), 24);
        FillRect(s, x, 7, 5, 13, Shade(look.wall, 85));
        PaintTowerTop(s, look, x, 7, 5, 6);
    }
    FillRect(s, 13, 14, 6, 6, Rgb(40, 25, 15));
    Bevel(s, 0, 0, 32, 20, Rgb(200, 200, 200), Rgb(30, 30, 30));
    return s;
}

}  // namespace

void PaintMapSprites(SpriteBankWriter& bank)
{
    for (int32_t kind = 0; kind < MapSprite::TerrainKinds; ++kind)
        for (int32_t v = 0; v < MapSprite::TerrainVariants; ++v)
            bank.Set(MapSprite::TerrainTile + static_cast<uint32_t>(4 * kind + v), TerrainTile(kind, v));
    // Transition masks by corner set; the set of all four corners is the whole diamond.
    for (int32_t m = 1; m <= 15; ++m)
        bank.Set(MapSprite::CornerMask + static_cast<uint32_t>(m), CornerShape(m, 0xFFFF, 128));
    // Water with beach toward its land corners. The whole-diamond mask doubles as the shore of mask 1, so
    // every one of these is a whole diamond; only its colours follow the corners.
    for (int32_t m = 1; m <= 14; ++m)
        bank.Set(MapSprite::ShoreTile + static_cast<uint32_t>(m), WaterBlend(m));
    // Fog over the corners it covers, reaching a little past the middle so that neighbours join.
    for (int32_t f = 1; f <= 15; ++f)
        bank.Set(MapSprite::FogShape + static_cast<uint32_t>(f), CornerShape(f, 0x0000, 96));
    // The map grid, drawn blended over the terrain.
    {
        SpriteImage grid = CornerShape(15, 0xFFFF, 0);
        KeepOutline(grid, Rgb(250, 250, 250));
        bank.Set(MapSprite::Grid, grid);
    }
    // Beyond the map's edge.
    bank.Set(MapSprite::OffMap, CornerShape(15, Rgb(12, 10, 18), 0));
    // Holes left by digging, one per ground family.
    for (int32_t k = 0; k < MapSprite::HoleKinds; ++k) {
        SpriteImage hole = NewSprite(40, 20, true, CellAnchorX, CellAnchorY);
        FillEllipse(hole, 20, 10, 8, 4, Mix(Rgb(30, 20, 10), TerrainColours[2 + k], 25));
        FillEllipse(hole, 20, 11, 5, 2, Rgb(10, 5, 0));
        bank.Set(MapSprite::Hole + static_cast<uint32_t>(k), hole);
    }
    for (int32_t c = 0; c < MapSprite::HeroClasses; ++c)
        for (int32_t d = 0; d < MapSprite::HeroFacings; ++d)
            for (int32_t f = 0; f < MapSprite::HeroFrames; ++f) {
                const SpriteImage s = Hero(c, d, f);
                bank.Set(HeroSprite(c, d, f), s);
            }
    for (int32_t k = 0; k < MapSprite::PathStepKinds; ++k) {
        bank.Set(MapSprite::PathStep + static_cast<uint32_t>(k), PathMark(k, true));
        bank.Set(MapSprite::FarPathStep + static_cast<uint32_t>(k), PathMark(k, false));
    }
    // The puzzle's treasure mark and the map cursors.
    {
        SpriteImage mark = NewSprite(20, 12, true, CellMiddleX - 10, CellMiddleY - 6);
        Line(mark, 2, 1, 17, 10, Rgb(230, 30, 30), 3);
        Line(mark, 17, 1, 2, 10, Rgb(230, 30, 30), 3);
        bank.Set(MapSprite::CursorReachable, mark);
        SpriteImage cursor = CornerShape(15, 0, 0);
        KeepOutline(cursor, Rgb(250, 250, 80));
        bank.Set(MapSprite::CursorNoPath, cursor);
        KeepOutline(cursor, Rgb(250, 80, 80));
        bank.Set(MapSprite::CursorBeyondToday, cursor);
    }
    // Castle icons by race (0-6) and size (1-3); the large ones double as the race icons.
    for (int32_t size = 1; size <= UiSprite::LargestCastle; ++size)
        for (int32_t race = 0; race < 7; ++race)
            bank.Set(UiSprite::CastleIconOf(race, size), CastleIcon(race, size));
}
