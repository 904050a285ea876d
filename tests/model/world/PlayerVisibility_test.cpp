#include "game/model/castles/Castle.h"
#include "game/model/heroes/HeroPool.h"
#include "game/model/mapobjects/MapGuard.h"
#include "game/model/mapobjects/ObjectTemplate.h"
#include "game/model/world/GameRandom.h"
#include "game/model/world/Passability.h"
#include "game/model/world/PathFinder.h"
#include "game/model/world/PlayerVisibility.h"
#include "vuvoz/io/MemoryStream.h"

#include "tests/support/ModelTestSupport.h"
#include "tests/support/TerrainTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>

#include <set>

namespace {

TEST(Puzzle, VisitsRevealTheirShare)
{
    struct Case {
        uint16_t obelisks;
        std::vector<int> increments;
    };
    const Case cases[] = {
        {3, {15, 15, 15, 0}},
        {7, {6, 6, 7, 6, 7, 6, 7, 0}},
        {1, {45, 0}},
        {0, {0, 0}},
    };
    for (const Case& c : cases) {
        TerrainWorld terrain(8, 8);
        terrain.world.SetObeliskCount(c.obelisks);
        Player& player = terrain.AddPlayer(0);
        int total = 0;
        for (int expected : c.increments) {
            const int revealed = VisitObelisk(player);
            EXPECT_EQ(revealed, expected) << c.obelisks << " obelisks";
            total += revealed;
            EXPECT_EQ(RevealedPuzzlePieces(player), total);
        }
        EXPECT_EQ(total, c.obelisks == 0 ? 0 : 45);
    }
}

TEST(Puzzle, OrderKeepsTheCentreForLast)
{
    for (uint32_t seed : {1u, 2u, 99u, 123456u}) {
        TerrainWorld terrain(8, 8);
        Player& player = terrain.AddPlayer(0);
        GameRandom random(seed);
        GameRandom reference(seed);
        DrawPuzzleOrder(player, random);
        for (int i = 0; i < 44; ++i)
            reference.Next();
        EXPECT_EQ(random.Seed(), reference.Seed());  // 44 draws
        std::set<int> pieces;
        for (int n = 0; n < 45; ++n)
            pieces.insert(PuzzlePieceOrder(player, n));
        EXPECT_EQ(pieces.size(), 45u);
        EXPECT_EQ(*pieces.begin(), 0);
        EXPECT_EQ(*pieces.rbegin(), 44);
        EXPECT_EQ(PuzzlePieceOrder(player, 44), PuzzleCentrePiece);
        for (int n = 0; n < 44; ++n)
            EXPECT_NE(PuzzlePieceOrder(player, n), PuzzleCentrePiece);
        EXPECT_EQ(player.ObelisksVisited(), 0);
    }
}

TEST(Puzzle, PieceOrderPositionsOutsideTheBoard)
{
    TerrainWorld terrain(8, 8);
    Player& player = terrain.AddPlayer(0);
    GameRandom random(5);
    DrawPuzzleOrder(player, random);
    EXPECT_EQ(PuzzlePieceOrder(player, 256), PuzzlePieceOrder(player, 0));
    EXPECT_EQ(PuzzlePieceOrder(player, 300), PuzzlePieceOrder(player, 44));
    EXPECT_EQ(PuzzlePieceOrder(player, 45), -1);
    EXPECT_EQ(PuzzlePieceOrder(player, 255), -1);
    EXPECT_EQ(PuzzlePieceOrder(player, -1), -1);
}

TEST(PassMap, CostsFogAndObjects)
{
    TerrainWorld terrain(12, 8);
    terrain.world.SetDifficulty(1);  // fog mode: cells out of sight are hidden
    terrain.world.SetCell(3, 1, UniformCell(4));  // swamp 14
    terrain.world.SetCell(4, 1, UniformCell(10));  // pavement 4
    ComputePassability(terrain.world);
    Player& human = terrain.AddPlayer(0);
    Player& other = terrain.AddPlayer(1);
    Hero& hero = terrain.PlaceHero(human, {1, 1});
    hero.OwnBonuses()[StatPathfindingPercent] = 50 - hero.GetStat(StatPathfindingPercent);
    terrain.PlaceHero(other, {8, 1});
    terrain.world.AddGuard(std::make_unique<MapGuard>(MapPoint{9, 1}, 0, 10, 0, MapGuardDisposition::MayJoin, false));
    // The left part seen now; the right part seen once and now out of sight; the bottom row never.
    human.Fog().ApplySpans(8, 1, 2, false);
    human.Fog().DimVisible();
    human.Fog().ApplySpans(2, 1, 3, false);

    PassGrid costs;
    ASSERT_TRUE(FillPassMap(terrain.world, human, costs));
    EXPECT_EQ(costs.At(3, 1), 10);  // 14 - 50 x 8 / 100
    EXPECT_EQ(costs.At(4, 1), 4);
    EXPECT_EQ(costs.At(0, 0), 6);
    EXPECT_EQ(costs.At(1, 1), PassObjectAnchor);  // its own hero
    EXPECT_EQ(costs.At(8, 1), 6);  // a hero in a fogged cell: a human sees ground
    EXPECT_EQ(costs.At(9, 1), 6);  // a guard in a fogged cell
    EXPECT_EQ(costs.At(0, 7), PassUnexplored);

    class Computer : public Player {
    public:
        using Player::Player;
        int Kind() const override { return KindComputer; }
    } computer(0, 2, 1, 12, 8);
    computer.Fog().ApplySpans(8, 1, 2, false);
    computer.Fog().DimVisible();
    ASSERT_TRUE(FillPassMap(terrain.world, computer, costs));
    EXPECT_EQ(costs.At(8, 1), PassObjectAnchor);
    EXPECT_EQ(costs.At(9, 1), PassObjectAnchor);
    EXPECT_EQ(costs.At(3, 1), PassUnexplored);
}

TEST(PassMap, BuiltOnlyWhenDirty)
{
    TerrainWorld terrain(6, 6);
    ComputePassability(terrain.world);
    Player& player = terrain.AddPlayer(0);
    player.Fog().ApplySpans(2, 2, 10, false);
    player.MarkPassMapDirty();
    BuildPassMap(player);
    EXPECT_FALSE(player.PassMapDirty());
    EXPECT_EQ(player.PassMap().At(0, 0), 6);
    player.PassMap().Set(0, 0, 99);
    BuildPassMap(player);  // clean: left alone
    EXPECT_EQ(player.PassMap().At(0, 0), 99);
    player.MarkPassMapDirty();
    BuildPassMap(player);
    EXPECT_EQ(player.PassMap().At(0, 0), 6);
}

// Grass of 40 x 30 with one swamp cell at (12, 6), and a computer kingdom of two heroes: the first at
// (10, 5), the second at (30, 20) with 50% pathfinding, which lowers the swamp's cost.
struct TwoHeroKingdom {
    ModelWorld terrain{40, 30};
    Player* player = nullptr;
    Hero* first = nullptr;
    Hero* second = nullptr;
    TwoHeroKingdom()
    {
        for (int32_t y = 0; y < 30; ++y)
            for (int32_t x = 0; x < 40; ++x)
                terrain.world.SetCell(x, y, UniformCell(3));
        terrain.world.SetCell(12, 6, UniformCell(4));
        ComputePassability(terrain.world);
        player = terrain.world.CreatePlayer(0, 1, 1, Player::KindComputer);
        first = &terrain.PlaceHero(*player, {10, 5});
        second = &terrain.PlaceHero(*player, {30, 20}, 1);
        second->OwnBonuses()[StatPathfindingPercent] = 50 - second->GetStat(StatPathfindingPercent);
    }
};

// A computer kingdom's pass map is refilled only where the ground, an object or the fog changed: after
// every kind of change the rebuilt map equals one filled whole.
TEST(PassMap, RebuildAfterEachChangeEqualsAWholeFill)
{
    TwoHeroKingdom kingdom;
    ModelWorld& terrain = kingdom.terrain;
    Player& player = *kingdom.player;
    Hero& first = *kingdom.first;
    Hero& second = *kingdom.second;
    Player& other = terrain.AddPlayer(2);
    Hero& stranger = terrain.PlaceHero(other, {14, 8});
    player.SetCurrentHero(&first);
    player.Fog().ApplySpans(10, 5, 4, false);

    const auto check = [&](const char* step) {
        player.MarkPassMapDirty();
        BuildPassMap(player);
        PassGrid whole;
        ASSERT_TRUE(FillPassMap(terrain.world, player, whole)) << step;
        for (int32_t y = 0; y < whole.Height(); ++y)
            for (int32_t x = 0; x < whole.Width(); ++x)
                ASSERT_EQ(player.PassMap().At(x, y), whole.At(x, y)) << step << " at " << x << "," << y;
    };
    check("first build");
    player.Fog().ApplySpans(13, 7, 3, false);
    check("a reveal");
    player.Fog().ApplySpans(9, 4, 1, true);
    check("a hide");
    terrain.world.AddGuard(std::make_unique<MapGuard>(MapPoint{11, 3}, 0, 10, 0, MapGuardDisposition::MayJoin, false));
    check("a guard put down");
    ASSERT_TRUE(terrain.world.MoveHero({14, 8}, {12, 6}));
    check("a hero moved");
    terrain.world.RemoveHero(&stranger, false);
    check("a hero gone");
    player.Fog().ApplySpans(30, 20, 5, false);
    player.SetCurrentHero(&second);
    check("another current hero, another pathfinding");
    terrain.world.Passability().At(31, 21) = -1;
    check("the ground changed");
    player.Fog().ApplySpans(0, 0, 60, false);
    check("everything revealed");
    player.Fog().MarkAllUnexplored();
    player.Fog().ApplySpans(35, 25, 2, false);
    check("the fog reset, then a reveal in a corner");
}

// Which cells are open does not depend on the hero's pathfinding: a build for openness alone refills only
// the changed cells, at the pathfinding the map was filled for, and a build for the costs then fills for
// the current hero although nothing marked the map dirty.
TEST(PassMap, AnOpennessBuildKeepsItsPathfindingUntilTheCostsAreRead)
{
    TwoHeroKingdom kingdom;
    ModelWorld& terrain = kingdom.terrain;
    Player& player = *kingdom.player;
    Hero& first = *kingdom.first;
    Hero& second = *kingdom.second;
    player.SetCurrentHero(&first);
    player.Fog().ApplySpans(10, 5, 4, false);
    BuildPassMap(player);
    const uint8_t firstSwamp = player.PassMap().At(12, 6);

    player.SetCurrentHero(&second);
    player.Fog().ApplySpans(20, 10, 3, false);
    player.MarkPassMapDirty();
    BuildPassMap(player, PassMapUse::Openness);
    EXPECT_FALSE(player.PassMapDirty());
    PassGrid whole;
    ASSERT_TRUE(FillPassMap(terrain.world, player, whole));
    ASSERT_NE(whole.At(12, 6), firstSwamp);
    EXPECT_EQ(player.PassMap().At(12, 6), firstSwamp);
    for (int32_t y = 0; y < whole.Height(); ++y)
        for (int32_t x = 0; x < whole.Width(); ++x)
            ASSERT_EQ(player.PassMap().At(x, y) == PassUnexplored, whole.At(x, y) == PassUnexplored) << x << "," << y;

    BuildPassMap(player);
    for (int32_t y = 0; y < whole.Height(); ++y)
        for (int32_t x = 0; x < whole.Width(); ++x)
            ASSERT_EQ(player.PassMap().At(x, y), whole.At(x, y)) << x << "," << y;
}

// A pass map's cell as the rule gives it for a kingdom without pathfinding: never explored, a known
// object's own cell, or the ground's cost.
uint8_t PassCellByTheRule(const World& world, const Player& player, int32_t x, int32_t y)
{
    const MapEntity* object = world.ObjectAt(x, y);
    return player.Fog().IsCellUnexplored(x, y)           ? PassUnexplored
        : object && object->Position() == MapPoint{x, y} ? PassObjectAnchor
                                                         : static_cast<uint8_t>(world.Passability().At(x, y));
}

// Grass everywhere but the walls, guards on the cells given, and a computer kingdom that has explored
// nothing yet.
Player& GrassForAComputer(ModelWorld& terrain, std::initializer_list<MapPoint> walls = {},
                          std::initializer_list<MapPoint> guards = {})
{
    for (int32_t y = 0; y < terrain.world.Height(); ++y)
        for (int32_t x = 0; x < terrain.world.Width(); ++x)
            terrain.world.SetCell(x, y, UniformCell(3));
    ComputePassability(terrain.world);
    for (MapPoint at : walls)
        terrain.world.Passability().At(at.x, at.y) = -1;
    for (MapPoint at : guards)
        terrain.world.AddGuard(std::make_unique<MapGuard>(at, 0, 10, 0, MapGuardDisposition::MayJoin, false));
    return *terrain.world.CreatePlayer(0, 1, 1, Player::KindComputer);
}

// A computer kingdom that has explored a corner of a map of the largest size stores only the rows of that
// corner's pass map (and one on either side); every cell, stored or not, answers as the rule gives it. A
// reveal far off widens the stored rows over those between, which still answer unexplored; after the fog
// is reset the rows stay stored and every answer follows the new fog.
TEST(PassMap, AFreshKingdomStoresOnlyTheRowsItExplored)
{
    constexpr int32_t Side = 768;
    ModelWorld terrain(Side, Side);
    Player& player = GrassForAComputer(terrain, {{22, 21}}, {{18, 20}, {400, 300}, {401, 700}});
    struct Rows {
        int32_t first = Side;
        int32_t last = -1;
    };
    // Builds the map as the kingdom's heroes do and answers the rows with a cell explored.
    const auto check = [&](const char* step) {
        player.MarkPassMapDirty();
        BuildPassMap(player);
        const PassGrid& costs = player.PassMap();
        Rows explored;
        for (int32_t y = 0; y < Side; ++y)
            for (int32_t x = 0; x < Side; ++x) {
                const uint8_t expected = PassCellByTheRule(terrain.world, player, x, y);
                EXPECT_EQ(costs.At(x, y), expected) << step << " at " << x << "," << y;
                if (costs.At(x, y) != expected)
                    return explored;
                if (!player.Fog().IsCellUnexplored(x, y)) {
                    explored.first = std::min(explored.first, y);
                    explored.last = std::max(explored.last, y);
                }
            }
        for (int32_t y = std::max(explored.first - 1, 0); y <= std::min(explored.last + 1, Side - 1); ++y)
            EXPECT_TRUE(costs.RowStored(y)) << step << " row " << y;
        return explored;
    };
    const auto storedRows = [&] {
        int32_t count = 0;
        for (int32_t y = 0; y < Side; ++y)
            count += player.PassMap().RowStored(y);
        return count;
    };

    player.Fog().ApplySpans(20, 20, 6, false);
    const Rows corner = check("the first fill");
    ASSERT_LT(corner.last, 40);
    EXPECT_EQ(storedRows(), corner.last - corner.first + 3);
    EXPECT_FALSE(player.PassMap().RowStored(corner.last + 2));

    player.Fog().ApplySpans(400, 300, 4, false);
    const Rows widened = check("a reveal far off");
    EXPECT_EQ(widened.first, corner.first);
    EXPECT_GT(widened.last, 295);
    EXPECT_EQ(storedRows(), widened.last - corner.first + 3);

    player.Fog().MarkAllUnexplored();
    player.Fog().ApplySpans(700, 600, 3, false);
    const Rows reset = check("the fog reset, then a reveal in another corner");
    EXPECT_GT(reset.first, widened.last);
    EXPECT_EQ(storedRows(), reset.last - corner.first + 3);
}

// A hero standing where his kingdom has never explored anything has only unexplored cells around him: he
// plans no path, and the search takes no step, although the pass map stores none of the rows around him
// when the search starts.
TEST(PassMap, AHeroWhereNothingWasExploredPlansNoPath)
{
    ModelWorld terrain(40, 120);
    Player& player = GrassForAComputer(terrain);
    Hero& hero = terrain.PlaceHero(player, {5, 100});
    player.Fog().ApplySpans(30, 5, 3, false);
    BuildPassMap(player);
    ASSERT_FALSE(player.PassMap().RowStored(100));
    ASSERT_NE(player.PassMap().At(30, 5), PassUnexplored);

    Path path;
    EXPECT_FALSE(hero.PlanPathTo(path, 30, 5));
    EXPECT_TRUE(path.steps.empty());
    ASSERT_NE(Hero::PlanningFinder(), nullptr);
    EXPECT_LE(Hero::PlanningFinder()->CellsTouched(), 4u);  // the start, the goal and the cells beside the goal
    for (int32_t y = 90; y < 120; ++y)
        for (int32_t x = 0; x < 40; ++x)
            ASSERT_EQ(player.PassMap().At(x, y), PassUnexplored) << x << "," << y;
}

// Runs of unexplored cells are filled a block at a time: every cell still reads as a cell-by-cell fill of
// the rule gives it, across block edges, on the last short block and under objects in the dark.
TEST(PassMap, UnexploredBlocksReadAsEachCellWould)
{
    constexpr int32_t W = 150;  // two whole blocks and a short one
    constexpr int32_t H = 5;
    ModelWorld terrain(W, H);
    Player& player = GrassForAComputer(terrain, {{64, 2}}, {{10, 2}, {70, 1}, {140, 3}});
    // Lit corners just before, on and after the block edges at 64 and 128, and at the map's last cell.
    for (MapPoint at : {MapPoint{63, 0}, MapPoint{128, 4}, MapPoint{149, 2}, MapPoint{70, 1}})
        player.Fog().ApplySpans(at.x, at.y, 0, false);
    PassGrid costs;
    ASSERT_TRUE(FillPassMap(terrain.world, player, costs));
    int explored = 0;
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x) {
            const uint8_t expected = PassCellByTheRule(terrain.world, player, x, y);
            explored += expected != PassUnexplored;
            ASSERT_EQ(costs.At(x, y), expected) << x << "," << y;
        }
    EXPECT_GT(explored, 8);  // each lit point opens the four cells it is a corner of
}

