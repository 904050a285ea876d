// The turn, the day, the week and the month: turn order, the week's news as drawn from the game's
// generator, the order of the weekly updates, the month's new wandering groups, the score, and a run of
// many days with computer players taking their turns through the stand-in.

#include "tests/support/ModelTestSupport.h"

#include "game/ai/AiPlayer.h"
#include "game/model/mapobjects/MapEvent.h"
#include "game/model/mapobjects/MapGuard.h"
#include "game/model/mapobjects/MapItem.h"
#include "game/model/mapobjects/VisitableConstruction.h"
#include "vuvoz/io/MemoryStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Dialogs that keep every week's news shown.
class NewsDialogs : public FakeDialogs {
public:
    std::vector<std::pair<int32_t, WeekInfo>> news;
    void ShowNewWeek(int32_t colour, const WeekInfo& week) override
    {
        FakeDialogs::ShowNewWeek(colour, week);
        news.push_back({colour, week});
    }
};

// The Game's side that lets the timed events run, as the real one does.
class TurnEventsGame : public FakeGame {
public:
    void ApplyTimedEvents(Player& player) override
    {
        FakeGame::ApplyTimedEvents(player);
        NullModelGame::ApplyTimedEvents(player);
    }
};

// Computer players are the real stand-in: each ends its turn at its first tick.
class StandInComputers : public FakeComputers {
public:
    std::unique_ptr<Player> Create(int32_t typeByte, int32_t colour, int32_t faction, int32_t width,
                                   int32_t height) override
    {
        return std::make_unique<AiPlayer>(typeByte, colour, faction, width, height);
    }
};

// A ModelWorld whose dialogs, game hooks and computer players are the ones above.
class CycleWorld : public ModelWorld {
public:
    explicit CycleWorld(int32_t size = 16, uint32_t seed = 12345) : ModelWorld(size, size, seed), m_scope(Make()) { }

    NewsDialogs news;
    TurnEventsGame events;
    StandInComputers standIns;

private:
    ModelServices Make()
    {
        ModelServices services = Services();
        services.dialogs = &news;
        services.game = &events;
        services.computers = &standIns;
        return services;
    }
    ScopedServices m_scope;
};

// A capturable construction that records, in the log, when its weekly hook ran.
std::unique_ptr<TestOwnable> WeekProbe(MapPoint at, std::vector<std::string>& log, std::string name,
                                       int32_t owner = NoOwner)
{
    auto probe = std::make_unique<TestOwnable>(at, owner);
    probe->onWeek = [&log, name](const WeekInfo&) { log.push_back(name); };
    return probe;
}

class VisitableProbe : public VisitableConstruction {
public:
    VisitableProbe(const VisitableTemplate& t, MapPoint at, std::vector<std::string>& log)
        : VisitableConstruction(t, at, false), m_log(log)
    { }
    void NewWeek(const WeekInfo&, int32_t) override { m_log.push_back("visitable"); }

private:
    std::vector<std::string>& m_log;
};

// The first seed from 1 whose first draw, mod 100, is the roll.
uint32_t SeedForRoll(int roll)
{
    for (uint32_t seed = 1;; ++seed) {
        GameRandom probe(seed);
        if (probe.Random(100) == roll)
            return seed;
    }
}

// Runs the new week of the day (advanced already, day mod 7 = 1) on a map of one 16 x 16 block where no
// group can land, so a month of a creature draws its tries but spawns nothing.
WeekInfo WeekOn(int32_t day, uint32_t seed, uint32_t* seedAfter = nullptr)
{
    ModelWorld m(16, 16, seed);
    m.world.Passability().Fill(-1);
    m.world.SetDay(day);
    m.world.NewWeek();
    if (seedAfter)
        *seedAfter = m.world.Seed();
    EXPECT_TRUE(m.world.MapGuards().empty());
    return m.world.WeekNews();
}

