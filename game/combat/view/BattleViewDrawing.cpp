// The battle screen's painting: everything is drawn from the battle's state and the view's own fields;
// drawing never changes the battle.
#include <algorithm>
#include <memory>

#include "game/combat/rules/Battle.h"
#include "game/combat/rules/TurnEntry.h"
#include "game/combat/view/BattleToolbar.h"
#include "game/combat/view/BattleView.h"
#include "game/combat/view/BattleViewDriver.h"
#include "game/combat/view/BattleViewGeometry.h"
#include "game/combat/view/BattleViewTables.h"
#include "game/media/BattleSprite.h"
#include "game/media/DrawingRoutines.h"
#include "game/media/MapSprite.h"
#include "game/media/SpriteManager.h"
#include "game/media/TextComposer.h"
#include "game/media/TextStylePreset.h"
#include "game/model/files/GameObjectDatabase.h"
#include "game/model/program/GameServices.h"
#include "game/model/program/Globals.h"
#include "game/model/program/Settings.h"
#include "game/model/spells/CombatSpell.h"
#include "vuvoz/base/MathTables.h"
#include "vuvoz/gfx/Blit.h"
#include "vuvoz/gfx/Fill.h"
#include "vuvoz/gfx/Line.h"

namespace {

using BattleSprite::CreatureFigure;
using BattleSprite::CreaturePose;
// Ten boxes at a pitch of 32 start at x 1 to 289, so the last one ends at x 318. More boxes would
// also lower the opacity computed in DrawTurnStrip, which falls by 10 a box.
constexpr int32_t StripBoxes = 10;
constexpr Size StripBox{30, 26};
// DrawBackground paints a band of this height across the top, and DrawHint lays its text out in
// the same height, so the two must stay equal.
constexpr int32_t BandHeight = 30;
// The SpellShape result for which the player picks one of m_spellCells. Every other shape is shown
// as an area around the pen's cell.
constexpr int32_t ChooseStack = 3;
constexpr TextStyle BadgeStyle{1, 0xFFF8, 0x3188, TextDecoration::DropShadow};

// The values go out through DrawnItem::kind, whose numbering the header fixes, so they must not be
// reordered.
enum DrawKind : int32_t {
    DrawFortification = 0,
    DrawStack = 1,
    DrawObstacle = 2
};

// Orders cells by row first and by column within a row, as long as x stays within 0 to 12: (12, 2)
// gives 38 and (0, 3) gives 39.
int32_t DepthKey(Point cell)
{
    return cell.x + 13 * cell.y;
}

bool Attacking(const BattleUnit& stack)
{
    return stack.state == UnitMelee || stack.state == UnitShooting;
}

// Runs in the ground pass. A gone stack has its corpse painted here instead of a shadow, so bodies
// drawn in the later pass cover it; DrawStackBody then has nothing to add for it.
void DrawStackShadow(Surface& surface, const BattleUnit& stack, Point at)
{
    const bool left = stack.Facing() != FacingRight;
    if (stack.IsGone())
        TheSpriteManager.Draw(CreatureFigure(stack.creature, left, CreaturePose::Corpse), surface, at.x, at.y);
    else
        TheSpriteManager.DrawEffect(
            CreatureFigure(stack.creature, left, Attacking(stack) ? CreaturePose::Attacking : CreaturePose::Standing),
            surface, at.x, at.y, SpriteEffect::SlantedShadow);
}

void DrawStackBody(Surface& surface, const BattleUnit& stack, Point at, bool outline)
{
    if (stack.IsGone())
        return;
    const bool right = stack.Facing() == FacingRight;
    // An attack takes the same pose here as in DrawStackShadow, so figure and shadow match. The
    // hit pose changes the body only; its shadow stays that of the standing figure.
    CreaturePose pose = CreaturePose::Standing;
    if (Attacking(stack))
        pose = CreaturePose::Attacking;
    else if (stack.state == UnitReceivingDamage)
        pose = CreaturePose::Hit;
    TheSpriteManager.Draw(CreatureFigure(stack.creature, !right, pose), surface, at.x, at.y);
    if (outline)
        TheSpriteManager.Draw(CreatureFigure(stack.creature, !right, CreaturePose::Outline), surface, at.x, at.y);
}

// The count badge and the damage marks go over everything on the field, so that no tree, rock, wall or
// figure of the row below hides a number the player needs.
void DrawStackBadge(Surface& surface, const BattleUnit& stack, Point cellPoint)
{
    if (stack.IsGone())
        return;
    const bool right = stack.Facing() == FacingRight;
    static constexpr uint16_t Gradients[][2] = {{0x8C65, 0x39C0}, {0x3D02, 0x2202}, {0xC264, 0x5102}};
    // A balance of -1 has its own colours and is tested before the clamp, which would otherwise
    // turn it into row 0. The clamp keeps larger values inside the three rows, so 5 uses row 2.
    const int balance = stack.EffectBalance();
    const uint16_t top = balance == -1 ? 0x7A74 : Gradients[std::clamp(balance, 0, 2)][0];
    const uint16_t bottom = balance == -1 ? 0x284A : Gradients[std::clamp(balance, 0, 2)][1];
    // The badge hangs from the cell's own point, not from the shifted point that the figure uses,
    // so it stays in place whatever the stack's size. Facing right only moves it by one pixel.
    const Rect badge{cellPoint.x + (right ? 1 : 0), cellPoint.y + 9, 20, 11};
    GradientRectV(surface, badge, top, bottom);
    FrameRect(surface, badge, 0xD583, 255);
    TheTextComposer.Draw(BadgeStyle, surface, badge.Origin(), FormatMemorySize(stack.count), badge, AlignNone, Point{});
    if (stack.state == UnitReceivingDamage)
        TheSpriteManager.Draw(BattleSprite::HitMark, surface, cellPoint.x, cellPoint.y);
    else if (stack.state == UnitDying)
        TheSpriteManager.Draw(BattleSprite::DyingMark, surface, cellPoint.x, cellPoint.y);
}

// The sprite's box centred on the point.
void DrawCentredOn(Surface& surface, SpriteId sprite, Point point, bool shadowFirst)
{
    const Size size = TheSpriteManager.GetSize(sprite);
    const Point anchor = TheSpriteManager.GetAnchor(sprite);
    // The anchor is taken off because drawing places the box relative to it. With point.x 100,
    // width 20 and anchor.x -3, x is 93 and the box begins at 90, ten pixels left of the point.
    const int32_t x = point.x - size.w / 2 - anchor.x, y = point.y - size.h / 2 - anchor.y;
    if (shadowFirst)
        TheSpriteManager.DrawEffect(sprite, surface, x, y, SpriteEffect::DropShadow);
    TheSpriteManager.Draw(sprite, surface, x, y);
}

}  // namespace