class TavernTest : public ::testing::Test {
protected:
    TavernTest()
    {
        castleTemplate.race = 2;
        castleTemplate.size = 1;
        for (HeroTemplate& hero : terrain.database.heroTemplates)
            hero.recruitCost[0] = 2500;
        terrain.database.BuildHeroPool();
    }
    Castle& AddCastle(Player& player, MapPoint at)
    {
        auto castle = std::make_unique<Castle>(castleTemplate, at, String(u"Keep"), false);
        Castle& added = *castle;
        castle->SetOwner(player.Colour());
        terrain.world.AddCastle(std::move(castle), false);
        return added;
    }

    TerrainWorld terrain{24, 24};
    CastleTemplate castleTemplate;
};

TEST_F(TavernTest, NoCastleNoTavernHero)
{
    Player& player = terrain.AddPlayer(0);
    player.PickTavernHero(nullptr);
    EXPECT_EQ(player.TavernHero(), nullptr);
    EXPECT_EQ(terrain.database.heroPool.Count(), HeroClassCount);
}

TEST_F(TavernTest, RecruitPlacesPaysAndDrawsTheNext)
{
    Player& player = terrain.AddPlayer(0);
    Castle& castle = AddCastle(player, {10, 10});
    player.AddResource(0, 10000 - player.GetResource(0));
    player.PickTavernHero(nullptr);
    Hero* offered = player.TavernHero();
    ASSERT_NE(offered, nullptr);
    EXPECT_EQ(offered->GetType(), Wizard);  // the class of the castle's race
    EXPECT_EQ(terrain.database.heroPool.Count(), HeroClassCount - 1);

    Hero* recruited = RecruitTavernHero(player, castle);
    ASSERT_EQ(recruited, offered);
    EXPECT_EQ(recruited->Position(), castle.Position());
    EXPECT_EQ(castle.VisitingHero(), recruited);
    EXPECT_EQ(player.CurrentHero(), recruited);
    EXPECT_TRUE(player.HasHero(recruited));
    EXPECT_EQ(player.GetResource(0), 7500);
    // The next one comes from the pool after the recruited hero left it: another class, as none of the
    // castle's class is left.
    ASSERT_NE(player.TavernHero(), nullptr);
    EXPECT_NE(player.TavernHero(), recruited);
    EXPECT_EQ(terrain.database.heroPool.Count(), HeroClassCount - 2);
}