TEST(WeekNews, RollsDecideTheKindInTheirOrderOfDraws)
{
    struct Case {
        int32_t day;
        int roll;
        uint8_t newMonth;
        int32_t kind;
        int draws;  // the draws the news takes from the generator
    };
    const Case cases[] = {
        {8, 0, 0, 2, 3},   {8, 39, 0, 2, 3},  {8, 40, 0, 0, 1},  {8, 99, 0, 0, 1},  // weeks
        {29, 0, 1, 3, 3},  {29, 19, 1, 3, 3}, {29, 20, 1, 1, 1}, {29, 39, 1, 1, 1},  // months
        {29, 40, 1, 0, 1}, {57, 77, 1, 0, 1}, {36, 19, 0, 2, 3}, {85, 5, 1, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "day " << c.day << " roll " << c.roll);
        const uint32_t seed = SeedForRoll(c.roll);
        uint32_t after = 0;
        const WeekInfo week = WeekOn(c.day, seed, &after);
        EXPECT_EQ(week.newMonth, c.newMonth);
        EXPECT_EQ(week.kind, static_cast<WeekKind>(c.kind));
        EXPECT_EQ(week.nameIndex, c.roll % (c.newMonth ? 10 : 15));
        GameRandom replay(seed);
        replay.Random(100);
        if (c.draws == 3) {
            const int faction = replay.Random(6);
            const int level = replay.Random(c.newMonth ? 3 : 6);
            EXPECT_EQ(week.creature, faction * 6 + level);
            if (c.newMonth) {
                EXPECT_LT(week.creature % 6, 3);  // a month's creature is of level 1-3
                for (int t = 0; t < 6 * 2; ++t)  // one block of 16 x 16: six tries of two draws
                    replay.Random(16);
            }
        } else {
            EXPECT_EQ(week.creature, -1);
        }
        EXPECT_EQ(after, replay.Seed());
    }
}

TEST(WeekNews, TheSameSeedGivesTheSameWeeksAndAnotherSeedOthers)
{
    auto weeks = [](uint32_t seed) {
        std::vector<WeekInfo> all;
        ModelWorld m(16, 16, seed);
        for (int32_t day = 8; day < 400; day += 7) {
            m.world.SetDay(day);
            m.world.NewWeek();
            all.push_back(m.world.WeekNews());
        }
        return all;
    };
    EXPECT_EQ(weeks(7), weeks(7));
    EXPECT_NE(weeks(7), weeks(8));
}

TEST(TurnCycle, TheLastPlayersTurnEndsTheDayAndEveryFourthWeekIsAMonth)
{
    CycleWorld m;
    Player& red = m.AddPlayer(0);
    Player& blue = m.AddPlayer(1);
    m.world.SetGameMode(2);
    m.PlaceHero(red, {1, 1});
    m.PlaceHero(blue, {5, 5});
    ASSERT_TRUE(m.world.Begin(-1, false));
    EXPECT_EQ(m.news.newWeekShown, 0);  // the first turn of a map shows no news
    EXPECT_EQ(m.world.CurrentPlayer(), &red);
    m.world.SetDay(7);
    EXPECT_EQ(m.world.NextPlayer(), &blue);
    EXPECT_EQ(m.world.Day(), 7);
    EXPECT_EQ(m.world.NextPlayer(), &red);
    EXPECT_EQ(m.world.Day(), 8);
    ASSERT_EQ(m.news.news.size(), 1u);
    EXPECT_EQ(m.news.news[0].first, 0);
    EXPECT_EQ(m.news.news[0].second, m.world.WeekNews());
    EXPECT_EQ(m.news.news[0].second.newMonth, 0);
    m.world.NextPlayer();  // blue, same week: no news
    EXPECT_EQ(m.news.news.size(), 1u);

    m.world.SetDay(28);
    m.world.NextPlayer();
    EXPECT_EQ(m.world.Day(), 29);
    ASSERT_EQ(m.news.news.size(), 2u);
    EXPECT_EQ(m.news.news[1].second.newMonth, 1);
    // Two humans take turns: each turn of the other human is announced.
    EXPECT_EQ(m.events.turnNotices, 5);
}