// Paints the parts that stay the same through a battle into m_background, which Draw then copies
// each time. It reads m_terrain and the battle's siege, so both must be in place before the call;
// a later change to either shows only after another call.
void BattleView::DrawBackground()
{
    const Rect r = GetRect();
    m_background.Create(Size{r.w, r.h});
    // The tiles go through a mask and start at y 20, so whatever they leave uncovered must already
    // have a defined colour.
    Fill(m_background, 0x0000, 255);
    const int32_t terrain = std::clamp(m_terrain, 0, 11);
    for (int32_t row = 0; row < 20; ++row)
        for (int32_t column = 0; column < 10; ++column) {
            // Each terrain owns four consecutive tiles, and the cell's position picks one of them:
            // terrain 2 uses offsets 8 to 11. The clamp above keeps the offset within twelve
            // terrains.
            const SpriteId tile =
                MapSprite::TerrainTile + static_cast<SpriteId>(4 * terrain) + PositionHash(Point{column, row}, 4);
            // Odd rows sit half a tile further left, and rows are only 10 pixels apart, so the
            // tiles interlock. Row 0 runs from x -40 to 320 and row 1 from -60 to 300; starting
            // off screen fills the left edge.
            const int32_t x = ((row & 1) != 0 ? -60 : -40) + 40 * column;
            TheSpriteManager.DrawThroughMask(tile, MapSprite::WholeCellMask, m_background, x, 20 + 10 * row);
        }
    const Battle* battle = GetBattle();
    if (battle != nullptr && battle->GetSiege() != nullptr && battle->GetSiege()->HasMoat())
        TheSpriteManager.Draw(BattleSprite::Moat, m_background, BattleFieldOrigin.x + 192, BattleFieldOrigin.y);
    const BattleTerrainColours& colours = ColoursOfTerrain(terrain);
    GradientRectV(m_background, Rect{0, 0, r.w, BandHeight}, colours.bandTop, colours.bandBottom);
    // Softens the band's lower edge: the lines at y 30, 31 and 32 blend the bottom colour ever
    // more weakly into the ground. They need the tiles beneath them, so they come after the tile
    // loop.
    const uint32_t alphas[] = {192, 128, 64};
    for (int32_t i = 0; i < 3; ++i)
        HLine(m_background, Point{0, BandHeight + i}, r.w - 1, colours.bandBottom, alphas[i]);
}