TEST_F(TavernTest, EmptyTavernRecruitsNobody)
{
    Player& player = terrain.AddPlayer(0);
    Castle& castle = AddCastle(player, {10, 10});
    EXPECT_EQ(RecruitTavernHero(player, castle), nullptr);
    EXPECT_EQ(player.HeroCount(), 0);
}

TEST(PlayerMapState, RoundTripAndScenarioDraw)
{
    TerrainWorld terrain(10, 9);
    Player& player = terrain.AddPlayer(0);
    GameRandom random(17);
    DrawPuzzleOrder(player, random);
    player.SetObelisksVisited(3);
    player.Fog().ApplySpans(4, 4, 2, false);
    MemoryStream stream;
    ASSERT_TRUE(SavePlayerMapState(player, stream));
    EXPECT_EQ(stream.Position(), 2u + 45u + 4u + 42u * 41u);

    TerrainWorld other(10, 9);
    Player& loaded = other.AddPlayer(0);
    stream.SetPosition(0);
    ASSERT_TRUE(LoadPlayerMapState(loaded, stream, random));
    EXPECT_EQ(loaded.ObelisksVisited(), 3);
    EXPECT_EQ(loaded.PuzzleOrder(), player.PuzzleOrder());
    EXPECT_FALSE(loaded.Fog().IsCellUnexplored(4, 4));
    EXPECT_TRUE(loaded.Fog().IsCellUnexplored(9, 0));

    // A scenario map: 0xFFFF, no order, no fog; the order is drawn with 44 draws.
    MemoryStream scenario;
    scenario.WriteU16(0xFFFF);
    scenario.WriteU32(0);
    scenario.SetPosition(0);
    GameRandom draws(3);
    ASSERT_TRUE(LoadPlayerMapState(loaded, scenario, draws));
    EXPECT_EQ(loaded.ObelisksVisited(), 0);
    EXPECT_EQ(PuzzlePieceOrder(loaded, 44), PuzzleCentrePiece);
    EXPECT_TRUE(loaded.Fog().IsCellUnexplored(9, 0) && !loaded.Fog().IsCellUnexplored(4, 4));  // fog kept
}