TEST(TurnCycle, WeeklyUpdatesRunInTheirOrderWithTheSameNews)
{
    CycleWorld m;
    std::vector<std::string> log;
    Player& red = m.AddPlayer(0);
    m.PlaceHero(red, {1, 1});
    VisitableTemplate site;
    site.footprint = {{0, 0}};
    m.world.AddConstruction(std::make_unique<VisitableProbe>(site, MapPoint{2, 2}, log));
    std::vector<WeekInfo> castleSeen;
    auto unownedCastle = std::make_unique<TestCastle>(MapPoint{9, 9});
    unownedCastle->onWeek = [&](const WeekInfo& week) {
        log.push_back("unowned castle");
        castleSeen.push_back(week);
    };
    m.world.AddCastle(std::move(unownedCastle), false);
    m.world.AddGuard(std::make_unique<MapGuard>(MapPoint{4, 4}, 0, 50, 30, MapGuardDisposition::MayJoin, false));
    m.world.AddGuard(std::make_unique<MapGuard>(MapPoint{5, 4}, 0, 50, 30, MapGuardDisposition::MayJoin, true));
    m.world.AddOwnableConstruction(WeekProbe(MapPoint{6, 6}, log, "unowned mine"), false);
    m.world.AddOwnableConstruction(WeekProbe(MapPoint{7, 7}, log, "red mine", 0), false);
    m.world.SetDay(15);
    m.world.NewWeek();
    const std::vector<std::string> expected = {"red mine", "visitable", "unowned mine", "unowned castle"};
    EXPECT_EQ(log, expected);
    ASSERT_EQ(castleSeen.size(), 1u);
    EXPECT_EQ(castleSeen[0], m.world.WeekNews());
    // Wandering groups grow with the week unless they are told not to.
    const MapGuard* growing = m.world.MapGuards()[0].get();
    const MapGuard* still = m.world.MapGuards()[1].get();
    EXPECT_GT(growing->Stack().count, 50);
    EXPECT_EQ(still->Stack().count, 50);
}

TEST(TurnCycle, AMonthOfACreatureSpawnsItsGroupsBeforeTheWeekGrowsThem)
{
    const uint32_t seed = SeedForRoll(7);
    ModelWorld m(32, 32, seed);
    m.world.SetDay(29);
    m.world.NewWeek();
    ASSERT_EQ(m.world.WeekNews().kind, WeekKind::MonthOfCreature);
    ASSERT_FALSE(m.world.MapGuards().empty());
    for (const auto& guard : m.world.MapGuards()) {
        EXPECT_EQ(guard->Stack().type, m.world.WeekNews().creature);
        EXPECT_GT(guard->Stack().count, 0);
        EXPECT_EQ(guard->Disposition(), MapGuardDisposition::MayJoin);
        EXPECT_FALSE(guard->NoGrowth());
        EXPECT_GE(guard->JoinValue(), 0);
        EXPECT_LT(guard->JoinValue(), 100);
    }
}

TEST(SpawnMonthCreatures, GroupsLandOnlyOnFreePassableCellsInsideTheMap)
{
    // 36 x 36: three blocks a row, the last ones reaching past the map.
    ModelWorld m(36, 36, 99);
    for (int32_t x = 0; x < 36; ++x)
        m.world.Passability().At(x, 3) = -1;  // a row of water
    auto event = std::make_unique<MapEvent>(MapPoint{10, 10});
    m.world.AddMapEvent(std::move(event));
    m.world.AddMapItem(std::make_unique<ResourcePile>(MapPoint{11, 11}, 0, 5));

    GameRandom replay(99);
    std::vector<MapPoint> expected;
    std::vector<std::vector<bool>> taken(36, std::vector<bool>(36, false));
    taken[11][11] = true;
    for (int32_t by = 0; by < 36; by += 16)
        for (int32_t bx = 0; bx < 36; bx += 16)
            for (int t = 0; t < 6; ++t) {
                const int32_t x = bx + replay.Random(16);
                const int32_t y = by + replay.Random(16);
                if (x >= 36 || y >= 36 || y == 3 || (x == 10 && y == 10) ||
                    taken[static_cast<size_t>(x)][static_cast<size_t>(y)])
                    continue;
                replay.Random(100);  // the join value
                // the group's size: one draw
                replay.Random(80);
                taken[static_cast<size_t>(x)][static_cast<size_t>(y)] = true;
                expected.push_back({x, y});
            }
    m.world.SpawnMonthCreatures(2);
    ASSERT_EQ(m.world.MapGuards().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const MapObject& guard = *m.world.MapGuards()[i];
        EXPECT_EQ(guard.Position(), expected[i]);
        EXPECT_EQ(m.world.ObjectAt(expected[i].x, expected[i].y), &guard);
    }
    EXPECT_EQ(m.world.Seed(), replay.Seed());
    EXPECT_LE(expected.size(), 54u);
}