// The order of calls is the layering: grid and target marks lie on the ground under the figures,
// while texts, hint and cursor go above them. Without a battle only the background is shown, and
// the helpers below rely on that check, since they use GetBattle() without testing it.
void BattleView::Draw()
{
    Surface* surface = BackBuffer();
    if (surface == nullptr)
        return;
    if (m_background.Width() > 0)
        Blit(m_background, *surface, Point{0, 0});
    else
        FillRect(*surface, AbsoluteRect(), 0x0000, 255);
    if (GetBattle() == nullptr)
        return;
    // Taken once so that the reach, the targets, the selection outline and the cursor agree within
    // one paint. All four are left out while the player's input is not being taken.
    const bool human = HumanInput();
    DrawTurnStrip(*surface);
    DrawGrid(*surface, human);
    if (human)
        DrawTargets(*surface);
    DrawField(*surface, human);
    DrawFloatingTexts(*surface);
    DrawHint(*surface);
    if (human)
        DrawCursor(*surface);
}

// Each box is composed off screen: the pixels under it are copied into m_turnBox, the picture is
// drawn over them, and the result is blended back. The whole box thus fades with one opacity, and
// pixels that the picture leaves alone do not change.
void BattleView::DrawTurnStrip(Surface& surface)
{
    if (m_turnBox.Width() != StripBox.w || m_turnBox.Height() != StripBox.h)
        m_turnBox.Create(StripBox);
    const auto& entries = GetBattle()->Turns().Entries();
    for (int32_t i = 0; i < StripBoxes; ++i) {
        const Point at{1 + 32 * i, 1};
        BlitRect(surface, m_turnBox, Rect{at.x, at.y, StripBox.w, StripBox.h}, Point{0, 0}, 255);
        // With fewer than ten entries the remaining boxes hold just the copied screen, so blending
        // them back shows nothing.
        if (static_cast<size_t>(i) < entries.size()) {
            const TurnEntry* entry = entries[static_cast<size_t>(i)].get();
            if (const UnitTurn* unit = QueryAs<UnitTurn>(entry))
                DrawCreaturePortrait(m_turnBox, Rect{1, 1, 28, 24}, unit->Stack().creature,
                                     unit->Participant().Side() == DefenderSide);
            else if (QueryAs<CatapultTurn>(entry) != nullptr)
                TheSpriteManager.Draw(UiSprite::CatapultTurn, m_turnBox, 1, 1);
            else if (QueryAs<TurretTurn>(entry) != nullptr)
                TheSpriteManager.Draw(UiSprite::TurretTurn, m_turnBox, 1, 1);
        }
        // Later turns look fainter: the opacity falls from 150 for the first box to 60 for the
        // tenth.
        BlitAlpha(m_turnBox, surface, at, static_cast<uint32_t>(150 - 10 * i));
    }
}