TEST(PlayerMapState, AFogLeftForTheStateIsWrittenWhetherTheStateHoldsOneOrNot)
{
    // While the World is read, a player's fog is made without clearing: the state writes it, a state
    // without fog (a map's) as unexplored. What the fog held before stands for whatever the memory held.
    TerrainWorld terrain(10, 9);
    Player& source = terrain.AddPlayer(0);
    source.Fog().ApplySpans(2, 2, 1, false);
    MemoryStream saved;
    ASSERT_TRUE(SavePlayerMapState(source, saved));
    terrain.world.SetPlayersFogFollows(true);
    Player& fromSave = terrain.AddPlayer(1);
    Player& fromMap = terrain.AddPlayer(2);
    terrain.world.SetPlayersFogFollows(false);
    EXPECT_TRUE(fromSave.Fog().Unwritten() && fromMap.Fog().Unwritten());
    EXPECT_FALSE(terrain.AddPlayer(3).Fog().Unwritten());
    fromSave.Fog().ApplySpans(7, 6, 2, false);
    fromMap.Fog().ApplySpans(7, 6, 2, false);

    GameRandom random(5);
    saved.SetPosition(0);
    ASSERT_TRUE(LoadPlayerMapState(fromSave, saved, random));
    const ByteGrid& expected = source.Fog().Points();
    EXPECT_TRUE(std::equal(expected.Cells(), expected.Cells() + expected.CellCount(), fromSave.Fog().Points().Cells()));
    MemoryStream scenario;
    scenario.WriteU16(0xFFFF);
    scenario.WriteU32(0);
    scenario.SetPosition(0);
    ASSERT_TRUE(LoadPlayerMapState(fromMap, scenario, random));
    const ByteGrid& points = fromMap.Fog().Points();
    EXPECT_EQ(std::count(points.Cells(), points.Cells() + points.CellCount(), FogMap::Unexplored), points.CellCount());
    EXPECT_FALSE(fromSave.Fog().Unwritten() || fromMap.Fog().Unwritten());
}