// The month's groups come from a pool of slots and are deleted one by one afterwards (fights, joins):
// each deleted group leaves the map and the lists, its slot is taken again by a later group, and every
// group left keeps its cell and its own values.
TEST(SpawnMonthCreatures, GroupsRemovedOneByOneGiveTheirSlotsToLaterOnes)
{
    ModelWorld m(96, 96, 5);
    m.world.SpawnMonthCreatures(2);
    const size_t spawned = m.world.MapGuards().size();
    ASSERT_GT(spawned, 100u);
    std::vector<MapGuard*> removed;
    std::vector<MapPoint> removedCells;
    for (size_t i = 0; i < spawned; i += 3) {
        MapGuard* guard = m.world.MapGuards()[i].get();
        removed.push_back(guard);
        removedCells.push_back(guard->Position());
    }
    for (MapGuard* guard : removed)
        m.world.RemoveGuard(guard);
    ASSERT_EQ(m.world.MapGuards().size(), spawned - removed.size());
    for (const MapPoint& cell : removedCells)
        EXPECT_TRUE(m.world.CellIsEmpty(cell.x, cell.y));
    for (const auto& guard : m.world.MapGuards()) {
        EXPECT_EQ(m.world.ObjectAt(guard->Position().x, guard->Position().y), guard.get());
        EXPECT_EQ(guard->Stack().type, 2);
        EXPECT_GT(guard->Stack().count, 0);
    }
    m.world.SpawnMonthCreatures(3);
    size_t reused = 0;
    for (const auto& guard : m.world.MapGuards())
        if (guard->Stack().type == 3)
            reused += std::find(removed.begin(), removed.end(), guard.get()) != removed.end() ? 1 : 0;
    EXPECT_GT(reused, 0u);
    for (const auto& guard : m.world.MapGuards())
        EXPECT_EQ(m.world.ObjectAt(guard->Position().x, guard->Position().y), guard.get());
}

// Groups stop coming once the map holds as many objects as the object grid (and the saved game's counts)
// can tell apart: past that the game could be neither saved nor loaded again.
TEST(SpawnMonthCreatures, StopAtTheObjectLimit)
{
    ModelWorld m(260, 260, 7);
    const int32_t filled = static_cast<int32_t>(ObjectGrid::MaxObjects) - 5;
    for (int32_t i = 0; i < filled; ++i)
        m.world.AddMapItem(std::make_unique<ResourcePile>(MapPoint{i % 260, i / 260}, 0, 5));
    m.world.SpawnMonthCreatures(2);
    EXPECT_EQ(m.world.MapGuards().size(), 5u);
    m.world.SpawnMonthCreatures(2);
    EXPECT_EQ(m.world.MapGuards().size(), 5u);
    EXPECT_FALSE(m.world.ObjectGridOverflowed());
}

uint32_t SavedBodySize(const World& world)
{
    MemoryStream body;
    EXPECT_TRUE(world.SaveBody(body));
    return body.Size();
}

// The smallest limit whose budget (the limit less its headroom) holds `bytes`.
uint32_t LimitHolding(uint32_t bytes)
{
    uint32_t limit = bytes;
    while (limit - World::SavedBodyHeadroom(limit) < bytes)
        ++limit;
    return limit;
}

// Groups stop coming where the saved game's body would no longer fit below its limit less the headroom:
// a long game stays savable. A 64 x 64 map takes up to 96 groups a month; the limit leaves room for the
// records of `room` of them.
TEST(SpawnMonthCreatures, StopWhereTheSavedGameWouldOutgrowItsLimit)
{
    const uint32_t record = [] {
        MemoryStream saved;
        EXPECT_TRUE(MapGuard(MapPoint{1, 1}, 2, 1, 50, MapGuardDisposition::MayJoin, false).Save(saved));
        return saved.Size();
    }();
    ASSERT_GT(record, 0u);
    for (const uint32_t room : {0u, 1u, 10u}) {
        SCOPED_TRACE(room);
        ModelWorld m(64, 64, 7);
        m.AddPlayer(0);
        m.AddPlayer(1, Player::KindComputer);
        const uint32_t before = SavedBodySize(m.world);
        const uint32_t limit = LimitHolding(before + room * record);
        const uint32_t budget = limit - World::SavedBodyHeadroom(limit);

        m.world.SpawnMonthCreatures(2, limit);
        EXPECT_EQ(m.world.MapGuards().size(), room);
        const uint32_t after = SavedBodySize(m.world);
        EXPECT_EQ(after, before + room * record);
        EXPECT_LE(after, budget);
        EXPECT_GT(after + record, budget);
        // The next month brings none either.
        m.world.SpawnMonthCreatures(2, limit);
        EXPECT_EQ(m.world.MapGuards().size(), room);
    }
    // Far below the format's own limit the month is untouched: the same groups as with room to spare.
    const auto spawned = [record](bool limited) {
        ModelWorld m(64, 64, 7);
        if (limited)
            m.world.SpawnMonthCreatures(2, LimitHolding(SavedBodySize(m.world) + 200 * record));
        else
            m.world.SpawnMonthCreatures(2);
        std::vector<MapPoint> positions;
        for (const auto& guard : m.world.MapGuards())
            positions.push_back(guard->Position());
        return std::make_pair(positions, m.world.Seed());
    };
    const auto plenty = spawned(false);
    EXPECT_GT(plenty.first.size(), 40u);
    EXPECT_EQ(spawned(true), plenty);
}