void BattleView::DrawGrid(Surface& surface, bool human)
{
    if (TheSettings.Get(SettingShowCombatGrid) == 0)
        return;
    // Null here means a plain grid without reach, which is the case when the player may not act or
    // a spell is being aimed. With the grid setting off, the reach is not shown either.
    const BattleUnit* stack = human && m_spellBar == nullptr ? CurrentStack() : nullptr;
    for (int32_t row = 0; row < BattleFieldHeight; ++row)
        for (int32_t column = 0; column < BattleFieldWidth; ++column) {
            const Point at{BattleFieldOrigin.x + BattleCellStepX * column - ((row & 1) != 0 ? 12 : 0),
                           BattleFieldOrigin.y + BattleCellStepY * row};
            TheSpriteManager.DrawEffect(BattleSprite::GridCell, surface, at.x, at.y, SpriteEffect::Darken75);
            // Darkening a cell a second time makes the reachable ones stand out from the rest of
            // the grid.
            if (stack != nullptr && stack->CanReach(column, row))
                TheSpriteManager.DrawEffect(BattleSprite::GridCell, surface, at.x, at.y, SpriteEffect::Darken75);
        }
}

// Shows one of three things: the acting stack's shots or strikes when no spell bar is open, the
// cells a stack-choosing spell offers, or the area of another spell around the pen.
void BattleView::DrawTargets(Surface& surface)
{
    const BattleUnit* stack = CurrentStack();
    if (stack == nullptr)
        return;
    // The darkened form marks a possible target; the plain form marks the one under the pen.
    auto mark = [&](Point cell, bool darkened) {
        const Point at = BattleCellPoint(cell);
        TheSpriteManager.Draw(BattleSprite::TargetCell, surface, at.x, at.y);
        if (darkened)
            TheSpriteManager.DrawEffect(BattleSprite::TargetCell, surface, at.x, at.y, SpriteEffect::Darken75);
    };
    if (m_spellBar == nullptr) {
        if (m_tapMode == TapShoot)
            for (const ShotTarget& target : stack->ShotTargets())
                mark(target.cell, target.cell != m_penCell);
        else if (m_tapMode == TapMoveAndStrike)
            for (const SectorTarget& target : stack->MeleeTargets())
                mark(target.cell, true);
        // Comes after the loops so that the bright mark covers a darkened one on the same cell. It
        // marks the pen's cell, not the cell stored in the melee target.
        if (m_meleeTarget && m_penCell != InvalidPoint)
            mark(m_penCell, false);
        return;
    }
    if (m_spell == nullptr)
        return;
    if (SpellShape(*m_spell) == ChooseStack) {
        for (Point cell : m_spellCells)
            mark(cell, cell != m_penCell);
        return;
    }
    if (m_penCell == InvalidPoint)
        return;
    Battle& battle = *GetBattle();
    std::vector<Point> area;
    battle.SpellAreaCells(*m_spell, SpellLevel(*m_spell), m_penCell, area);
    // The area alone does not decide who is hit. A cell gets the target mark only if the stack
    // found there is also among the spell's collected targets; an empty cell or an unaffected
    // stack gets the area mark.
    std::vector<BattleUnit*> affected;
    battle.CollectMassSpellTargets(*m_spell, affected);
    for (Point cell : area) {
        const BattleUnit* there = battle.StackAt(cell, m_spell->CanTargetDestroyed());
        const bool hits = there != nullptr && std::find(affected.begin(), affected.end(), there) != affected.end();
        const Point at = BattleCellPoint(cell);
        TheSpriteManager.Draw(hits ? BattleSprite::TargetCell : BattleSprite::AreaCell, surface, at.x, at.y);
    }
}

