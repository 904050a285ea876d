// The battle screen: where the pen lands on the field, which attack direction a pen move picks, what a
// tap does in each tap mode (move, strike only after choosing a direction, shoot), the toolbar's wait,
// defend, log and automatic combat, the Help Mode key and the stack information's placement, and the
// painting: a two-cell stack's place, the depth order of equal keys, the grid's reach marks, the
// floating texts' fade, the turn strip and the fortifications lying flat or standing.
#include <array>
#include <string>
#include <vector>

#include "game/combat/rules/BattleGeometry.h"
#include "game/combat/rules/SiegeLayout.h"
#include "game/combat/view/BattleToolbar.h"
#include "game/combat/view/BattleView.h"
#include "game/combat/view/BattleViewGeometry.h"
#include "game/combat/view/BattleViewTables.h"
#include "game/combat/view/UnitInfoPopup.h"
#include "game/dialogs/info/CombatLogDialog.h"
#include "game/media/SpriteManager.h"
#include "game/model/program/Globals.h"
#include "game/model/program/Settings.h"
#include "game/model/spells/CombatSpell.h"
#include "game/model/spells/Spell.h"
#include "game/widgets/IconTabBar.h"
#include "tests/combat/view/BattleViewTestDriver.h"
#include "tests/combat/view/BattleViewTestKit.h"
#include "tests/support/SampleMedia.h"
#include "tests/support/TestCreatures.h"
#include "vuvoz/gfx/Fill.h"
#include "vuvoz/ui/PopupView.h"
#include "vuvoz/ui/ViewDispatcher.h"

namespace {

// Cavalry: two cells wide
// Paladin: no shots

// ---- Geometry.

TEST(BattleViewGeometry, PenToCellRoundsDownAndKeepsToTheField)
{
    struct Case {
        Point pen;
        Point cell;
    };
    const Case cases[] = {
        {{22, 40}, {0, 0}},  // the first cell's centre
        {{12, 31}, {0, 0}},  // its sprite point
        {{11, 40}, InvalidPoint},  // left of the first even cell
        {{10, 57}, {0, 1}},  // odd rows start 13 pixels further left
        {{-2, 57}, InvalidPoint},  {{310, 57}, {12, 1}},  // the last odd cell ends at x 310
        {{311, 57}, InvalidPoint},  // not a 14th column
        {{323, 40}, {12, 0}},  // the last even cell ends at x 323
        {{324, 40}, InvalidPoint}, {{22, 217}, {0, 10}},  // the last row ends at y 217
        {{22, 218}, InvalidPoint},  // not a 12th row
        {{22, 30}, InvalidPoint},  // the hint band
        {{22, 15}, InvalidPoint},  {{22, 14}, InvalidPoint}, {{22, 0}, InvalidPoint},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pen (" << c.pen.x << ", " << c.pen.y << ")");
        EXPECT_EQ(BattleCellAt(c.pen), c.cell);
    }
    for (int32_t row = 0; row < BattleFieldHeight; ++row)
        for (int32_t column = 0; column < BattleFieldWidth; ++column)
            EXPECT_EQ(BattleCellAt(CellCentre({column, row})), (Point{column, row}));
}

TEST(BattleViewGeometry, AttackSectorsFollowThePenAroundTheTarget)
{
    const Point target{6, 4};
    const Point c = CellCentre(target);
    constexpr uint16_t All = 0x0FFF;
    struct Case {
        Point offset;
        uint16_t mask;
        int32_t sector;
    };
    const Case cases[] = {
        {{-20, -5}, All, 11}, {{-20, 5}, All, 9},  {{20, -5}, All, 3},        {{20, 5}, All, 5},
        {{1, -20}, All, 1},   {{-8, -12}, All, 0}, {{8, -12}, All, 2},        {{1, 20}, All, 7},
        {{-8, 12}, All, 8},   {{8, 12}, All, 6},   {{-20, -5}, 1u << 10, 10}, {{20, -5}, 1u << 4, 4},
        {{31, 0}, All, -1},   {{0, -31}, All, -1}, {{-31, 31}, All, -1},  // outside the 61 x 61 square
        {{30, -1}, All, 3},   {{30, 0}, All, 5},   {{-20, -5}, 1u << 3, -1},  // the direction is not in the mask
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "offset (" << k.offset.x << ", " << k.offset.y << ") mask " << k.mask);
        EXPECT_EQ(AttackSectorAt(Point{c.x + k.offset.x, c.y + k.offset.y}, target, k.mask), k.sector);
    }
}

// ---- The screen.