TEST(PlayerMapState, DamagedBlocksLeaveThePlayerAlone)
{
    TerrainWorld terrain(10, 9);
    Player& player = terrain.AddPlayer(0);
    GameRandom random(21);
    DrawPuzzleOrder(player, random);
    player.SetObelisksVisited(2);
    const auto order = player.PuzzleOrder();

    auto expectUnchanged = [&](MemoryStream& stream, const char* what) {
        stream.SetPosition(0);
        const uint32_t seed = random.Seed();
        EXPECT_FALSE(LoadPlayerMapState(player, stream, random)) << what;
        EXPECT_TRUE(stream.Failed()) << what;
        EXPECT_EQ(player.PuzzleOrder(), order) << what;
        EXPECT_EQ(player.ObelisksVisited(), 2) << what;
        EXPECT_EQ(random.Seed(), seed) << what;
    };
    {
        MemoryStream shortOrder;
        shortOrder.WriteU16(5);
        shortOrder.Write(order.data(), 20, 1);
        expectUnchanged(shortOrder, "short order");
    }
    {
        MemoryStream badPiece;
        badPiece.WriteU16(5);
        std::array<uint8_t, 45> bad = order;
        bad[3] = 200;
        badPiece.Write(bad.data(), 45, 1);
        badPiece.WriteU32(0);
        expectUnchanged(badPiece, "piece outside the board");
    }
    {
        MemoryStream twice;
        twice.WriteU16(5);
        std::array<uint8_t, 45> bad = order;
        bad[3] = bad[4];
        twice.Write(bad.data(), 45, 1);
        twice.WriteU32(0);
        expectUnchanged(twice, "piece twice");
    }
    {
        MemoryStream wrongFog;
        wrongFog.WriteU16(5);
        wrongFog.Write(order.data(), 45, 1);
        wrongFog.WriteU32(100);
        for (int i = 0; i < 100; ++i)
            wrongFog.WriteU8(2);
        expectUnchanged(wrongFog, "fog of another size");
    }
    {
        MemoryStream shortFog;
        shortFog.WriteU16(0xFFFF);
        shortFog.WriteU32(42 * 41);
        shortFog.WriteU8(1);
        expectUnchanged(shortFog, "short fog");
    }
}

}  // namespace