// Collects fortifications, stacks and obstacles into one list sorted by depth, paints it in two
// passes, then adds the badges and records the order. Nothing is kept between paints except that
// record.
void BattleView::DrawField(Surface& surface, bool human)
{
    struct Item {
        int32_t key;
        int32_t kind;
        int32_t index;
        const BattleUnit* stack;
        bool selected;
    };
    Battle& battle = *GetBattle();
    std::vector<Item> items;
    // Keeps the list sorted on every insertion. Because of the tie rule, the order of the loops
    // below matters: on equal keys fortifications come first, then attackers, defenders and
    // obstacles.
    auto insert = [&](Item item) {
        // An equal key goes after the ones already there.
        auto at = std::upper_bound(items.begin(), items.end(), item.key,
                                   [](int32_t key, const Item& other) { return key < other.key; });
        items.insert(at, item);
    };
    const Siege* siege = battle.GetSiege();
    if (siege != nullptr)
        for (int32_t e = 0; e < static_cast<int32_t>(FortificationLooks.size()); ++e) {
            const SiegeElement& element = siege->Element(e);
            const FortificationLook& look =
                FortificationLooks[static_cast<size_t>(e)][static_cast<size_t>(std::clamp(element.State(), 0, 3))];
            // A flat look lies on the ground, so key 0 puts it ahead of the field whatever its
            // cell.
            insert(Item{look.flat ? 0 : DepthKey(element.Cell()), DrawFortification, e, nullptr, false});
        }
    const BattleUnit* current = CurrentStack();
    for (const BattleArmy* army : {&battle.AttackerArmy(), &battle.DefenderArmy()})
        for (size_t i = 0; i < army->Size(); ++i) {
            const BattleUnit& stack = (*army)[i];
            // A striking or shooting stack moves up two places so that its figure covers a
            // neighbour's: at (5, 3) its key rises from 44 to 46, past the 45 of a stack at (6,
            // 3).
            const int32_t key = DepthKey(stack.cell) + (Attacking(stack) ? 2 : 0);
            // Adding 100 tells the defender's stacks from the attacker's in the recorded order,
            // which holds while an army has fewer than 100 stacks.
            insert(Item{key, DrawStack, static_cast<int32_t>(i) + (army == &battle.DefenderArmy() ? 100 : 0), &stack,
                        &stack == current && m_spellBar == nullptr});
        }
    for (size_t i = 0; i < m_obstacles.size(); ++i)
        insert(Item{DepthKey(m_obstacles[i].cell), DrawObstacle, static_cast<int32_t>(i), nullptr, false});

    const GameObjectDatabase* database = Services().database;
    // Gives null for a missing database or a kind outside its list. Such an obstacle is not
    // painted, yet it keeps its place in the recorded order.
    auto obstacleKind = [&](int32_t index) -> const BattleObstacleKind* {
        const int32_t kind = m_obstacles[static_cast<size_t>(index)].kind;
        return database != nullptr && kind >= 0 && kind < static_cast<int32_t>(database->obstacleKinds.size())
            ? &database->obstacleKinds[static_cast<size_t>(kind)]
            : nullptr;
    };
    // Shifts the figure, not the badge, from the cell's point. For a cell point at x 100, a
    // one-cell stack is drawn at 89, a two-cell stack at 78 when facing right and at 100
    // otherwise.
    auto stackPoint = [](const BattleUnit& stack) {
        const Point at = BattleCellPoint(stack.cell);
        const int32_t dx = stack.Size() == 2 ? (stack.Facing() == FacingRight ? -22 : 0) : -11;
        return Point{at.x + dx, at.y};
    };
    // Pass 0 lays down shadows, corpses and flat fortifications, and pass 1 the upright figures.
    // In a single pass, the shadow of a later item would fall across figures already painted.
    for (int pass = 0; pass < 2; ++pass)
        for (const Item& item : items) {
            if (item.kind == DrawStack) {
                if (pass == 0)
                    DrawStackShadow(surface, *item.stack, stackPoint(*item.stack));
                else
                    DrawStackBody(surface, *item.stack, stackPoint(*item.stack), human && item.selected);
            } else if (item.kind == DrawObstacle) {
                const BattleObstacleKind* kind = obstacleKind(item.index);
                if (kind == nullptr)
                    continue;
                const Point cell = BattleCellPoint(m_obstacles[static_cast<size_t>(item.index)].cell);
                const Point at{cell.x + kind->dx, cell.y + kind->dy};
                if (pass == 0)
                    TheSpriteManager.DrawEffect(kind->spriteId, surface, at.x, at.y, SpriteEffect::SlantedShadow);
                else
                    TheSpriteManager.Draw(kind->spriteId, surface, at.x, at.y);
            } else {
                // The siege needs no null test here, because fortification items are inserted only
                // when there is one.
                const SiegeElement& element = siege->Element(item.index);
                const FortificationLook& look =
                    FortificationLooks[static_cast<size_t>(item.index)]
                                      [static_cast<size_t>(std::clamp(element.State(), 0, 3))];
                const Point at = BattleCellPoint(element.Cell());
                // Paints each fortification in exactly one pass: flat looks in pass 0, standing
                // ones in pass 1. The hit mark below waits for pass 1 in both cases.
                if ((pass == 0) == look.flat)
                    TheSpriteManager.Draw(look.sprite, surface, at.x, at.y);
                if (pass == 1 && element.Hit())
                    TheSpriteManager.Draw(BattleSprite::HitMark, surface, at.x, at.y);
            }
        }
    for (const Item& item : items)
        if (item.kind == DrawStack)
            DrawStackBadge(surface, *item.stack, BattleCellPoint(item.stack->cell));
    m_lastDrawOrder.clear();
    for (const Item& item : items)
        m_lastDrawOrder.push_back(DrawnItem{item.key, item.kind, item.index});
}