class BattleViewTest : public BattleKit {
protected:
    ~BattleViewTest() override
    {
        h.Dispatcher().ClosePopup();
        h.Dispatcher().SetMainView(host.get());
        view.reset();
        TheSettings.SetClamped(SettingShowCombatGrid, savedGrid);
    }
    void Start(std::vector<CreatureStack> attackers, std::vector<CreatureStack> defenders,
               const SiegeWorks* works = nullptr, std::vector<BattleViewObstacle> obstacles = {})
    {
        if (!sides.attacker)
            MakeSides(Plays::Hero, Red, Plays::Guards, -1);
        for (size_t i = 0; i < attackers.size(); ++i)
            AttackerArmy()[static_cast<int>(i)] = attackers[i];
        for (size_t i = 0; i < defenders.size(); ++i)
            DefenderArmy()[static_cast<int>(i)] = defenders[i];
        battle.Setup(*sides.attacker, *sides.defender, works);
        battle.NewRound();
        battle.EnsureTurn();
        battle.ComputeReach();
        view = std::make_unique<BattleView>(&h.Dispatcher());
        driver.SetView(view.get());
        view->Bind(driver, 3, std::move(obstacles));
        driver.Drive();
        h.Dispatcher().SetMainView(view.get());
        h.Step(1);
    }
    BattleUnit& Acting() { return *battle.ActingStack(); }
    void TapCell(Point cell)
    {
        const Point p = CellCentre(cell);
        h.Tap(p.x, p.y);
    }
    void TapToolbar(int32_t id)
    {
        View* button = view->Toolbar()->FindChild(id);
        ASSERT_NE(button, nullptr);
        const Rect r = button->AbsoluteRect();
        h.Tap(r.x + r.w / 2, r.y + r.h / 2);
    }
    // A free cell the acting stack reaches, other than its own.
    Point ReachableCell()
    {
        for (int32_t row = 0; row < BattleFieldHeight; ++row)
            for (int32_t column = 0; column < BattleFieldWidth; ++column)
                if (Acting().CanReach(column, row) && !Acting().Covers({column, row}) &&
                    battle.StackAt({column, row}, true) == nullptr)
                    return Point{column, row};
        return InvalidPoint;
    }
    // A free cell of the row that the acting stack does not reach, the furthest right.
    Point UnreachedCellOfRow(int32_t row)
    {
        for (int32_t column = BattleFieldWidth - 2; column >= 0; --column)
            if (!Acting().CanReach(column, row) && battle.StackAt({column, row}, true) == nullptr)
                return Point{column, row};
        return InvalidPoint;
    }

    TestBattleDriver driver{battle, sides};
    std::unique_ptr<BattleView> view;
    int32_t savedGrid = TheSettings.Get(SettingShowCombatGrid);
};

TEST_F(BattleViewTest, ATapOnAReachableCellMovesThere)
{
    Start({{Peasant, 10}}, {{Peasant, 10}});
    const Point target = ReachableCell();
    ASSERT_NE(target, InvalidPoint);
    ASSERT_TRUE(view->InputEnabled());
    // A pen down on one cell and up on another does nothing.
    const Point other = CellCentre({target.x, target.y + 1 < BattleFieldHeight ? target.y + 1 : target.y - 1});
    h.PenDown(CellCentre(target).x, CellCentre(target).y);
    h.PenUp(other.x, other.y);
    EXPECT_EQ(driver.actions, 0);
    EXPECT_FALSE(battle.EventsQueued());
    TapCell(target);
    EXPECT_EQ(driver.actions, 1);
    EXPECT_FALSE(view->InputEnabled()) << "events play with the toolbar dead";
    EXPECT_EQ(view->Toolbar()->State(), ToolbarEventsRun);
    // A tap while the events play does nothing more.
    TapCell(target);
    EXPECT_EQ(driver.actions, 1);
    view->Update(0x10000);  // the Game's tick plays the events
    EXPECT_EQ(battle.AttackerArmy()[0].cell, target);
}

