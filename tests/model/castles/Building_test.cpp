/*
 * Tests a castle's building list from two sides: the state each building takes, and the byte
 * record the list is saved to and loaded from. The state tests put a built set and a stock of
 * resources into a CastleWorld, have the states recomputed and compare them with a table or with
 * the walk over missing prerequisites. The record tests feed hand-written bytes to Load or send a
 * list through Save and back. Records name buildings by their position in the castle's own list,
 * so race and size must match between the castle that saves and the one that loads.
 */
#include "tests/support/CastleTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Gives -1 instead of dereferencing null when the castle's list has no building with this id, so a
// wrong id in a table shows up as a failed comparison.
int32_t StateOf(const Castle& castle, BuildingId id)
{
    const Building* building = castle.Buildings().FindById(id);
    return building ? building->State() : -1;
}

// Without an owner there is nobody to pay, so no building may be offered. The states are checked
// as creation leaves them and again after an explicit refresh, since the refresh takes its own
// path through the missing owner.
TEST(BuildingList, AnUnownedCastleLeavesEveryStateUnavailable)
{
    CastleWorld m;
    Castle& castle = m.AddCastle(2, 3, NoOwner);
    // Asserted first because the loops below would pass without checking anything if the list were
    // empty.
    ASSERT_EQ(castle.Buildings().Count(), 21);
    for (int32_t state : BuildingStates(castle))
        EXPECT_EQ(state, BuildingUnavailable);
    castle.RefreshBuildStates();
    for (int32_t state : BuildingStates(castle))
        EXPECT_EQ(state, BuildingUnavailable);
}

// What can be built, and why not, for a castle of each race: a table of built sets, stocks and days.
TEST(BuildingList, BuildStatesFollowPrerequisitesPricesAndTheDailyLimit)
{
    // Exact gives the player the building's own price and nothing more. It pins the boundary: a
    // stock equal to the cost must count as enough.
    enum Stock {
        Rich,
        Poor,
        Exact
    };
    struct Case {
        int32_t race;
        BuildingId building;
        std::vector<BuildingId> built;
        Stock stock;
        bool canBuildToday;
        int32_t expected;
    };
    // Rows may hold built sets that normal play cannot reach. In {2, 17, {15, 16}}, for example,
    // 15 and 16 stand but 42, 12, 13, 14 and 36 below them do not, so 17 stays unavailable; the
    // next row adds those five and 17 becomes buildable.
    const std::vector<Case> cases = {
        // No prerequisites: the price decides.
        {0, 42, {}, Rich, true, BuildingBuildable},
        {0, 42, {}, Poor, true, BuildingUnaffordable},
        {0, 42, {}, Exact, true, BuildingBuildable},
        {5, 72, {}, Rich, true, BuildingBuildable},
        {3, 52, {}, Poor, true, BuildingUnaffordable},
        // Every race's first dwelling waits for the Tavern.
        {0, 0, {}, Rich, true, BuildingUnavailable},
        {1, 6, {42}, Rich, true, BuildingBuildable},
        {2, 12, {42}, Poor, true, BuildingUnaffordable},
        {3, 18, {42}, Rich, true, BuildingBuildable},
        {4, 24, {}, Rich, true, BuildingUnavailable},
        {5, 30, {42}, Rich, true, BuildingBuildable},
        // A built castle day: nothing else, affordable or not.
        {0, 42, {}, Rich, false, BuildingUnavailable},
        {1, 6, {42}, Rich, false, BuildingUnavailable},
        {2, 12, {42}, Poor, false, BuildingUnavailable},
        // Two prerequisites: both are needed.
        {2, 16, {42, 12, 14}, Rich, true, BuildingUnavailable},
        {2, 16, {42, 12, 14, 36}, Rich, true, BuildingBuildable},
        {3, 23, {42, 18, 19, 20, 21, 22}, Rich, true, BuildingUnavailable},
        {3, 23, {42, 18, 19, 20, 21, 22, 36, 37}, Rich, true, BuildingBuildable},
        // The walk goes on below a built prerequisite.
        {2, 17, {15, 16}, Rich, true, BuildingUnavailable},
        {2, 17, {42, 12, 13, 14, 36, 15, 16}, Rich, true, BuildingBuildable},
        {4, 70, {60}, Rich, true, BuildingUnavailable},
        {4, 70, {42, 24, 25, 60}, Poor, true, BuildingUnaffordable},
        {1, 65, {9}, Rich, true, BuildingUnavailable},
        {1, 65, {42, 6, 7, 9}, Rich, true, BuildingBuildable},
        {3, 41, {36}, Rich, true, BuildingUnavailable},
        {3, 41, {36, 37}, Rich, true, BuildingBuildable},
        {0, 45, {42, 43}, Rich, true, BuildingUnavailable},
        {0, 45, {42, 43, 36}, Rich, true, BuildingBuildable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "race " << c.race << " building " << c.building);
        // A new world for each row keeps built buildings and resources from leaking into the next
        // one.
        CastleWorld m;
        Player& red = m.AddPlayer(0);
        if (c.stock == Rich)
            red.Resources() = RichStock();
        else if (c.stock == Exact)
            red.Resources() = BuildingRow(c.building).cost;
        else
            red.Resources() = ResourceSet{{100, 0, 0, 0, 0, 0, 0}};
        Castle& castle = m.AddCastle(c.race, 3, 0);
        CastleWorld::SetBuilt(castle, c.built);
        // The flag goes straight to the list instead of being reached by building something, so
        // the daily limit is tested without changing the stock or the built set.
        castle.Buildings().RefreshStates(c.canBuildToday);
        EXPECT_EQ(StateOf(castle, c.building), c.expected);
        // A built building must keep its state whatever the stock is and whether or not the day is
        // closed.
        for (BuildingId id : c.built)
            EXPECT_EQ(StateOf(castle, id), BuildingBuilt);
    }
}