void BattleView::DrawFloatingTexts(Surface& surface)
{
    constexpr TextStyle FloatingStyle{1, 0, 0x0000, TextDecoration::Outline, 255, ButtonGradient, ButtonGradientCount};
    for (const BattleFloatingText& floating : m_floating) {
        const Point at = BattleCellPoint(floating.cell);
        // The text rises as it fades, starting 20 pixels above the cell's point at fade 255 and
        // reaching 56 at fade 0, since 255 / 7 gives 36.
        const Point centre{at.x + 10, at.y - (255 - floating.fade) / 7 - 20};
        // Stays fully opaque for the first half of the fade, then drops twice as fast: 128 still
        // gives 255, 64 gives 128 and 0 gives 0. It never exceeds 255, so it fits the two hex
        // digits of the prefix.
        const int32_t alpha = floating.fade >= 128 ? 255 : 2 * floating.fade;
        String text = String::Format(u"#A%02X", alpha);
        text.Append(floating.text);
        TheTextComposer.Draw(FloatingStyle, surface, centre, text, Rect{centre.x - 160, centre.y - 10, 320, 20},
                             AlignNone, Point{});
    }
}

void BattleView::DrawHint(Surface& surface)
{
    if (m_hint.IsEmpty())
        return;
    const BattleTerrainColours& colours = ColoursOfTerrain(m_terrain);
    const TextStyle style{1, colours.hint, colours.hintOutline, TextDecoration::Outline};
    // The same strip of screen holds the turn order, so a hint is written over the boxes; Draw
    // calls this after DrawTurnStrip for that reason.
    const Rect band{0, 0, 320, BandHeight};
    TheTextComposer.Draw(style, surface, band.Origin(), m_hint, band, AlignNone, Point{});
}

void BattleView::DrawCursor(Surface& surface)
{
    if (m_spellBar != nullptr) {
        // The spell cursor appears only while the pen is over a cell the spell may choose. The
        // null test must come first, as SpellShape takes the spell by reference.
        if (m_spell != nullptr && SpellShape(*m_spell) == ChooseStack &&
            std::find(m_spellCells.begin(), m_spellCells.end(), m_penCell) != m_spellCells.end())
            DrawCentredOn(surface, BattleSprite::SpellCursor, m_penPoint, true);
        return;
    }
    // The sector is added to the first arrow sprite, so its default of -1 has to be kept out. The
    // arrow sits at the target's cell, while the shot and spell cursors follow the pen point.
    if (m_tapMode == TapMoveAndStrike && m_meleeTarget && m_sector >= 0) {
        const Point at = BattleCellPoint(m_meleeTarget->cell);
        const SpriteId arrow = BattleSprite::SectorArrow + static_cast<SpriteId>(m_sector);
        TheSpriteManager.DrawEffect(arrow, surface, at.x, at.y, SpriteEffect::DropShadow);
        TheSpriteManager.Draw(arrow, surface, at.x, at.y);
    } else if (m_tapMode == TapShoot && m_shotTarget && m_penPoint != InvalidPoint) {
        // Halving the divisor picks the cursor sprite: 1 gives the first, 2 the second and 4 the
        // third.
        DrawCentredOn(surface, BattleSprite::ShotCursor + static_cast<SpriteId>(m_shotTarget->divisor / 2), m_penPoint,
                      true);
    }
}