TEST_F(BattleViewTest, AStrikeNeedsADirectionChosenByPenMoves)
{
    Start({{Paladin, 5}}, {{Peasant, 10}});
    BattleUnit& enemy = battle.DefenderArmy()[0];
    // On the field's right edge the enemy cannot be struck from the right.
    Acting().SetCell({9, 5});
    enemy.SetCell({12, 5});
    battle.UpdateCellMaps();
    battle.ComputeReach();
    ASSERT_FALSE(Acting().MeleeTargets().empty());
    const SectorTarget record = Acting().MeleeTargets().front();
    ASSERT_EQ(record.cell, enemy.cell);
    const Point c = CellCentre(enemy.cell);
    // Points around the enemy: one whose direction the record allows, one it does not.
    Point allowed = InvalidPoint, refused = InvalidPoint;
    for (int32_t dy = -25; dy <= 25; dy += 5)
        for (int32_t dx = -25; dx <= 25; dx += 5) {
            const Point p{c.x + dx, c.y + dy};
            if (allowed == InvalidPoint && AttackSectorAt(p, enemy.cell, record.sectors) >= 0)
                allowed = p;
            if (refused == InvalidPoint && AttackSectorAt(p, enemy.cell, 0x0FFF) >= 0 &&
                AttackSectorAt(p, enemy.cell, record.sectors) < 0)
                refused = p;
        }
    ASSERT_NE(allowed, InvalidPoint);
    ASSERT_NE(refused, InvalidPoint);
    struct Case {
        const char* name;
        std::vector<Point> moves;
        bool strikes;
    };
    const Case cases[] = {
        {"no pen move", {}, false},
        {"out of the 61 x 61 square", {allowed, Point{c.x + 31, c.y}}, false},
        {"a direction outside the mask", {refused}, false},
        {"an allowed direction", {refused, allowed}, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ASSERT_TRUE(view->InputEnabled());
        h.PenDown(c.x, c.y);
        EXPECT_EQ(view->Hint().ToUtf8().rfind("Attack ", 0), 0u) << view->Hint().ToUtf8();
        EXPECT_NE(view->Hint().ToUtf8().find("damage)"), std::string::npos);
        EXPECT_EQ(view->AttackSector(), -1);
        for (Point p : k.moves)
            h.PenMove(p.x, p.y);
        if (k.strikes) {
            EXPECT_GE(view->AttackSector(), 0);
            Snapshot("arrow");
        }
        const Point up = k.moves.empty() ? c : k.moves.back();
        h.PenUp(up.x, up.y);
        EXPECT_EQ(driver.actions, k.strikes ? 1 : 0);
        EXPECT_EQ(battle.EventsQueued() || battle.RunningEvent() != nullptr, k.strikes);
        EXPECT_TRUE(view->Hint().IsEmpty());
        EXPECT_FALSE(view->MeleeTarget().has_value());
    }
}

TEST_F(BattleViewTest, TheShootTabShootsAtTheTappedEnemy)
{
    Start({{Archer, 10}}, {{Peasant, 10}});
    EXPECT_EQ(view->TapMode(), TapShoot) << "a shooter's turn starts in the shoot tab";
    EXPECT_EQ(view->Toolbar()->TapModes()->Selected(), 1);
    EXPECT_TRUE(view->Toolbar()->TapModes()->IsCellEnabled(1));
    const Point enemy = battle.DefenderArmy()[0].cell;
    const Point c = CellCentre(enemy);
    h.PenDown(c.x, c.y);
    EXPECT_EQ(view->Hint().ToUtf8().rfind("Shoot ", 0), 0u) << view->Hint().ToUtf8();
    ASSERT_TRUE(view->PenShotTarget().has_value());
    Snapshot();
    h.PenUp(c.x, c.y);
    EXPECT_EQ(driver.actions, 1);
    EXPECT_TRUE(battle.EventsQueued() || battle.RunningEvent() != nullptr);
}

TEST_F(BattleViewTest, WaitAndDefendMoveTheTurnOn)
{
    Start({{Archer, 10}, {2, 5}}, {{Peasant, 10}});
    ASSERT_TRUE(view->Toolbar()->FindChild(BattleWait)->IsSelfEnabled());
    const BattleUnit* first = &Acting();
    TapToolbar(BattleWait);
    EXPECT_EQ(driver.drives, 1);
    EXPECT_NE(&Acting(), first);
    const BattleUnit* second = &Acting();
    TapToolbar(BattleDefend);
    EXPECT_EQ(driver.drives, 2);
    EXPECT_NE(&Acting(), second);
    EXPECT_GE(log.lines.size(), 2u);
}

TEST_F(BattleViewTest, TheCombatLogShowsTheViewsLines)
{
    Start({{Peasant, 10}}, {{Peasant, 10}});
    view->AddLogLine(String(u"#S0#FF99First"));
    view->AddLogLine(String(u"#S0#FF99Second"));
    bool shown = false;
    h.After(2, [&] {
        auto* dialog = dynamic_cast<CombatLogDialog*>(h.Dispatcher().TopModal());
        ASSERT_NE(dialog, nullptr);
        shown = true;
        EXPECT_EQ(dialog->List()->ItemCount(), 2);
        EXPECT_TRUE(FramedIn(dialog->AbsoluteRect(), Red));
        const Rect ok = dialog->FindChild(DialogOk)->AbsoluteRect();
        h.PostTap(ok.x + 10, ok.y + 10);
    });
    TapToolbar(BattleCombatLog);
    EXPECT_TRUE(shown);
}

TEST_F(BattleViewTest, AutomaticCombatBarAndCancel)
{
    Start({{Peasant, 10}}, {{Peasant, 10}});
    TapToolbar(BattleAutoCombat);
    ASSERT_NE(view->AutoBar(), nullptr);
    EXPECT_TRUE(view->AutoCombatOpen());
    EXPECT_FALSE(view->Toolbar()->IsVisible());
    EXPECT_TRUE(battle.IsAuto());
    EXPECT_EQ(driver.drives, 1) << "the turn driver runs, now for the player's stacks too";
    EXPECT_EQ(view->AutoBar()->GetRect(), view->Toolbar()->GetRect());
    Snapshot();
    View* cancel = view->AutoBar()->FindChild(BattleBarCancel);
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->GetRect(), (Rect{270, 1, 50, 20}));
    const Rect r = cancel->AbsoluteRect();
    h.Tap(r.x + 25, r.y + 10);
    EXPECT_EQ(view->AutoBar(), nullptr);
    EXPECT_TRUE(view->Toolbar()->IsVisible());
    EXPECT_FALSE(battle.IsAuto());
}