// The walk goes depth first: from 17 it takes 15 and follows it down through 13 and 12 to 42, and
// then takes 16 with 14 and 36. An id reached by a second path is not added again, and the
// starting building is not part of its own list.
TEST(BuildingList, MissingPrerequisitesAreListedOnceInWalkOrder)
{
    CastleWorld m;
    m.AddPlayer(0);
    Castle& castle = m.AddCastle(2, 3, 0);
    std::vector<uint16_t> ids;
    castle.Buildings().CollectMissingPrerequisites(*castle.Buildings().FindById(17), ids);
    EXPECT_EQ(ids, (std::vector<uint16_t>{15, 13, 12, 42, 16, 14, 36}));

    // With 15 and 36 built, both drop out of the result, yet 13, 12 and 42 below 15 are still
    // reported. A built prerequisite is skipped as an entry but does not end the walk.
    CastleWorld::SetBuilt(castle, {15, 36});
    ids.clear();
    castle.Buildings().CollectMissingPrerequisites(*castle.Buildings().FindById(17), ids);
    EXPECT_EQ(ids, (std::vector<uint16_t>{13, 12, 42, 16, 14}));
    ids.clear();
    // 42 has no prerequisites, so the walk adds nothing, not even 42 itself.
    castle.Buildings().CollectMissingPrerequisites(*castle.Buildings().FindById(42), ids);
    EXPECT_TRUE(ids.empty());
}