TEST(Score, FallsWithTheDaysAndRisesWithTheDifficulty)
{
    struct Case {
        int32_t sizeClass;
        int32_t difficulty;
        int32_t day;
        int32_t score;
    };
    const Case cases[] = {
        {0, 2, 50, 168}, {0, 4, 1, 318},        {3, 0, 400, 0},   {3, 4, 333, 1}, {3, 4, 334, 0},
        {3, 4, 331, 3},  {1, 1, 1, 199},        {2, 3, 100, 168}, {0, 4, 166, 1}, {0, 0, 166, 0},
        {0, 4, 167, 0},  {1, 2, 0x7FFFFFFF, 0}, {3, 2, -1, 0},  // a day past the unsigned range's top is as old as a
                                                                // game gets
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sizeClass << " " << c.difficulty << " " << c.day);
        ModelWorld m;
        m.world.SetMapSizeClass(c.sizeClass);
        m.world.SetDifficulty(c.difficulty);
        m.world.SetDay(c.day);
        EXPECT_EQ(m.world.Score(), c.score);
    }
}

// Ticks the World until the turn has left the current player (a computer plays one step a tick).
bool TickUntilTurnPasses(World& world, int limit = 20000)
{
    Player* playing = world.CurrentPlayer();
    for (int tick = 0; tick < limit; ++tick) {
        world.Tick(0x10000);
        if (world.CurrentPlayer() != playing)
            return true;
    }
    return false;
}

TEST(TurnCycle, ComputerPlayersPlayTheirTurnsAndHandThemOn)
{
    CycleWorld m;
    Player& red = m.AddPlayer(0);
    Player& blue = m.AddPlayer(1, Player::KindComputer);
    Player& green = m.AddPlayer(2, Player::KindComputer);
    ASSERT_NE(QueryAs<AiPlayer>(static_cast<TypedObject*>(&blue)), nullptr);
    m.PlaceHero(red, {1, 1});
    m.PlaceHero(blue, {8, 8});
    m.PlaceHero(green, {12, 12});
    ASSERT_TRUE(m.world.Begin(-1, false));
    m.world.Tick(0x10000);  // a human's tick does nothing
    EXPECT_EQ(m.world.CurrentPlayer(), &red);
    m.world.NextPlayer();
    EXPECT_EQ(m.world.CurrentPlayer(), &blue);
    ASSERT_TRUE(TickUntilTurnPasses(m.world));
    EXPECT_EQ(m.world.CurrentPlayer(), &green);
    ASSERT_TRUE(TickUntilTurnPasses(m.world));
    EXPECT_EQ(m.world.CurrentPlayer(), &red);
    EXPECT_EQ(m.world.Day(), 2);
    const std::vector<int32_t> turns = {0, 1, 2, 0};
    EXPECT_EQ(m.events.playerTurns, turns);
}

TEST(TurnCycle, TurnNoticesOnlyWhenAnotherHumanTakesOver)
{
    for (int32_t mode : {1, 2}) {
        SCOPED_TRACE(mode);
        CycleWorld m;
        Player& red = m.AddPlayer(0);
        Player& blue = m.AddPlayer(1, Player::KindComputer);
        m.PlaceHero(red, {1, 1});
        m.PlaceHero(blue, {8, 8});
        m.world.SetGameMode(mode);
        ASSERT_TRUE(m.world.Begin(-1, false));
        for (int day = 0; day < 3; ++day) {
            m.world.NextPlayer();
            ASSERT_TRUE(TickUntilTurnPasses(m.world));
        }
        EXPECT_EQ(m.world.Day(), 4);
        EXPECT_EQ(m.world.ActiveHuman(), &red);
        // Mode 1 never announces a turn; in mode 2 the one human is announced once, not at each return.
        EXPECT_EQ(m.events.turnNotices, mode == 1 ? 0 : 1);
    }
}