TEST_F(BattleViewTest, StackInformationOpensBesideTheStackAndClosesOnPenUp)
{
    Start({{Archer, 10}}, {{Peasant, 10}});
    ASSERT_TRUE(TheSettings.SetKey(SettingKeyHelpMode, KeyB));
    for (const bool helpKey : {false, true}) {
        SCOPED_TRACE(helpKey ? "help key held" : "look tab");
        if (helpKey) {
            const Rect tab = view->Toolbar()->TapModes()->AbsoluteRect();
            h.Tap(tab.x + 12, tab.y + 10);  // back to move and strike
            ASSERT_EQ(view->TapMode(), TapMoveAndStrike);
            h.KeyDown(KeyB);
            EXPECT_TRUE(view->HelpKeyHeld());
            EXPECT_FALSE(view->Toolbar()->IsSelfEnabled());
        } else {
            const Rect tab = view->Toolbar()->TapModes()->AbsoluteRect();
            h.Tap(tab.x + 62, tab.y + 10);
            ASSERT_EQ(view->TapMode(), TapLook);
        }
        // The attacker's stack stands in column 0: the popup ends at x 317. The defender's in column 12: it
        // starts at x 2.
        for (const BattleUnit* stack : {&battle.AttackerArmy()[0], &battle.DefenderArmy()[0]}) {
            const Point c = CellCentre(stack->cell);
            h.PenDown(c.x, c.y);
            ASSERT_TRUE(view->InfoOpen());
            const PopupView* popup = h.Dispatcher().Popup();
            ASSERT_NE(popup, nullptr);
            const Rect r = popup->GetRect();
            if (stack->cell.x < 6)
                EXPECT_EQ(r.x + r.w, 317);
            else
                EXPECT_EQ(r.x, 2);
            EXPECT_EQ(r.y, 2);
            Snapshot(stack->side == 0 ? "left" : "right");
            h.PenUp(c.x, c.y);
            EXPECT_FALSE(view->InfoOpen());
            EXPECT_EQ(driver.actions, 0) << "a look moves nothing";
        }
        if (helpKey) {
            h.KeyUp(KeyB);
            EXPECT_FALSE(view->HelpKeyHeld());
            EXPECT_TRUE(view->Toolbar()->IsSelfEnabled());
        }
    }
}

TEST_F(BattleViewTest, StackInformationGrowsWithShotsAndEffects)
{
    Start({{Archer, 10}}, {{Peasant, 10}});
    const BattleUnit& archers = battle.AttackerArmy()[0];
    BattleUnit& peasants = battle.DefenderArmy()[0];
    UnitInfoPopup shooter(&h.Dispatcher(), Red, archers);
    UnitInfoPopup walker(&h.Dispatcher(), -1, peasants);
    EXPECT_EQ(shooter.GetContentSize().w, 80);
    EXPECT_EQ(shooter.GetContentSize().h, walker.GetContentSize().h + 10) << "only shooters have a shots row";
    const int32_t plain = walker.GetContentSize().h;
    const CombatSpell* spell = QueryAs<CombatSpell>(SpellObjects().At(1));
    ASSERT_NE(spell, nullptr);
    peasants.effects.push_back(SpellEffectEntry{spell, 3, 0});
    EXPECT_EQ(walker.GetContentSize().h, plain + 20) << "one effect line and the gap above it";
    for (int i = 0; i < 6; ++i)
        peasants.effects.push_back(SpellEffectEntry{spell, -1, 0});
    EXPECT_EQ(walker.GetContentSize().h, plain + 60) << "at most five effect lines";
}