// Every faction's whole tree: building one buildable building a day reaches every building of the
// castle, and on every day each state agrees with the prerequisites and the price.
TEST(BuildingList, EveryRaceAndSizeCanBuildItsWholeTreeOneADay)
{
    for (int32_t race = 0; race < 6; ++race)
        for (int32_t size = 1; size <= 3; ++size) {
            SCOPED_TRACE(testing::Message() << "race " << race << " size " << size);
            CastleWorld m;
            Player& red = m.AddPlayer(0);
            // The stock is filled once and has to last for the whole tree. If it ran out, a
            // building would turn unaffordable and fail the state check below, which expects only
            // buildable or unavailable.
            red.Resources() = RichStock();
            Castle& castle = m.AddCastle(race, size, 0);
            const int count = castle.Buildings().Count();
            // One building goes up per day, so count days are exactly enough: a single day without
            // a build would leave the final BuiltCount short.
            for (int day = 0; day < count; ++day) {
                Building* next = nullptr;
                for (int i = 0; i < count; ++i) {
                    Building& b = *castle.Buildings().At(i);
                    std::vector<uint16_t> missing;
                    castle.Buildings().CollectMissingPrerequisites(b, missing);
                    if (b.IsBuilt())
                        continue;
                    // Compares two separate answers to the same question, the stored state and the
                    // list of missing prerequisites. At the start of a day, with money to spare,
                    // they must agree for each unbuilt building.
                    EXPECT_EQ(b.State(), missing.empty() ? BuildingBuildable : BuildingUnavailable) << b.Id();
                    // Takes the first buildable one in list order, so the order of building is the
                    // same on each run.
                    if (!next && b.State() == BuildingBuildable)
                        next = &b;
                }
                // Fails when unbuilt buildings remain but none can be started, as with
                // prerequisites that form a circle or name a building this castle's list lacks. It
                // also guards the dereference that follows.
                ASSERT_NE(next, nullptr);
                EXPECT_TRUE(castle.Build(*next));
                // The build has used up the day, so nothing may stay buildable until NewDay opens
                // the next one.
                for (int i = 0; i < count; ++i)
                    EXPECT_NE(castle.Buildings().At(i)->State(), BuildingBuildable);
                castle.NewDay();
            }
            EXPECT_EQ(castle.Buildings().BuiltCount(), count);
        }
}

// ---- The record.

TEST(BuildingList, TheRecordCountsPositionsInTheCastlesOwnList)
{
    CastleWorld m;
    Castle& castle = m.AddCastle(0, 1, NoOwner);
    // The record stores this position, 8, and not the id 42. Changing the order of a castle's list
    // would therefore change what existing records mean.
    EXPECT_EQ(castle.Buildings().IndexOf(castle.Buildings().FindById(42)), 8);
    // The ids are given as 42, 2, but the record lists them by rising position, 2 and then 8.
    CastleWorld::SetBuilt(castle, {42, 2});
    MemoryStream out;
    ASSERT_TRUE(castle.Buildings().Save(out));
    // Version 2, two built buildings: the Guardhouse (index 2, stock u32) then the Tavern (index 8,
    // rumour u16 and hired u8).
    const std::vector<uint8_t> expected = {2, 2, 0, 2, 0, 1, 7, 0, 0, 0, 8, 0, 1, 0, 0, 0};
    // The size is asserted first because std::equal reads as many bytes from the output as the
    // expected vector holds.
    ASSERT_EQ(out.Size(), expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), out.Data()));
}

// Version 0 is the version byte alone: it lists nothing and stands for a fixed starting set, the
// tavern and the race's first dwelling.
TEST(BuildingList, VersionZeroBuildsTheTavernAndTheFirstDwelling)
{
    for (int32_t race = 0; race < 6; ++race) {
        CastleWorld m;
        Castle& castle = m.AddCastle(race, 2, NoOwner);
        // 0xAA stands for whatever follows the list in a larger record. Load must leave it unread,
        // which the position of 1 confirms.
        MemoryStream in = StreamOf({0, 0xAA});
        ASSERT_TRUE(castle.Buildings().Load(in));
        EXPECT_EQ(in.Position(), 1u);
        EXPECT_EQ(castle.Buildings().BuiltCount(), 2);
        EXPECT_TRUE(castle.HasBuilding(42));
        // Dwelling ids come in blocks of six per race, so race 3 starts at 18.
        EXPECT_TRUE(castle.HasBuilding(6 * race));
        // The building stands but carries no data of its kind, so it must still count as not
        // initialised.
        EXPECT_FALSE(castle.Buildings().FindById(42)->IsInitialised());
    }
}