// A computer kingdom that loses its only hero during its own turn and still looks at itself afterwards,
// as a turn whose battle went wrong does.
class LosingComputer : public Player {
public:
    using Player::Player;
    ~LosingComputer() override { ++destroyed; }
    int Kind() const override { return KindComputer; }
    void ProcessTurn(int32_t) override
    {
        if (HeroCount() == 0)
            return;
        Services().world->RemoveHero(HeroAt(0), false);
        colourAfterwards = Colour();
    }
    static inline int destroyed = 0;
    int32_t colourAfterwards = -1;
};

class LosingComputers : public FakeComputers {
public:
    std::unique_ptr<Player> Create(int32_t typeByte, int32_t colour, int32_t faction, int32_t width,
                                   int32_t height) override
    {
        if (colour == 1)
            return std::make_unique<LosingComputer>(typeByte, colour, faction, width, height);
        return FakeComputers::Create(typeByte, colour, faction, width, height);
    }
};

// Red (human), blue and green (computers) on the map; blue, whose turn comes first, loses its hero in it.
class VanquishedInItsTurn : public ::testing::Test {
protected:
    VanquishedInItsTurn()
    {
        LosingComputer::destroyed = 0;
        m.PlaceHero(red, {1, 1});
        m.PlaceHero(*blue, {5, 5});
        m.PlaceHero(green, {9, 9});
    }
    ModelWorld m;
    LosingComputers computers;
    ScopedServices scope{[this](ModelServices& services) { services.computers = &computers; }};
    Player& red = m.AddPlayer(0);
    LosingComputer* blue = static_cast<LosingComputer*>(&m.AddPlayer(1, Player::KindComputer));
    Player& green = m.AddPlayer(2, Player::KindComputer);
};

TEST_F(VanquishedInItsTurn, IsFreedAtTheNextTick)
{
    ASSERT_TRUE(m.world.Begin(1, false));
    m.world.Tick(0x10000);
    // Out of the game at once: the turn has passed on and no one finds it.
    EXPECT_EQ(m.world.CurrentPlayer(), &green);
    EXPECT_EQ(m.world.PlayerCount(), 2);
    EXPECT_EQ(m.world.FindPlayer(1), nullptr);
    EXPECT_EQ(m.game.vanquished, std::vector<int32_t>{1});
    EXPECT_EQ(m.game.victories, 0);
    // But alive until its own call had returned.
    EXPECT_EQ(blue->colourAfterwards, 1);
    EXPECT_EQ(LosingComputer::destroyed, 0);
    m.world.Tick(0x10000);
    EXPECT_EQ(LosingComputer::destroyed, 1);
    EXPECT_EQ(m.world.CurrentPlayer(), &green);
}

TEST_F(VanquishedInItsTurn, GoesWithItsGameWhenWorldsSwap)
{
    ASSERT_TRUE(m.world.Begin(1, false));
    m.world.Tick(0x10000);
    ASSERT_EQ(m.world.FindPlayer(1), nullptr);
    ASSERT_EQ(LosingComputer::destroyed, 0);

    // The game moves to another World (as a load's does); the one left behind reaches its safe point.
    World other;
    m.world.Swap(other);
    m.world.Tick(0x10000);
    EXPECT_EQ(LosingComputer::destroyed, 0);
    // Back in place, the game's own next tick frees it.
    other.Swap(m.world);
    EXPECT_EQ(m.world.CurrentPlayer(), &green);
    m.world.Tick(0x10000);
    EXPECT_EQ(LosingComputer::destroyed, 1);
}

// A game of one human and two computer players played for many days by ending every turn.
struct PlayedGame {
    std::vector<WeekInfo> news;
    int32_t redGold = 0;
    int32_t blueGold = 0;
    int32_t guardCount = 0;
    int32_t firstGuardSize = 0;
    uint32_t seed = 0;
    int32_t day = 0;
    std::vector<int32_t> eventDays;
    bool operator==(const PlayedGame&) const = default;
};