// ---- Painting.

TEST_F(BattleViewTest, ATwoCellStackIsDrawnLeftOfItsPointFacingRight)
{
    // A computer attacker acts: no selection outline over the stacks.
    MakeSides(Plays::Hero, Blue, Plays::Guards, -1);
    Start({{Cavalry, 3}}, {{Cavalry, 3}});
    h.Step(1);
    for (const BattleUnit* stack : {&battle.AttackerArmy()[0], &battle.DefenderArmy()[0]}) {
        const bool right = stack->Facing() == FacingRight;
        SCOPED_TRACE(right ? "facing right" : "facing left");
        const Point at = BattleCellPoint(stack->cell);
        const SpriteId sprite = (right ? 861 : 1086) + Cavalry;
        const Point expected{right ? at.x - 22 : at.x, at.y};
        EXPECT_TRUE(SpriteAt(sprite, expected, Rect{at.x + (right ? 1 : 0), at.y + 9, 20, 11}));
    }
    EXPECT_EQ(battle.AttackerArmy()[0].Facing(), FacingRight);
    EXPECT_EQ(battle.DefenderArmy()[0].Facing(), FacingLeft);
    Snapshot();
}

TEST_F(BattleViewTest, EqualDepthKeysKeepTheirInsertionOrder)
{
    SiegeWorks works;
    works.fortified = true;
    MakeSides(Plays::Hero, Red, Plays::Castle, Blue);
    Start({{Peasant, 10}, {Archer, 5}}, {{Peasant, 10}}, &works, {{0, {0, 0}}});
    // The gate opened lies flat (key 0) with the obstacle on cell (0, 0), key 0 too.
    battle.GetSiege()->Element(5).SetState(1);
    BattleUnit& attacker = battle.AttackerArmy()[0];
    BattleUnit& defender = battle.DefenderArmy()[0];
    attacker.SetCell({3, 4});
    defender.SetCell({5, 4});
    battle.AttackerArmy()[1].SetCell({4, 4});
    attacker.SetState(UnitMelee);  // key 3 + 52 + 2, the defender's key
    view->Redraw();
    h.Step(1);
    const auto& order = view->LastDrawOrder();
    auto position = [&](int32_t kind, int32_t index) {
        for (size_t i = 0; i < order.size(); ++i)
            if (order[i].kind == kind && order[i].index == index)
                return static_cast<int>(i);
        return -1;
    };
    ASSERT_GE(position(0, 5), 0);
    ASSERT_GE(position(2, 0), 0);
    EXPECT_EQ(order[static_cast<size_t>(position(0, 5))].key, 0);
    EXPECT_LT(position(0, 5), position(2, 0)) << "a fortification before an obstacle of the same key";
    EXPECT_LT(position(1, 0), position(1, 100)) << "the attacker's stack before the defender's";
    EXPECT_GT(position(1, 0), position(1, 1)) << "the attacking stack over its neighbour";
    for (size_t i = 1; i < order.size(); ++i)
        EXPECT_LE(order[i - 1].key, order[i].key);
    Snapshot();
}

TEST_F(BattleViewTest, FortificationsLieFlatOrStandByState)
{
    SiegeWorks works;
    works.fortified = true;
    works.moat = true;
    works.mainTurret = true;
    MakeSides(Plays::Hero, Red, Plays::Castle, Blue);
    Start({{Peasant, 10}}, {{Peasant, 10}}, &works);
    for (int32_t state = 0; state < 4; ++state) {
        SCOPED_TRACE(state);
        for (int e = 0; e < 12; ++e)
            battle.GetSiege()->Element(e).SetState(state);
        view->Redraw();
        h.Step(1);
        for (const BattleView::DrawnItem& item : view->LastDrawOrder()) {
            if (item.kind != 0)
                continue;
            const FortificationLook& look =
                FortificationLooks[static_cast<size_t>(item.index)][static_cast<size_t>(state)];
            const Point cell = battle.GetSiege()->Element(item.index).Cell();
            EXPECT_EQ(item.key, look.flat ? 0 : cell.x + 13 * cell.y) << "element " << item.index;
        }
        EXPECT_EQ(FortificationLooks[5][static_cast<size_t>(state)].flat, state != 0) << "only the closed gate stands";
        Snapshot(std::to_string(state));
    }
}

