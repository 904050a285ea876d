// Battlefield pictures: the creatures in their poses and facings (also their portraits), the cells,
// arrows and cursors, hit marks and the siege works.
#include "tools/builder/CreatureLooks.h"
#include "tools/builder/SpriteArt.h"

#include "game/combat/rules/SiegeLayout.h"
#include "game/combat/view/BattleViewGeometry.h"
#include "game/media/BattleSprite.h"
#include "game/media/CreaturePortraitCrop.h"
#include "game/model/armies/CreatureTable.h"

#include <algorithm>
#include <string>

namespace {

constexpr uint16_t FactionColours[7] = {
    Rgb(170, 170, 170),  // neutral
    Rgb(210, 200, 170),  // the first race
    Rgb(120, 160, 60),  Rgb(110, 140, 230), Rgb(190, 110, 50), Rgb(80, 200, 120), Rgb(150, 150, 170),
};

enum class Pose {
    Stand,
    Attack,
    Hit,
    Corpse,
    Selected
};

// A fallen creature in the lower half of its canvas, darkened: figures on two legs lie on their back
// (turned a quarter, the head to the right), animals roll over with their legs up, elementals sink into
// a heap.
SpriteImage Fallen(const SpriteImage& standing, CreatureBody body)
{
    SpriteImage turned;
    switch (body) {
    case CreatureBody::Beast:
    case CreatureBody::Rider:
    case CreatureBody::Dragon:
    case CreatureBody::Hydra:
    case CreatureBody::Bird:
    case CreatureBody::Serpent:
        turned = NewSprite(standing.width, standing.height, true);
        for (int32_t y = 0; y < standing.height; ++y)
            for (int32_t x = 0; x < standing.width; ++x)
                if (standing.IsOpaque(x, y))
                    turned.Put(x, standing.height - 1 - y, standing.pixels[size_t(y) * standing.width + x]);
        break;
    case CreatureBody::Elemental:
        turned = standing;
        break;
    default:
        turned = NewSprite(standing.height, standing.width, true);
        for (int32_t y = 0; y < standing.height; ++y)
            for (int32_t x = 0; x < standing.width; ++x)
                if (standing.IsOpaque(x, y))
                    turned.Put(standing.height - 1 - y, x, standing.pixels[size_t(y) * standing.width + x]);
        break;
    }
    // Squeezed flat: the width kept, the height a third to a half.
    const PixelBox box = OpaqueBox(turned);
    SpriteImage s = NewSprite(standing.width, standing.height, true, standing.anchorX, standing.anchorY);
    if (box.Empty())
        return s;
    const int32_t left = box.left, top = box.top, bw = box.Width(), bh = box.Height();
    const int32_t ow = std::min(bw, standing.width - 2);
    const int32_t oh =
        std::max(4, std::min(bh, body == CreatureBody::Elemental ? standing.height / 3 : standing.height / 2));
    const int32_t ox = (standing.width - ow) / 2, oy = standing.height - 3 - oh;
    for (int32_t y = 0; y < oh; ++y)
        for (int32_t x = 0; x < ow; ++x) {
            const int32_t fx = left + x * bw / ow, fy = top + y * bh / oh;
            if (turned.IsOpaque(fx, fy))
                s.Put(ox + x, oy + y, turned.pixels[size_t(fy) * turned.width + fx]);
        }
    Tint(s, Rgb(40, 30, 30), 45);
    return s;
}

SpriteImage Creature(int32_t id, Pose pose)
{
    SpriteImage s = CreatureFigure(id, pose == Pose::Attack);
    switch (pose) {
    case Pose::Stand:
    case Pose::Attack:
        break;
    case Pose::Hit:
        Tint(s, Rgb(255, 80, 60), 50);
        break;
    case Pose::Corpse:
        return Fallen(s, CreatureLooks[size_t(id)].body);
    case Pose::Selected:
        Outline(s, Rgb(255, 240, 80));
        KeepOutline(s, Rgb(255, 240, 80));
        break;
    }
    return s;
}

// A battlefield hexagon, 24 wide and 20 high (rows stand 17 apart). Filled, the whole cell; unfilled, the
// grid's mark: the cell's inside without its rim. The grid darkens every cell with the mark and the
// acting stack's reach with it once more, so the mark covers the cell, and the reach shows as whole
// darker cells; the rims left out between the cells are the grid's lines.
SpriteImage Hex(uint16_t colour, bool filled)
{
    SpriteImage s = NewSprite(24, 20, true);
    for (int32_t y = 0; y < 20; ++y) {
        const int32_t inset = y < 5 ? (5 - y) * 12 / 5 : (y > 14 ? (y - 14) * 12 / 5 : 0);
        for (int32_t x = inset; x < 24 - inset; ++x)
            s.Put(x, y, colour);
    }
    if (!filled) {
        SpriteImage rim = s;
        KeepOutline(rim, colour);
        for (int32_t y = 0; y < 20; ++y)
            for (int32_t x = 0; x < 24; ++x)
                if (rim.IsOpaque(x, y))
                    s.Clear(x, y);
    }
    return s;
}

SpriteImage Arrow(int32_t sector)
{
    // Twelve directions around the clock, sector 0 pointing up.
    static constexpr int8_t dx[12] = {0, 5, 8, 9, 8, 5, 0, -5, -8, -9, -8, -5};
    static constexpr int8_t dy[12] = {-9, -8, -5, 0, 5, 8, 9, 8, 5, 0, -5, -8};
    SpriteImage s = NewSprite(20, 20, true, -10, -10);
    Line(s, 10 - dx[sector], 10 - dy[sector], 10 + dx[sector], 10 + dy[sector], Rgb(250, 250, 250), 2);
    FillCircle(s, 10 + dx[sector], 10 + dy[sector], 2, Rgb(250, 60, 40));
    Outline(s, 0);
    return s;
}

// Where a fortification piece stands on its cell, from the cell's sprite point (the top-left of its hex,
// 24 x 20): its left edge, and its foot at the row where the creatures stand. Every piece keeps inside
// the columns of its own cell's count badge and its neighbours' (a cell's badge ends 3 columns short of
// the next cell), so that a stack beside a piece keeps its figure and its count in sight. Towers stand
// on the left of their cell, so that the main tower, off the grid at the screen's right edge, shows.
constexpr int32_t PieceFoot = 16;
constexpr int32_t TowerLeft = -3;
constexpr int32_t WallLeft = 3;

// A wall piece; towers carry a pointed roof above their top while whole. Damage lowers the top.
SpriteImage Wall(int32_t w, int32_t h, int32_t damage, bool tower)
{
    SpriteImage s = NewSprite(w, h, true, tower ? TowerLeft : WallLeft, PieceFoot - h);
    const uint16_t stone = Rgb(150, 140, 125);
    const int32_t roof = tower ? 11 : 0;
    const int32_t top = roof + damage * (h - roof) / 4;
    FillRect(s, 0, top, w, h - top, stone);
    for (int32_t y = top + 4; y < h; y += 5)
        Line(s, 0, y, w - 1, y, Shade(stone, 70));
    for (int32_t x = 2; x < w; x += 5)  // battlements
        FillRect(s, x, top, 2, 2, Shade(stone, 120));
    if (tower && damage == 0) {
        FillTriangle(s, 0, roof, w - 1, roof, w / 2, 0, Rgb(160, 40, 30));
        Line(s, w / 2, 0, w - 1, roof, Rgb(110, 25, 20));
        FillRect(s, w / 2 - 1, roof + 5, 3, 5, Rgb(40, 30, 25));  // window
    }
    if (damage >= 3)
        FillRect(s, 0, h - 5, w, 5, Shade(stone, 60));
    Outline(s, Rgb(30, 25, 20));
    return s;
}

// A tower that carries a turret: the gun's muzzle out of its window.
SpriteImage ArmedTower(int32_t w, int32_t h)
{
    SpriteImage turret = Wall(w, h, 0, true);
    FillRect(turret, w / 2 - 4, 15, 8, 3, Rgb(40, 40, 40));
    return turret;
}

// The moat: water over the hexes of the moat's cells, in front of the walls. The battle screen draws it
// at one point (the sprite point of column 8 on the top row); the anchor reaches back from there to the
// leftmost moat cell.
SpriteImage Moat()
{
    const Point drawnAt{BattleFieldOrigin.x + 8 * BattleCellStepX, BattleFieldOrigin.y};
    int32_t left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
    for (Point cell : MoatCells) {
        const Point at = BattleCellPoint(cell);
        left = std::min(left, at.x);
        top = std::min(top, at.y);
        right = std::max(right, at.x + 24);
        bottom = std::max(bottom, at.y + 20);
    }
    SpriteImage s = NewSprite(right - left, bottom - top, true, left - drawnAt.x, top - drawnAt.y);
    const SpriteImage hex = Hex(Rgb(40, 80, 170), true);
    for (Point cell : MoatCells) {
        const Point at = BattleCellPoint(cell);
        Stamp(s, hex, at.x - left, at.y - top);
    }
    ArtRandom random(1394);
    for (Point cell : MoatCells) {
        const Point at = BattleCellPoint(cell);
        for (int32_t k = 0; k < 3; ++k) {  // ripples
            const int32_t x = at.x - left + 5 + random.Range(10), y = at.y - top + 5 + random.Range(10);
            Line(s, x, y, x + 4, y, Rgb(110, 150, 230));
        }
    }
    return s;
}

// The gate in its three looks: standing closed, and lying open or broken on its cell.
void PaintGate(SpriteBankWriter& bank)
{
    SpriteImage gate = NewSprite(20, 26, true, WallLeft + 1, PieceFoot - 26);
    FillRect(gate, 0, 2, 20, 24, Rgb(120, 80, 40));
    FillEllipse(gate, 10, 4, 9, 3, Rgb(120, 80, 40));
    for (int32_t x = 3; x < 20; x += 5)
        Line(gate, x, 2, x, 25, Rgb(80, 50, 25));
    Outline(gate, 0);
    bank.Set(BattleSprite::Gate, gate);
    SpriteImage open = NewSprite(20, 8, true, WallLeft + 1, PieceFoot - 8);
    FillRect(open, 0, 0, 20, 8, Rgb(120, 80, 40));
    for (int32_t x = 3; x < 20; x += 5)
        Line(open, x, 0, x, 7, Rgb(80, 50, 25));
    bank.Set(BattleSprite::OpenGate, open);
    SpriteImage broken = NewSprite(20, 8, true, WallLeft + 1, PieceFoot - 8);
    for (int32_t x = 0; x < 20; x += 3)
        FillRect(broken, x, (x * 7) % 4, 2, 4, Rgb(100, 70, 35));
    bank.Set(BattleSprite::BrokenGate, broken);
}

}  // namespace