PlayedGame PlayDays(uint32_t seed, int32_t lastDay)
{
    CycleWorld m(32, seed);
    Player& red = m.AddPlayer(0);
    Player& blue = m.AddPlayer(1, Player::KindComputer);
    Player& green = m.AddPlayer(2, Player::KindComputer);
    m.PlaceHero(red, {1, 1});
    m.PlaceHero(blue, {20, 20});
    m.PlaceHero(green, {28, 28});
    red.KingdomBonus()[StatGoldIncome] = 100;
    blue.KingdomBonus()[StatGoldIncome] = 10;
    m.world.AddGuard(std::make_unique<MapGuard>(MapPoint{16, 2}, 0, 40, 30, MapGuardDisposition::MayJoin, false));
    TimedEvent weekly;
    weekly.message = String(u"Tribute");
    weekly.playerMask = 1u | 2u;  // red and blue
    weekly.firstDay = 3;
    weekly.periodIndex = 7;
    weekly.amounts[Gold] = 1000;
    TimedEvent once;
    once.message = String(u"Tax");
    once.playerMask = 1u;
    once.firstDay = 50;
    once.amounts[Gold] = -100000;
    m.world.timedEvents = {weekly, once};

    PlayedGame run;
    EXPECT_TRUE(m.world.Begin(-1, false));
    size_t shown = 0;
    while (m.world.Day() < lastDay) {
        if (m.world.CurrentPlayer() == &red) {
            for (; shown < m.news.messages.size(); ++shown)
                run.eventDays.push_back(m.world.Day());
            m.world.NextPlayer();
        } else {
            m.world.Tick(0x10000);
        }
    }
    for (const auto& [colour, week] : m.news.news) {
        EXPECT_EQ(colour, 0);  // only the human reads the news
        run.news.push_back(week);
    }
    run.redGold = red.GetResource(Gold);
    run.blueGold = blue.GetResource(Gold);
    run.guardCount = static_cast<int32_t>(m.world.MapGuards().size());
    run.firstGuardSize = m.world.MapGuards()[0]->Stack().count;
    run.seed = m.world.Seed();
    run.day = m.world.Day();
    return run;
}

TEST(TurnCycle, AHundredDaysOfTurnsWithWeeksMonthsAndTimedEvents)
{
    const PlayedGame run = PlayDays(4242, 101);
    EXPECT_EQ(run.day, 101);
    // New weeks begin on days 8, 15, ... 99: fourteen of them, every fourth a month.
    ASSERT_EQ(run.news.size(), 14u);
    for (size_t i = 0; i < run.news.size(); ++i)
        EXPECT_EQ(run.news[i].newMonth, (i + 1) % 4 == 0 ? 1 : 0) << i;
    // The human reads the tribute on days 3, 10, ... 94 and the tax on day 50 (the run stops as day 101's
    // turn of the human begins, so that day's tribute is paid but not recorded).
    std::vector<int32_t> expectedDays;
    for (int32_t day = 3; day <= 100; day += 7) {
        if (day > 50 && expectedDays.back() < 50)
            expectedDays.push_back(50);
        expectedDays.push_back(day);
    }
    EXPECT_EQ(run.eventDays, expectedDays);
    // Red: 100 a day from day 2 on, 1000 a tribute, everything taken by the tax of day 50, which comes
    // after that day's income.
    int32_t red = 0;
    for (int32_t day = 2; day <= 101; ++day) {
        red += 100;
        if (day == 50)
            red = 0;
        if ((day - 3) % 7 == 0)
            red += 1000;
    }
    EXPECT_EQ(run.redGold, red);
    // Blue's tributes arrive at its own turn starts, silently; it pays no tax. Its turn of day 101 has not
    // begun yet.
    int32_t blue = 10 * 100;
    for (int32_t day = 3; day <= 100; day += 7)
        blue += 1000;
    EXPECT_EQ(run.blueGold, blue);
    // The first wandering group has grown for fourteen weeks.
    EXPECT_GT(run.firstGuardSize, 40);
    EXPECT_GE(run.guardCount, 1);
    EXPECT_EQ(run, PlayDays(4242, 101));
    EXPECT_NE(run.seed, PlayDays(4243, 101).seed);
}

}  // namespace