TEST(BattleFortifications, PiecesKeepClearOfTheStackBesideThemAndInsideTheScreen)
{
    // A piece is drawn after the stack left of it on its row (the depth order): drawn wider than its cell,
    // the main tower covered the garrison beside it and half its count, and the top tower rose off the
    // screen. Every standing piece of every state keeps right of that stack's count badge (20 wide at
    // the cell x + 1 facing right, the cell x facing left) and below the screen's top, and the main
    // tower, off the grid at the right edge, still shows.
    ASSERT_TRUE(LoadSampleSpritesAndFonts());
    for (size_t e = 0; e < FortificationLooks.size(); ++e)
        for (size_t state = 0; state < 4; ++state) {
            const FortificationLook& look = FortificationLooks[e][state];
            const Size size = TheSpriteManager.GetSize(look.sprite);
            ASSERT_GT(size.w, 0) << look.sprite;
            const Point anchor = TheSpriteManager.GetAnchor(look.sprite);
            const Point cell = SiegeElementPlaces[e].cell;
            const Point at = BattleCellPoint(cell);
            const Rect drawn{at.x + anchor.x, at.y + anchor.y, size.w, size.h};
            const Point beside = BattleCellPoint(Point{cell.x - 1, cell.y});
            SCOPED_TRACE("element " + std::to_string(e) + " state " + std::to_string(state));
            if (look.flat)
                continue;
            EXPECT_GT(drawn.x, beside.x + 1 + 20 - 1) << "covers the count of the stack beside it";
            EXPECT_GE(drawn.y, 0) << "rises off the screen";
            if (static_cast<int>(e) == MainTowerIndex) {
                EXPECT_GE(320 - drawn.x, 10) << "the main tower shows at the screen's edge";
            }
        }
}

// ---- The counts over everything.

struct CountPlace {
    bool attacker;
    int index;
    Point cell;
};

struct CountScene {
    const char* name;
    bool siege;
    bool obstaclesOfEveryKind;  // every kind of obstacle in the two cells below each placed stack
    CreatureId placed;
    CreatureId below;  // a stack of this in the cell below each placed stack; -1 for none
    std::vector<CountPlace> places;
    Point referenceCell[2];  // open cells whose badges show the attacker's and the defender's count alone
};

class BattleCounts : public BattleViewTest, public ::testing::WithParamInterface<CountScene> {
protected:
    // The two cells of the row below a cell, the left one first.
    static std::array<Point, 2> CellsBelow(Point cell)
    {
        return std::array<Point, 2>{Neighbour(cell, LowerLeft), Neighbour(cell, LowerRight)};
    }
    static Rect Badge(const BattleUnit& stack)
    {
        const Point at = BattleCellPoint(stack.cell);
        return Rect{at.x + (stack.Facing() == FacingRight ? 1 : 0), at.y + 9, 20, 11};
    }
    std::vector<uint16_t> Pixels(const Rect& r)
    {
        std::vector<uint16_t> pixels;
        for (int32_t y = r.y; y < r.y + r.h; ++y)
            for (int32_t x = r.x; x < r.x + r.w; ++x)
                pixels.push_back(h.Pixel(x, y));
        return pixels;
    }
};