TEST(BuildingList, VersionOneBuildsTheListedBuildingsWithoutKindData)
{
    CastleWorld m;
    Castle& castle = m.AddCastle(0, 1, NoOwner);
    // Version 1, a count of 2, then index 8 and index 1, each followed by the state byte 1. That
    // makes 3 + 2 * 3 = 9 bytes, and 0xEE lies beyond the record. The entries are not in rising
    // order, which Load has to accept.
    MemoryStream in = StreamOf({1, 2, 0, 8, 0, 1, 1, 0, 1, 0xEE});
    ASSERT_TRUE(castle.Buildings().Load(in));
    EXPECT_EQ(in.Position(), 9u);
    EXPECT_EQ(BuildingStates(castle)[8], BuildingBuilt);
    EXPECT_EQ(BuildingStates(castle)[1], BuildingBuilt);
    EXPECT_EQ(castle.Buildings().BuiltCount(), 2);
    auto* archers = QueryAs<DwellingBuilding>(castle.Buildings().At(1));
    ASSERT_NE(archers, nullptr);
    EXPECT_EQ(archers->Stock(), 10);  // as created; no OnBuilt, no data
    EXPECT_FALSE(archers->IsInitialised());
}

TEST(BuildingList, VersionTwoRestoresEveryKindsData)
{
    CastleWorld m;
    Player& red = m.AddPlayer(0);
    Castle& castle = m.AddCastle(3, 3, 0);  // Dungeon: dwellings, guilds, tavern, vortex
    Castle& fortress = m.AddCastle(4, 3, 0, {12, 12});  // pond
    Castle& stronghold = m.AddCastle(1, 3, 0, {18, 18});  // Hall of Valhalla
    (void)red;
    CastleWorld::SetBuilt(castle, {18, 36, 37, 42, 69});
    CastleWorld::SetBuilt(fortress, {71});
    CastleWorld::SetBuilt(stronghold, {64});
    // 123456 does not fit in 16 bits, so a stock cut to a shorter field on its way through the
    // record would show.
    QueryAs<DwellingBuilding>(castle.Buildings().FindById(18))->SetStock(123456);
    QueryAs<MageGuildBuilding>(castle.Buildings().FindById(36))->RollSpells();
    const std::vector<uint16_t> offered = QueryAs<MageGuildBuilding>(castle.Buildings().FindById(36))->OfferedSpells();
    // Keeps the later comparison of offered spells from passing on two empty lists.
    ASSERT_EQ(offered.size(), 5u);
    Hero& hero = m.PlaceHero(red, {4, 4});  // in the castle: guilds and the vortex take its visit
    // The hero stands in the first castle, so the stronghold gets its visit by a direct call. This
    // gives its building something to record.
    stronghold.Buildings().HeroEnters(hero);
    auto* tavern = castle.GetTavern(true);
    ASSERT_NE(tavern, nullptr);
    tavern->OnInit();
    WeekInfo week;
    // The new week gives the pond a resource in place of its initial -1; the check on the pond
    // below makes sure of that before anything is saved.
    fortress.NewWeek(week, 0);
    auto* pond = QueryAs<PondBuilding>(fortress.Buildings().FindById(71));
    ASSERT_GE(pond->Resource(), Mercury);

    for (Castle* original : {&castle, &fortress, &stronghold}) {
        MemoryStream out;
        ASSERT_TRUE(original->Buildings().Save(out));
        // The copy uses the same template, which gives it the same list in the same order, as the
        // positions in the record require.
        Castle copy(original->Template(), {1, 1}, u"Copy", false);
        MemoryStream in = ReadBack(out);
        ASSERT_TRUE(copy.Buildings().Load(in));
        // Load must use up exactly what Save wrote; a byte too many or too few would shift
        // whatever follows in a larger record.
        EXPECT_EQ(in.Position(), out.Size());
        EXPECT_EQ(BuildingStates(copy).size(), BuildingStates(*original).size());
        for (int i = 0; i < copy.Buildings().Count(); ++i) {
            const Building* a = original->Buildings().At(i);
            const Building* b = copy.Buildings().At(i);
            EXPECT_EQ(a->IsBuilt(), b->IsBuilt());
            if (b->IsBuilt()) {
                // Unlike versions 0 and 1, this version carries the data of each kind, so a loaded
                // building counts as initialised.
                EXPECT_TRUE(b->IsInitialised());
            }
        }
        // Saving the copy again and comparing bytes also covers recorded values that the test does
        // not read by name.
        MemoryStream again;
        ASSERT_TRUE(copy.Buildings().Save(again));
        ASSERT_EQ(again.Size(), out.Size());
        EXPECT_TRUE(std::equal(out.Data(), out.Data() + out.Size(), again.Data()));
    }
    // Equal bytes cannot reveal a value that Save leaves out, so the main values are now compared
    // through the buildings' own getters.
    Castle copy(castle.Template(), {1, 1}, u"Copy", false);
    MemoryStream out;
    castle.Buildings().Save(out);
    MemoryStream in = ReadBack(out);
    ASSERT_TRUE(copy.Buildings().Load(in));
    EXPECT_EQ(QueryAs<DwellingBuilding>(copy.Buildings().FindById(18))->Stock(), 123456);
    auto* guild = QueryAs<MageGuildBuilding>(copy.Buildings().FindById(36));
    EXPECT_EQ(guild->OfferedSpells(), offered);
    EXPECT_TRUE(guild->HasVisited(hero));
    EXPECT_EQ(copy.GetTavern(true)->Rumour(), tavern->Rumour());
    EXPECT_EQ(QueryAs<ManaVortexBuilding>(copy.Buildings().FindById(69))->UsedThisWeek(),
              QueryAs<ManaVortexBuilding>(castle.Buildings().FindById(69))->UsedThisWeek());
}