void PaintBattleSprites(SpriteBankWriter& bank)
{
    for (int32_t id = 0; id < CreatureCount; ++id) {
        const Pose poses[BattleSprite::CreaturePoses] = {Pose::Stand, Pose::Attack, Pose::Hit, Pose::Corpse,
                                                         Pose::Selected};
        // Each picture is cut to its figure, so that the portraits, which show the top rows of the standing
        // picture from the row the creature's portrait crop names, begin at the figure's top.
        const int32_t roomAbove = PortraitCropOf(id).sourceY;
        for (int32_t p = 0; p < BattleSprite::CreaturePoses; ++p) {
            const auto pose = static_cast<BattleSprite::CreaturePose>(p);
            SpriteImage right = Creature(id, poses[p]);
            bank.Set(BattleSprite::CreatureFigure(id, false, pose), TrimmedToFigure(right, roomAbove));
            Mirror(right);
            bank.Set(BattleSprite::CreatureFigure(id, true, pose), TrimmedToFigure(right, roomAbove));
        }
        // The small icon of the info bar: the figure on a disc of its faction's colour.
        SpriteImage icon = NewSprite(14, 14, true);
        const CreatureRecord& c = CreatureTable[static_cast<size_t>(id)];
        FillCircle(icon, 7, 7, 6, Shade(FactionColours[c.faction], 70));
        Stamp(icon, FittedInto(Creature(id, Pose::Stand), 14, 14, true), 0, 0);
        bank.Set(UiSprite::CreatureIcon + static_cast<uint32_t>(id), icon);
    }
    bank.Set(BattleSprite::GridCell, Hex(0x0000, false));
    bank.Set(BattleSprite::AreaCell, Hex(Rgb(90, 90, 90), true));
    bank.Set(BattleSprite::TargetCell, Hex(Rgb(60, 200, 60), true));
    for (int32_t sector = 0; sector < BattleSprite::Sectors; ++sector)
        bank.Set(BattleSprite::SectorArrow + static_cast<uint32_t>(sector), Arrow(sector));
    for (int32_t k = 0; k < BattleSprite::ShotCursors; ++k) {  // shot cursors for divisors 1, 2 and 4
        SpriteImage bow = NewSprite(18, 18, true, -9, -9);
        Line(bow, 3, 15, 15, 3, Rgb(240, 240, 240), 2);
        FillTriangle(bow, 15, 3, 9, 4, 14, 9, Rgb(240, 240, 240));
        if (k > 0)
            Label(bow, k == 1 ? "2" : "4", 5, 5, Rgb(250, 80, 60), 8);
        Outline(bow, 0);
        bank.Set(BattleSprite::ShotCursor + static_cast<uint32_t>(k), bow);
    }
    {
        SpriteImage spell = NewSprite(18, 18, true, -9, -9);
        FillCircle(spell, 9, 9, 7, Rgb(120, 120, 255));
        FillCircle(spell, 9, 9, 4, Rgb(230, 230, 255));
        Outline(spell, 0);
        bank.Set(BattleSprite::SpellCursor, spell);
        SpriteImage hit = NewSprite(20, 20, true, -10, -30);
        for (int32_t r = 0; r < 8; ++r)
            Line(hit, 10, 10, 10 + (r % 3 - 1) * 9, 10 + ((r / 3) % 3 - 1) * 9, Rgb(255, 220, 60), 2);
        bank.Set(BattleSprite::HitMark, hit);
        SpriteImage skull = NewSprite(16, 16, true, -8, -30);
        FillCircle(skull, 8, 7, 6, Rgb(230, 230, 220));
        FillRect(skull, 5, 12, 6, 3, Rgb(230, 230, 220));
        skull.Put(6, 7, 0);
        skull.Put(10, 7, 0);
        bank.Set(BattleSprite::DyingMark, skull);
    }
    // Siege works: the moat and the wall, tower and gate pieces in their states.
    bank.Set(BattleSprite::Moat, Moat());
    // Towers are a little taller than the creatures, walls about their height; the tower of the top row
    // stays whole below the screen's top.
    for (int32_t d = 0; d < BattleSprite::WallLooks; ++d) {
        const int32_t damage = d == 0 ? 0 : d + 1;
        const auto look = static_cast<uint32_t>(d);
        bank.Set(BattleSprite::UpperWall + look, Wall(18, 22, damage, false));
        bank.Set(BattleSprite::LowerWall + look, Wall(18, 22, damage, false));
        bank.Set(BattleSprite::Tower + look, Wall(18, 34, damage, true));
        bank.Set(BattleSprite::LowerTower + look, Wall(18, 32, damage, true));
    }
    bank.Set(BattleSprite::UpperGateWall, Wall(16, 26, 0, false));
    bank.Set(BattleSprite::LowerGateWall, Wall(16, 26, 0, false));
    bank.Set(BattleSprite::ArmedTower, ArmedTower(18, 34));
    bank.Set(BattleSprite::LowerArmedTower, ArmedTower(18, 32));
    // The armed towers' damaged looks, which no fortification shows.
    for (uint32_t i : {BattleSprite::ArmedTower + 1, BattleSprite::ArmedTower + 2, BattleSprite::LowerArmedTower + 1,
                       BattleSprite::LowerArmedTower + 2})
        bank.Set(i, Wall(16, 20, 1, false));
    PaintGate(bank);
}