TEST_P(BattleCounts, StandOverWhateverIsDrawnAfterTheirFigure)
{
    // A computer attacker acts: no selection outline over the stacks.
    const CountScene& scene = GetParam();
    SiegeWorks works;
    works.fortified = true;
    works.moat = true;
    works.mainTurret = true;
    MakeSides(Plays::Hero, Blue, scene.siege ? Plays::Castle : Plays::Guards, scene.siege ? Red : -1);
    std::vector<CreatureStack> attackers(5, CreatureStack{scene.placed, 14});
    std::vector<CreatureStack> defenders(5, CreatureStack{scene.placed, 14});
    std::vector<BattleViewObstacle> obstacles;
    if (scene.obstaclesOfEveryKind)
        for (const CountPlace& place : scene.places)
            for (const Point below : CellsBelow(place.cell))
                for (int32_t kind = 0; kind < static_cast<int32_t>(database.obstacleKinds.size()); ++kind)
                    obstacles.push_back(BattleViewObstacle{kind, below});
    // A stack of the other side below each placed one: the placed stacks are the first two, their
    // neighbours the third and fourth.
    if (scene.below >= 0)
        for (const CountPlace& place : scene.places)
            (place.attacker ? defenders : attackers)[static_cast<size_t>(2 + place.index)] =
                CreatureStack{scene.below, 3};
    Start(attackers, defenders, scene.siege ? &works : nullptr, obstacles);
    auto stackOf = [&](bool attacker, int index) -> BattleUnit& {
        return attacker ? battle.AttackerArmy()[index] : battle.DefenderArmy()[index];
    };
    // The stacks not placed stand in the bottom corners, the references in the open.
    for (int i = 0; i < 4; ++i) {
        stackOf(true, i).SetCell({0, 8 - 2 * (i % 2)});
        stackOf(false, i).SetCell({12, 8 - 2 * (i % 2)});
    }
    for (const CountPlace& place : scene.places) {
        stackOf(place.attacker, place.index).SetCell(place.cell);
        if (scene.below >= 0)
            stackOf(!place.attacker, 2 + place.index).SetCell(CellsBelow(place.cell)[0]);
    }
    stackOf(true, 4).SetCell(scene.referenceCell[0]);
    stackOf(false, 4).SetCell(scene.referenceCell[1]);
    view->Redraw();
    h.Step(1);
    Snapshot(std::string("-") + scene.name);
    const std::vector<uint16_t> alone[2] = {Pixels(Badge(stackOf(true, 4))), Pixels(Badge(stackOf(false, 4)))};
    for (const CountPlace& place : scene.places) {
        const BattleUnit& stack = stackOf(place.attacker, place.index);
        SCOPED_TRACE("stack at (" + std::to_string(place.cell.x) + ", " + std::to_string(place.cell.y) + ")");
        ASSERT_EQ(stack.Facing(), place.attacker ? FacingRight : FacingLeft);
        EXPECT_EQ(Pixels(Badge(stack)), alone[place.attacker ? 0 : 1]) << "the count is covered";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, BattleCounts,
    ::testing::Values(
        // Beside the walls, the gate and the towers: the stacks outside in the moat and inside the castle.
        CountScene{"Siege",
                   true,
                   false,
                   Pikeman,
                   -1,
                   {{true, 0, {8, 0}},
                    {true, 1, {7, 2}},
                    {true, 2, {6, 4}},
                    {false, 0, {8, 6}},
                    {false, 1, {9, 8}},
                    {false, 2, {12, 4}}},
                   {{1, 0}, {11, 0}}},
        CountScene{"TreesAndRocks",
                   false,
                   true,
                   Pikeman,
                   -1,
                   {{true, 0, {3, 2}}, {true, 1, {4, 5}}, {false, 0, {9, 2}}, {false, 1, {10, 5}}},
                   {{1, 0}, {11, 0}}},
        CountScene{"TheRowBelow",
                   false,
                   false,
                   Peasant,
                   Cavalry,
                   {{true, 0, {3, 2}}, {true, 1, {4, 5}}, {false, 0, {9, 2}}, {false, 1, {10, 5}}},
                   {{1, 0}, {11, 0}}}),
    [](const ::testing::TestParamInfo<CountScene>& info) { return std::string(info.param.name); });

TEST_F(BattleViewTest, ReachIsMarkedOnlyWithTheGrid)
{
    Start({{Peasant, 10}}, {{Peasant, 10}});
    const Point reach = ReachableCell();
    ASSERT_NE(reach, InvalidPoint);
    const Point far = UnreachedCellOfRow(reach.y);
    ASSERT_NE(far, InvalidPoint);
    // A pixel the grid cell's sprite covers, at the same place in every cell.
    Point ink = InvalidPoint;
    {
        Surface dark(Size{40, 40}), light(Size{40, 40});
        Fill(dark, 0x0000, 255);
        Fill(light, 0xFFFF, 255);
        TheSpriteManager.Draw(181, dark, 10, 10);
        TheSpriteManager.Draw(181, light, 10, 10);
        for (int32_t y = 0; y < 40 && ink == InvalidPoint; ++y)
            for (int32_t x = 0; x < 40 && ink == InvalidPoint; ++x)
                if (dark.At(x, y) == light.At(x, y))
                    ink = Point{x - 10, y - 10};
    }
    ASSERT_NE(ink, InvalidPoint);
    auto gridPoint = [&](Point cell) {
        return Point{12 + 24 * cell.x - 12 * (cell.y & 1) + ink.x, 31 + 17 * cell.y + ink.y};
    };
    const Point inReach = gridPoint(reach), outOfReach = gridPoint(far);
    TheSettings.SetClamped(SettingShowCombatGrid, 0);
    view->Redraw();
    h.Step(1);
    EXPECT_EQ(h.Pixel(inReach.x, inReach.y), view->Background().At(inReach.x, inReach.y));
    EXPECT_EQ(h.Pixel(outOfReach.x, outOfReach.y), view->Background().At(outOfReach.x, outOfReach.y));
    TheSettings.SetClamped(SettingShowCombatGrid, 1);
    view->Redraw();
    h.Step(1);
    Snapshot();
    const uint16_t once = h.Pixel(outOfReach.x, outOfReach.y);
    const uint16_t twice = h.Pixel(inReach.x, inReach.y);
    EXPECT_NE(once, view->Background().At(outOfReach.x, outOfReach.y)) << "every cell is darkened once";
    EXPECT_NE(twice, view->Background().At(inReach.x, inReach.y));
    EXPECT_LT(twice & 0xF800, (view->Background().At(inReach.x, inReach.y) & 0xF800) + 1);
}

// The reach reads at a glance: over the middle of a cell, where a stack's figure and count do not stand,
// a cell the acting stack can reach is plainly darker than one it cannot, each against the field below.
TEST_F(BattleViewTest, TheReachIsPlainlyDarkerThanTheRestOfTheGrid)
{
    Start({{Peasant, 10}}, {{Peasant, 10}});
    const Point reach = ReachableCell();
    ASSERT_NE(reach, InvalidPoint);
    const Point far = UnreachedCellOfRow(reach.y);
    ASSERT_NE(far, InvalidPoint);
    TheSettings.SetClamped(SettingShowCombatGrid, 1);
    view->Redraw();
    h.Step(1);
    Snapshot();
    // The mean green of the cell's middle on the screen, in percent of the field's.
    auto darkness = [&](Point cell) {
        const int32_t x0 = 12 + 24 * cell.x - 12 * (cell.y & 1) + 6, y0 = 31 + 17 * cell.y + 6;
        int64_t shown = 0, field = 0;
        for (int32_t y = y0; y < y0 + 8; ++y)
            for (int32_t x = x0; x < x0 + 12; ++x) {
                shown += (h.Pixel(x, y) >> 5) & 63;
                field += (view->Background().At(x, y) >> 5) & 63;
            }
        return field > 0 ? static_cast<int32_t>(100 * shown / field) : 100;
    };
    const int32_t inReach = darkness(reach), outOfReach = darkness(far);
    EXPECT_LE(outOfReach, 80) << "the grid shades every cell";
    EXPECT_GE(outOfReach - inReach, 15) << "reach " << inReach << "% against " << outOfReach << "%";
}

TEST_F(BattleViewTest, FloatingTextsStayOpaqueForASecondThenFade)
{
    Start({{Peasant, 10}}, {{Peasant, 10}});
    view->ShowFloatingText(String(u"+5"), Point{4, 4});
    const BattleFloatingText& text = view->FloatingTexts().front();
    struct Step {
        int32_t elapsed;  // 16.16 seconds
        int32_t fade;
    };
    const Step steps[] = {
        {0x4000, 224},  // 1.75 s left
        {0x4000, 192},  // 1.5 s
        {0x8000, 128},  // 1.0 s: still drawn opaque
        {0x4000, 96},  // 0.75 s
        {0x8000, 32},  // 0.25 s
        {0x3FFF, 1},  // a tick left
    };
    for (const Step& s : steps) {
        view->Update(s.elapsed);
        ASSERT_EQ(view->FloatingTexts().size(), 1u);
        EXPECT_EQ(text.fade, s.fade);
    }
    view->Update(0x0001);
    EXPECT_EQ(view->FloatingTexts().size(), 1u) << "exactly no time left still shows";
    view->Update(0x0001);
    EXPECT_TRUE(view->FloatingTexts().empty());
}

TEST_F(BattleViewTest, TheTurnStripShowsTheRestOfTheRound)
{
    Start({{Peasant, 10}, {Archer, 5}}, {{Peasant, 10}});
    view->Redraw();
    h.Step(1);
    const size_t entries = battle.Turns().Entries().size();
    ASSERT_EQ(entries, 2u);
    Snapshot();
    for (int32_t i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        int differing = 0;
        for (int32_t y = 2; y < 26; ++y)
            for (int32_t x = 2 + 32 * i; x < 30 + 32 * i; ++x)
                differing += h.Pixel(x, y) != view->Background().At(x, y);
        if (static_cast<size_t>(i) < entries)
            EXPECT_GT(differing, 50) << "a portrait fades in its box";
        else
            EXPECT_EQ(differing, 0) << "an empty box leaves the band as it is";
    }
}

}  // namespace