// No week passes between building the pond and saving it, so its resource is still -1. Load has to
// accept that value although it names no resource.
TEST(BuildingList, APondThatNeverProducedKeepsItsMinusOne)
{
    CastleWorld m;
    Castle& fortress = m.AddCastle(4, 2, NoOwner);
    CastleWorld::SetBuilt(fortress, {71});
    MemoryStream out;
    fortress.Buildings().Save(out);
    Castle copy(fortress.Template(), {1, 1}, u"Copy", false);
    MemoryStream in = ReadBack(out);
    ASSERT_TRUE(copy.Buildings().Load(in));
    EXPECT_EQ(QueryAs<PondBuilding>(copy.Buildings().FindById(71))->Resource(), -1);
}

// Damaged records: each is refused whole, the list stays as it was and nothing is read out of bounds.
TEST(BuildingList, DamagedRecordsAreRefusedAndLeaveTheListAsItWas)
{
    // Castle: race 0 size 1; index 8 the Tavern, index 5 Mage Guild 1, index 0 the Peasants' Hut.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // A record is a version byte and a u16 count, then a u16 index and a state byte per entry,
    // followed in version 2 by data of the building's kind. This castle's list has 12 entries, so
    // index 12 and count 13 are the first values too large. The stock bytes 0, 0, 0, 0x80 make
    // 2147483648, one more than a signed 32-bit number holds.
    const std::vector<Case> cases = {
        {"empty", {}},
        {"unknown version", {3, 0, 0}},
        {"version 255", {255}},
        {"count cut", {1, 1}},
        {"entry cut", {1, 1, 0, 8}},
        {"index past the list", {1, 1, 0, 12, 0, 1}},
        {"index far past the list", {2, 1, 0, 0xFF, 0xFF, 1}},
        {"index twice", {1, 2, 0, 0, 0, 1, 0, 0, 1}},
        {"count above the list", {1, 13, 0}},
        {"state byte 0", {1, 1, 0, 0, 0, 0}},
        {"state byte 2", {1, 1, 0, 0, 0, 2}},
        {"dwelling data cut", {2, 1, 0, 0, 0, 1, 5, 0}},
        {"dwelling stock beyond 32-bit signed", {2, 1, 0, 0, 0, 1, 0, 0, 0, 0x80}},
        {"rumour out of range", {2, 1, 0, 8, 0, 1, 39, 0, 0}},
        {"tavern data cut", {2, 1, 0, 8, 0, 1, 3, 0}},
        {"guild spell out of range", {2, 1, 0, 5, 0, 1, 1, 0, 46, 0, 0, 0}},
        {"guild spell count beyond the data", {2, 1, 0, 5, 0, 1, 0xFF, 0xFF, 1, 0}},
        {"guild visitors cut", {2, 1, 0, 5, 0, 1, 1, 0, 3, 0, 2, 0, 7, 0}},
        {"second entry bad after a good one", {2, 2, 0, 0, 0, 1, 4, 0, 0, 0, 30, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CastleWorld m;
        Castle& castle = m.AddCastle(0, 1, NoOwner);
        CastleWorld::SetBuilt(castle, {42, 0});
        // 77 differs from the stocks in the records. If the last case applied its good first entry
        // before meeting index 30, the stock would become 4.
        QueryAs<DwellingBuilding>(castle.Buildings().FindById(0))->SetStock(77);
        // The pointer is compared afterwards as well: a refused load must keep the same building
        // objects and not replace them with equal ones.
        const Building* tavernBefore = castle.Buildings().FindById(42);
        const std::vector<int32_t> before = BuildingStates(castle);
        MemoryStream in = StreamOf(c.bytes);
        EXPECT_FALSE(castle.Buildings().Load(in));
        EXPECT_TRUE(in.Failed());
        EXPECT_EQ(BuildingStates(castle), before);
        EXPECT_EQ(castle.Buildings().FindById(42), tavernBefore);
        EXPECT_EQ(QueryAs<DwellingBuilding>(castle.Buildings().FindById(0))->Stock(), 77);
    }
}

// The pond's resource byte may run from -1 to 6. The values -2 and 7 sit just outside, -128 is the
// lowest an int8_t holds, and 6 at the end shows that the upper limit itself is accepted.
TEST(BuildingList, PondAndGuildDataOutsideTheirRangesAreRefused)
{
    // Fortress size 2: find the pond's and the guild's indexes.
    for (int8_t resource : {int8_t{-2}, int8_t{7}, int8_t{-128}}) {
        CastleWorld m;
        Castle& fortress = m.AddCastle(4, 2, NoOwner);
        const int pond = fortress.Buildings().IndexOf(fortress.Buildings().FindById(71));
        // A negative position cast to a byte would become a large index, and the record would then
        // be refused for its index instead of its resource.
        ASSERT_GE(pond, 0);
        MemoryStream in = StreamOf({2, 1, 0, static_cast<uint8_t>(pond), 0, 1, static_cast<uint8_t>(resource), 3});
        EXPECT_FALSE(fortress.Buildings().Load(in)) << int{resource};
        EXPECT_EQ(fortress.Buildings().BuiltCount(), 0);
    }
    CastleWorld m;
    Castle& fortress = m.AddCastle(4, 2, NoOwner);
    const int pond = fortress.Buildings().IndexOf(fortress.Buildings().FindById(71));
    MemoryStream in = StreamOf({2, 1, 0, static_cast<uint8_t>(pond), 0, 1, 6, 5});
    ASSERT_TRUE(fortress.Buildings().Load(in));
    EXPECT_EQ(QueryAs<PondBuilding>(fortress.Buildings().FindById(71))->Resource(), Sulfur);
}

// QueryAs answers for the exact kind and not for base classes: asking a dwelling for Building
// gives null, although a dwelling is held through a Building pointer. Code that wants the common
// interface must use the pointer it already has.
TEST(BuildingList, EachKindAnswersOnlyItsOwnTag)
{
    CastleWorld m;
    Castle& castle = m.AddCastle(3, 3, NoOwner);
    for (int i = 0; i < castle.Buildings().Count(); ++i) {
        Building* b = castle.Buildings().At(i);
        const int32_t kind = b->Kind();
        EXPECT_EQ(QueryAs<Building>(b) != nullptr, kind == PlainBuildingKind) << b->Id();
        EXPECT_EQ(QueryAs<DwellingBuilding>(b) != nullptr, kind == DwellingKind) << b->Id();
        EXPECT_EQ(QueryAs<MageGuildBuilding>(b) != nullptr, kind == MageGuildKind) << b->Id();
        EXPECT_EQ(QueryAs<TavernBuilding>(b) != nullptr, kind == TavernKind) << b->Id();
        EXPECT_EQ(QueryAs<IncomeBuilding>(b) != nullptr, kind == IncomeKind) << b->Id();
        EXPECT_EQ(QueryAs<ManaRegenBuilding>(b) != nullptr, kind == ManaRegenKind) << b->Id();
        EXPECT_EQ(QueryAs<ManaVortexBuilding>(b) != nullptr, kind == ManaVortexKind) << b->Id();
        EXPECT_EQ(QueryAs<DwellingBonusBuilding>(b) != nullptr, kind == DwellingBonusKind) << b->Id();
    }
}

}  // namespace
