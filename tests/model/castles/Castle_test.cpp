/*
 * Tests the castle as a whole: its name, sight, daily build, garrison, defence value, starting
 * hero and saved record, and what it adds to its owner's kingdom bonus. Building and changes of
 * owner move bonuses between players at once, while resources arrive when the player's own day
 * turns. Where chance is involved, a test starts a second generator from the world's seed and
 * repeats the draws in the same order, so an extra or reordered draw in the castle code breaks it.
 * The record tests read castles through ReadCastleRecord, from saved bytes, map-style bytes and
 * damaged ones.
 */
#include "tests/support/CastleTestSupport.h"

#include "game/model/files/GameStreamRecords.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Relies on the income statistics standing in resource order from StatGoldIncome on, so that a
// resource's number serves as the offset.
int Income(int resource)
{
    return static_cast<int>(StatGoldIncome) + resource;
}

int32_t Bonus(const Player& player, int stat)
{
    return player.KingdomBonus()[static_cast<size_t>(stat)];
}

TEST(Castle, AnUnnamedCastleDrawsADefaultNameOfItsRace)
{
    CastleWorld m;
    // Starts from a full pool of names, since the counts below are absolute: 16 per race, so 15
    // and then 14 after the two draws.
    m.database.castleNamePool.Reset();
    // A second generator with the world's seed and a second pool predict the names. This works
    // only while AddCastle draws nothing else before or between them.
    GameRandom expected(m.world.Seed());
    CastleNamePool reference;
    const uint16_t firstId = reference.Draw(expected, 2);
    const uint16_t secondId = reference.Draw(expected, 2);
    EXPECT_NE(firstId, secondId);

    // An empty name is what asks for a default one.
    Castle& first = m.AddCastle(2, 1, NoOwner, {3, 3}, String());
    EXPECT_EQ(m.database.castleNamePool.Remaining(2), 15);
    Castle& second = m.AddCastle(2, 1, NoOwner, {8, 8}, String());
    EXPECT_EQ(m.database.castleNamePool.Remaining(2), 14);
    EXPECT_EQ(first.Name(), UiTextString(firstId));
    EXPECT_EQ(second.Name(), UiTextString(secondId));
    // Equal seeds mean that the two castles took just these two name draws from the world's
    // generator.
    EXPECT_EQ(m.world.Seed(), expected.Seed());

    // A castle that comes with a name must not use up one from the pool.
    Castle& named = m.AddCastle(2, 1, NoOwner, {12, 12}, u"Highgarth");
    EXPECT_EQ(named.Name(), u"Highgarth");
    EXPECT_EQ(m.database.castleNamePool.Remaining(2), 14);
    EXPECT_EQ(m.database.castleNamePool.Remaining(3), 16);
}

TEST(Castle, SightGrowsWithSizeAndTheLookoutTower)
{
    // The map has to be wide enough for the cell checked at the end, x = 12 + 17 = 29, to lie on
    // it.
    CastleWorld m(40, 40);
    Player& red = m.AddPlayer(0);
    red.Resources() = RichStock();
    EXPECT_EQ(m.AddCastle(0, 1, NoOwner, {2, 2}).SightRadius(), 8);
    EXPECT_EQ(m.AddCastle(0, 2, NoOwner, {6, 6}).SightRadius(), 11);
    Castle& large = m.AddCastle(0, 3, 0, {12, 12});
    // The radius grows by 3 per size: 8, 11, 14.
    EXPECT_EQ(large.SightRadius(), 14);
    CastleWorld::SetBuilt(large, {42});
    ASSERT_TRUE(large.Build(*large.Buildings().FindById(62)));
    // The tower adds 4 to the large castle's 14.
    EXPECT_EQ(large.SightRadius(), 18);
    EXPECT_EQ(Bonus(red, StatTravelBonus), 5);
    // The cell lies 17 to the east, outside the old radius of 14 and inside the new 18. It is
    // explored only if building the tower uncovers the map again.
    EXPECT_FALSE(red.Fog().IsCellUnexplored(12 + 17, 12));
}

TEST(Castle, BuildingPaysOnceAndClosesTheDay)
{
    CastleWorld m;
    Player& red = m.AddPlayer(0);
    // The tavern takes 1000 gold and 5 of the third resource, which leaves 4000 and 15 below. The
    // amounts are small enough to make a second payment easy to see.
    red.Resources() = ResourceSet{{5000, 20, 20, 0, 0, 0, 0}};
    Castle& castle = m.AddCastle(0, 2, 0);
    EXPECT_TRUE(castle.CanBuildToday());
    // BuildAt takes a position in the list, not a building id.
    const int tavern = castle.Buildings().IndexOf(castle.Buildings().FindById(42));
    ASSERT_TRUE(castle.BuildAt(tavern));
    EXPECT_EQ(red.Resources(), (ResourceSet{{4000, 20, 15, 0, 0, 0, 0}}));
    EXPECT_FALSE(castle.CanBuildToday());
    // The stock could still pay for more, so these states come from the closed day and not from
    // the price.
    for (int i = 0; i < castle.Buildings().Count(); ++i)
        if (i != tavern) {
            EXPECT_EQ(castle.Buildings().At(i)->State(), BuildingUnavailable) << i;
        }
    EXPECT_FALSE(castle.BuildAt(tavern));  // already built: nothing paid again
    // -1 and Count() are the nearest positions on either side of the list; both must be refused
    // without touching the resources.
    EXPECT_FALSE(castle.BuildAt(-1));
    EXPECT_FALSE(castle.BuildAt(castle.Buildings().Count()));
    EXPECT_EQ(red.Resources()[Gold], 4000);

    Castle& other = m.AddCastle(0, 2, 0, {12, 12});
    EXPECT_FALSE(castle.Build(*other.Buildings().FindById(52)));

    castle.NewDay();
    EXPECT_TRUE(castle.CanBuildToday());
    EXPECT_EQ(castle.Buildings().FindById(0)->State(), BuildingBuildable);  // the tavern stands now
    // The tavern alone is not enough for this one, so it stays unavailable while others open up.
    EXPECT_EQ(castle.Buildings().FindById(5)->State(), BuildingUnavailable);
    EXPECT_EQ(castle.Buildings().FindById(44)->State(), BuildingBuildable);
    EXPECT_EQ(castle.Buildings().FindById(63)->State(), BuildingBuildable);
    EXPECT_EQ(castle.Buildings().FindById(36)->State(), BuildingBuildable);
    red.Resources()[Gold] = 0;
    // States are stored, not worked out on reading. After the gold has been changed directly, they
    // have to be refreshed before they can show it.
    castle.RefreshBuildStates();
    EXPECT_EQ(castle.Buildings().FindById(0)->State(), BuildingUnaffordable);
}

TEST(Castle, EveryCastleAndItsIncomeBuildingsPayTheOwnerDaily)
{
    CastleWorld m;
    Player& red = m.AddPlayer(0);
    red.Resources() = RichStock();
    Castle& castle = m.AddCastle(3, 3, 0);
    // A castle pays 500 gold by itself, before anything is built in it.
    EXPECT_EQ(Bonus(red, StatGoldIncome), 500);
    CastleWorld::SetBuilt(castle, {42, 43, 36, 37});
    // NewDay stands between the builds because each one closes the castle's day.
    castle.NewDay();
    ASSERT_TRUE(castle.Build(*castle.Buildings().FindById(45)));  // City Hall
    castle.NewDay();
    ASSERT_TRUE(castle.Build(*castle.Buildings().FindById(51)));  // Sulfur Mine
    castle.NewDay();
    ASSERT_TRUE(castle.Build(*castle.Buildings().FindById(41)));  // Magic Node
    // The castle's own 500 and 1500 more from what was built.
    EXPECT_EQ(Bonus(red, StatGoldIncome), 2000);
    EXPECT_EQ(Bonus(red, Income(Sulfur)), 1);
    EXPECT_EQ(Bonus(red, StatSpellPointRegeneration), 1);
    // Taken after the last build, so that prices do not mix with the income measured next.
    const ResourceSet before = red.Resources();
    // The kingdom bonus is only a rate. The player's NewDay, not the castle's, turns it into
    // resources.
    red.NewDay();
    EXPECT_EQ(red.Resources()[Gold], before[Gold] + 2000);
    EXPECT_EQ(red.Resources()[Sulfur], before[Sulfur] + 1);
}

// A capture moves the castle from one player's list to the other's, with its income and bonuses; the
// castle's own sight stays with it.
TEST(Castle, AChangeOfOwnerMovesTheCastleAndItsBonusesBetweenPlayers)
{
    CastleWorld m;
    Player& red = m.AddPlayer(0);
    Player& blue = m.AddPlayer(2);
    red.Resources() = RichStock();
    Castle& castle = m.AddCastle(0, 2, 0);
    CastleWorld::SetBuilt(castle, {42});
    ASSERT_TRUE(castle.Build(*castle.Buildings().FindById(62)));  // Lookout Tower
    castle.NewDay();
    ASSERT_TRUE(castle.Build(*castle.Buildings().FindById(44)));  // Town Hall
    castle.NewDay();
    ASSERT_TRUE(castle.Build(*castle.Buildings().FindById(43)));
    castle.NewDay();
    ASSERT_TRUE(castle.Build(*castle.Buildings().FindById(47)));  // Sawmill
    ASSERT_TRUE(red.HasCastle(&castle));
    EXPECT_EQ(Bonus(red, StatGoldIncome), 1000);
    EXPECT_EQ(Bonus(red, Income(Wood)), 1);
    EXPECT_EQ(Bonus(red, StatTravelBonus), 5);
    const int32_t sight = castle.SightRadius();

    // RemoveCastle hands over the owning pointer, so the castle lives on in taken and the
    // reference stays valid until the other player receives the same object.
    std::unique_ptr<Castle> taken = red.RemoveCastle(&castle);
    ASSERT_EQ(taken.get(), &castle);
    // The owner is changed while the castle is in neither player's list. SetOwner is the step that
    // moves the bonuses, and AddCastle must not count them a second time.
    castle.SetOwner(2);
    blue.AddCastle(std::move(taken), true);
    EXPECT_FALSE(red.HasCastle(&castle));
    EXPECT_TRUE(blue.HasCastle(&castle));
    EXPECT_EQ(castle.Owner(), 2);
    // Red held just this castle, so the sums must fall back to exactly 0. A remainder would mean
    // that something was added on building and not taken off again.
    for (int stat : {Income(Gold), Income(Wood), int{StatTravelBonus}})
        EXPECT_EQ(Bonus(red, stat), 0) << stat;
    // 500 for the castle and 500 for the Town Hall.
    EXPECT_EQ(Bonus(blue, StatGoldIncome), 1000);
    EXPECT_EQ(Bonus(blue, Income(Wood)), 1);
    EXPECT_EQ(Bonus(blue, StatTravelBonus), 5);
    EXPECT_EQ(castle.SightRadius(), sight);
    castle.SetOwner(2);  // the same owner again changes nothing
    EXPECT_EQ(Bonus(blue, StatGoldIncome), 1000);

    // A player removed from the game leaves the castle to the World without an owner.
    m.world.RemovePlayer(&blue);
    EXPECT_EQ(castle.Owner(), NoOwner);
    ASSERT_EQ(m.world.UnownedCastles().size(), 1u);
    // The World must hold the very same object, not a copy, or other references to the castle
    // would be left dangling.
    EXPECT_EQ(m.world.UnownedCastles()[0].get(), &castle);
}

TEST(Castle, ACapturedCastleOffersWhatItsNewOwnerCanPay)
{
    CastleWorld m;
    Player& red = m.AddPlayer(0);
    Player& blue = m.AddPlayer(2);
    red.Resources() = RichStock();
    Castle& castle = m.AddCastle(0, 2, 0);
    CastleWorld::SetBuilt(castle, {42});
    castle.RefreshBuildStates();
    ASSERT_EQ(castle.Buildings().FindById(0)->State(), BuildingBuildable);
    // SetOwner recomputes the states against the new owner's stock, which here cannot pay for the
    // building.
    castle.SetOwner(2);
    EXPECT_EQ(castle.Buildings().FindById(0)->State(), BuildingUnaffordable);
    // 200 gold is enough for this dwelling. Setting owner 2 again would change nothing, so the
    // castle goes to 0 and back to have its states worked out with the new gold.
    blue.Resources()[Gold] = 200;
    castle.SetOwner(0);
    castle.SetOwner(2);
    EXPECT_EQ(castle.Buildings().FindById(0)->State(), BuildingBuildable);
    castle.SetOwner(NoOwner);
    // With no owner nothing is on offer, but what has been built stays built.
    for (int32_t state : BuildingStates(castle))
        EXPECT_TRUE(state == BuildingBuilt || state == BuildingUnavailable);
    EXPECT_TRUE(castle.HasBuilding(42));
}

// Only SetOwner is called here and the castle is never moved between the players' lists, which
// shows that the bonuses follow the owner and not the list.
TEST(Castle, TheNecromancyAmplifierMovesWithTheCastle)
{
    CastleWorld m;
    Player& red = m.AddPlayer(0);
    Player& blue = m.AddPlayer(1);
    red.Resources() = RichStock();
    Castle& castle = m.AddCastle(5, 2, 0);
    ASSERT_TRUE(castle.Build(*castle.Buildings().FindById(72)));
    EXPECT_EQ(Bonus(red, StatNecromancyPercent), 10);
    castle.SetOwner(1);
    EXPECT_EQ(Bonus(red, StatNecromancyPercent), 0);
    EXPECT_EQ(Bonus(blue, StatNecromancyPercent), 10);
    castle.SetOwner(NoOwner);
    EXPECT_EQ(Bonus(blue, StatNecromancyPercent), 0);
    // The castle's own 500 gold must go as well, not just the amplifier's bonus.
    EXPECT_EQ(Bonus(blue, StatGoldIncome), 0);
}

TEST(Castle, AnUnownedCastleRefillsItsGarrisonFromLevelsOneToThree)
{
    for (uint32_t seed : {1u, 7u, 12345u, 99999u}) {
        CastleWorld m(24, 24, seed);
        Castle& castle = m.AddCastle(1, 2, NoOwner);
        // Made after AddCastle, so that any draw taken while adding the castle is already behind
        // it.
        GameRandom expected(m.world.Seed());
        Army army;
        // Repeats the castle's draws. Each of the first three levels has one chance in three, and
        // a hit adds a week's growth of creature 6, 7 or 8, the first three of race 1. Three
        // values are drawn whether or not they hit, in level order.
        auto roll = [&] {
            for (int level = 0; level < 3; ++level)
                if (expected.Random(3) == 0)
                    army.AddCreatures(6 + level, CreatureOf(6 + level).weeklyGrowth);
        };
        roll();
        castle.InitAfterLoad();
        EXPECT_EQ(castle.Garrison(), army) << seed;
        for (const CreatureStack& stack : castle.Garrison().slots)
            if (!stack.IsEmpty()) {
                EXPECT_TRUE(stack.type >= 6 && stack.type <= 8);
            }
        // The army is not emptied between weeks: new creatures join those already there, so the
        // expected army has to grow along with the garrison.
        for (int week = 0; week < 3; ++week) {
            // The tavern is not built: the week draws only the garrison's three values.
            roll();
            castle.NewWeek(WeekInfo{}, 0);
            EXPECT_EQ(castle.Garrison(), army) << seed << " week " << week;
        }
        // The same final seed shows that no other draws were made, even ones that left the
        // garrison unchanged.
        EXPECT_EQ(m.world.Seed(), expected.Seed());
    }
}

TEST(Castle, AnOwnedOrGarrisonedCastleDrawsNoGarrison)
{
    CastleWorld m;
    m.AddPlayer(0);
    Castle& owned = m.AddCastle(1, 2, 0);
    owned.InitAfterLoad();
    owned.NewWeek(WeekInfo{}, 0);
    EXPECT_EQ(owned.Garrison().StackCount(), 0);
    Castle& held = m.AddCastle(1, 2, NoOwner, {12, 12});
    // Any creatures already in place make the castle count as held, even in a middle slot and
    // without an owner.
    held.Garrison().SetSlot(3, 40, 2);
    const uint32_t seed = m.world.Seed();
    held.InitAfterLoad();
    // An unchanged seed is stricter than an unchanged garrison: the castle must not even roll, or
    // later random results in the game would shift.
    EXPECT_EQ(m.world.Seed(), seed);
    EXPECT_EQ(held.Garrison().StackCount(), 1);
}

// A slot with a creature type and a count of 0 asks for a random number of them. Slot 1 already
// has a count and must keep its 12.
TEST(Castle, InitAfterLoadGivesRandomCountsToEmptyStacks)
{
    CastleWorld m;
    m.AddPlayer(0);
    Castle& castle = m.AddCastle(0, 1, 0);
    castle.Garrison().SetSlot(0, 5, 0);
    castle.Garrison().SetSlot(1, 7, 12);
    castle.InitAfterLoad();
    EXPECT_GT(castle.Garrison()[0].count, 0);
    EXPECT_EQ(castle.Garrison()[1].count, 12);
}

// The argument matters only when the garrison is empty: false then gives 0 however strong the
// walls are, while true still counts the defences. With creatures present, even false adds them.
TEST(Castle, DefenceCountsTheGarrisonAndFourDefences)
{
    CastleWorld m;
    m.AddPlayer(0);
    Castle& castle = m.AddCastle(0, 2, 0);
    EXPECT_EQ(castle.DefenceValue(false), 0);
    EXPECT_EQ(castle.DefenceValue(true), 0);
    CastleWorld::SetBuilt(castle, {52, 53, 54, 55, 63});
    EXPECT_EQ(castle.DefenceValue(false), 0);
    // Five buildings stand, but the value stops at 4000, which is four times 1000.
    EXPECT_EQ(castle.DefenceValue(true), 4000);
    castle.Garrison().SetSlot(0, 5, 2);
    // Two creatures at their own value, plus the same 4000 as before.
    EXPECT_EQ(castle.DefenceValue(false), static_cast<int32_t>(2 * CreatureOf(5).value) + 4000);
    Castle& tower = m.AddCastle(2, 2, 0, {12, 12});  // no side turrets
    CastleWorld::SetBuilt(tower, {52, 53});
    EXPECT_EQ(tower.DefenceValue(true), 2000);
}

TEST(Castle, SelectingShowsTheCastle)
{
    CastleWorld m;
    Player& red = m.AddPlayer(0);
    Castle& castle = m.AddCastle(0, 1, 0);
    red.SelectCastle(&castle);
    ASSERT_EQ(m.castleGame.shown.size(), 1u);
    EXPECT_EQ(m.castleGame.shown[0], &castle);
}

TEST(Castle, APlaceHeroCastleGetsAHeroOfItsRaceOnItsCell)
{
    for (int32_t size : {1, 3}) {
        CastleWorld m;
        // The starting hero is taken from this pool, so it has to be filled before InitAfterLoad
        // runs.
        m.database.BuildHeroPool();
        Player& red = m.AddPlayer(0);
        Castle& castle = m.AddCastle(3, size, 0, {4, 4}, u"Keep", true);
        // Creating the castle only notes the request for a hero; this call places the hero.
        castle.InitAfterLoad();
        ASSERT_EQ(red.HeroCount(), 1);
        Hero* hero = red.HeroAt(0);
        EXPECT_EQ(hero->GetType(), Warlock);
        EXPECT_EQ(hero->Position(), (MapPoint{4, 4}));
        EXPECT_EQ(hero->Facing(), size == 3 ? 7 : 1);  // the large template's gate faces the other way
        EXPECT_EQ(castle.VisitingHero(), hero);
        // The hero leaves the pool when placed, so no other castle or player can be given the same
        // one.
        EXPECT_EQ(m.database.heroPool.Count(), HeroClassCount - 1);
    }
}

// A hero needs a player to belong to. Without an owner the request must have no effect, and no
// hero may be lost from the pool.
TEST(Castle, APlaceHeroCastleWithoutOwnerLeavesThePoolAlone)
{
    CastleWorld m;
    m.database.BuildHeroPool();
    m.AddPlayer(0);
    Castle& castle = m.AddCastle(3, 2, NoOwner, {4, 4}, u"Keep", true);
    castle.InitAfterLoad();
    EXPECT_EQ(m.database.heroPool.Count(), HeroClassCount);
    EXPECT_EQ(castle.VisitingHero(), nullptr);
}

TEST(Castle, APlaceHeroCastleTakesAnyClassWhenItsOwnIsGone)
{
    CastleWorld m;
    m.database.BuildHeroPool();
    // Holding the Warlock here keeps it out of the pool, so the castle cannot find its own class
    // and has to fall back on another.
    std::unique_ptr<Hero> warlock = m.database.heroPool.Take(Warlock);
    ASSERT_NE(warlock, nullptr);
    Player& red = m.AddPlayer(0);
    Castle& castle = m.AddCastle(3, 2, 0, {4, 4}, u"Keep", true);
    castle.InitAfterLoad();
    ASSERT_EQ(red.HeroCount(), 1);
    EXPECT_NE(red.HeroAt(0)->GetType(), Warlock);
}

// ---- The record.

TEST(Castle, TheRecordRoundTripsWithItsBuildings)
{
    CastleWorld m;
    Player& red = m.AddPlayer(0);
    red.Resources() = RichStock();
    Castle& castle = m.AddCastle(0, 2, 0, {7, 9}, u"Highgarth");
    CastleWorld::SetBuilt(castle, {42});
    ASSERT_TRUE(castle.Build(*castle.Buildings().FindById(0)));
    // Opens the day for the second build. That build closes it again, so the record is saved with
    // the day used up.
    castle.NewDay();
    ASSERT_TRUE(castle.Build(*castle.Buildings().FindById(62)));
    // The stacks sit in slots 2 and 6 with gaps around them, so a record that packed the stacks
    // together would be noticed.
    castle.Garrison().SetSlot(2, 3, 14);
    castle.Garrison().SetSlot(6, 40, 1);
    QueryAs<DwellingBuilding>(castle.Buildings().FindById(0))->SetStock(31);
    const int32_t incomeBefore = Bonus(red, StatGoldIncome);

    MemoryStream out;
    ASSERT_TRUE(castle.Save(out));
    MemoryStream in = ReadBack(out);
    std::unique_ptr<Castle> copy = ReadCastleRecord(in, m.templates);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(in.Position(), out.Size());
    EXPECT_EQ(copy->Name(), u"Highgarth");
    EXPECT_EQ(copy->Owner(), 0);
    EXPECT_EQ(copy->Position(), (MapPoint{7, 9}));
    // Compares addresses: the record holds an index into the templates, and reading must find the
    // shared template instead of making a new one.
    EXPECT_EQ(&copy->Template(), &castle.Template());
    EXPECT_EQ(copy->Garrison(), castle.Garrison());
    EXPECT_FALSE(copy->CanBuildToday());
    EXPECT_FALSE(copy->PlaceHero());
    EXPECT_EQ(BuildingStates(*copy), BuildingStates(castle));
    EXPECT_EQ(QueryAs<DwellingBuilding>(copy->Buildings().FindById(0))->Stock(), 31);
    // The owner was set on reading: the castle's 500 and the tower's travel bonus reach the owner again.
    EXPECT_EQ(Bonus(red, StatGoldIncome), incomeBefore + 500);
    // 5 from the original and 5 from the copy. Both castles belong to red at this point, so
    // reading a record into a running game counts its bonuses on top of those already there.
    EXPECT_EQ(Bonus(red, StatTravelBonus), 10);
    // The tower's own sight is not in the record; setting up after loading puts it back.
    EXPECT_EQ(copy->SightRadius(), 11);
    // Restores the tower's 4 on top of the 11 for size 2, which gives 15.
    copy->InitAfterLoad();
    EXPECT_EQ(copy->SightRadius(), castle.SightRadius());
    // A second call must not add the tower's 4 again; the radius stays at 15 and does not reach
    // 19.
    copy->InitAfterLoad();
    EXPECT_EQ(copy->SightRadius(), 15);

    // The copy has been through its setup twice by now, so equal bytes also show that the setup
    // changed nothing that is recorded.
    MemoryStream again;
    ASSERT_TRUE(copy->Save(again));
    ASSERT_EQ(again.Size(), out.Size());
    EXPECT_TRUE(std::equal(out.Data(), out.Data() + out.Size(), again.Data()));
}

TEST(Castle, ASavedRecordHasMapFlagsZero)
{
    CastleWorld m;
    // The castle is created with the request for a hero, yet the saved flags must be 0. Otherwise
    // a castle read back from a saved game would ask for a hero again.
    Castle& castle = m.AddCastle(4, 1, NoOwner, {2, 3}, u"Ab", true);
    MemoryStream out;
    ASSERT_TRUE(castle.Save(out));
    MemoryStream in = ReadBack(out);
    CastleRecordHeader header;
    ASSERT_TRUE(ReadCastleRecordHeader(in, header));
    EXPECT_EQ(header.templateIndex, castle.Template().templateIndex);
    EXPECT_EQ(header.name, u"Ab");
    EXPECT_EQ(header.owner, NoOwner);
    EXPECT_EQ(header.position, (MapPoint{2, 3}));
    EXPECT_EQ(header.mapFlags, 0);
}

// A map's castle record, written field by field as a map holds it.
MemoryStream MapCastleRecord(uint16_t templateIndex, int8_t owner, uint8_t flags, uint8_t version = 0)
{
    MemoryStream out;
    out.WriteU16(templateIndex);
    WriteString(out, String());
    out.WriteI8(owner);
    WritePoint(out, MapPoint{5, 5});
    out.WriteU8(flags);
    for (int i = 0; i < ArmySlotCount; ++i)
        WriteCreatureStack(out, CreatureStack{});
    out.WriteU8(1);
    // Version 0 ends here and builds the tavern and the first dwelling. Version 1 goes on with a
    // count, written below as 0, which gives a castle with nothing built.
    out.WriteU8(version);
    if (version == 1)
        out.WriteU16(0);
    return ReadBack(out);
}

TEST(Castle, ARandomRaceCastleTakesItsOwnersRaceOrADrawnOne)
{
    CastleWorld m;
    m.world.CreatePlayer(0, 1, 3, Player::KindHuman);  // faction 3: race 2
    // Template index 18 names no race, only size 2. With the flag set, the race comes from the
    // owner.
    MemoryStream owned = MapCastleRecord(18, 1, CastleRecordHeader::OwnerRaceFlag);
    std::unique_ptr<Castle> castle = ReadCastleRecord(owned, m.templates);
    ASSERT_NE(castle, nullptr);
    EXPECT_EQ(castle->Race(), 2);
    EXPECT_EQ(castle->Size(), 2);
    // The castle must end up with the real template of its race and size, not with number 18.
    EXPECT_EQ(&castle->Template(), &m.Template(2, 2));
    EXPECT_TRUE(castle->HasBuilding(42));
    // 12 is the first dwelling of race 2, so the race has to be settled before the building list
    // is read.
    EXPECT_TRUE(castle->HasBuilding(12));

    // The race must be the first value drawn. The name in this record is empty and needs a draw
    // too, so taking the name first would give a different race.
    GameRandom expected(m.world.Seed());
    const int32_t race = expected.Random(6);
    // The owner is the same as before but the flag is missing, so the race is drawn although
    // player 1 has one to give.
    MemoryStream drawn = MapCastleRecord(18, 1, 0);
    castle = ReadCastleRecord(drawn, m.templates);
    ASSERT_NE(castle, nullptr);
    EXPECT_EQ(castle->Race(), race);
    EXPECT_EQ(&castle->Template(), &m.Template(race, 2));
}

TEST(Castle, AMapRecordCanAskForAStartingHero)
{
    CastleWorld m;
    MemoryStream in = MapCastleRecord(4, NoOwner, CastleRecordHeader::PlaceHeroFlag, 1);
    std::unique_ptr<Castle> castle = ReadCastleRecord(in, m.templates);
    ASSERT_NE(castle, nullptr);
    EXPECT_TRUE(castle->PlaceHero());
    // An empty version 1 list really means no buildings, unlike version 0 with its two.
    EXPECT_EQ(castle->Buildings().BuiltCount(), 0);
    EXPECT_EQ(castle->Race(), 1);
}

TEST(Castle, DamagedRecordsGiveNoCastle)
{
    CastleWorld m;
    Castle& source = m.AddCastle(0, 1, NoOwner, {2, 2}, u"Keep");
    source.Garrison().SetSlot(0, 3, 5);
    CastleWorld::SetBuilt(source, {42, 0});
    MemoryStream good;
    ASSERT_TRUE(source.Save(good));
    // Each case changes a few bytes of this good record, so a refusal can be traced to that one
    // change.
    const std::vector<uint8_t> bytes(good.Data(), good.Data() + good.Size());
    // Offsets: template 0, name 2 (length) 6 (units), owner 14, point 15, flags 19, garrison 20 (slot 0:
    // type 20-21, count 22-25), can build 62, building list 63 (count 64, first index 66).
    struct Case {
        const char* what;
        size_t offset;
        std::vector<uint8_t> values;
    };
    // Bytes are stored low first. A 1 in the template's high byte makes index 256, 0xFE as the
    // owner is -2, and 0x80 in the top byte of the count 5 goes past the largest signed 32-bit
    // number. The building list has 12 entries, so a count of 13 is one too many.
    const std::vector<Case> cases = {
        {"template index past the list", 0, {19}},
        {"template high byte", 1, {1}},
        {"name longer than the record", 2, {0xF0}},
        {"owner colour 6", 14, {6}},
        {"owner colour -2", 14, {0xFE}},
        {"creature 45", 20, {45, 0}},
        {"creature -2", 20, {0xFE, 0xFF}},
        {"count beyond 32-bit signed", 25, {0x80}},
        {"building version 9", 63, {9}},
        {"building count above the list", 64, {13}},
        {"building index past the list", 66, {40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> damaged = bytes;
        std::copy(c.values.begin(), c.values.end(), damaged.begin() + static_cast<long>(c.offset));
        MemoryStream in = StreamOf(damaged);
        EXPECT_EQ(ReadCastleRecord(in, m.templates), nullptr);
        EXPECT_TRUE(in.Failed());
    }
    // Cuts the record at each length from 0 to one byte short, so the end of the data falls inside
    // each field in turn. None of these may give a castle.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        MemoryStream in = StreamOf(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(cut)));
        EXPECT_EQ(ReadCastleRecord(in, m.templates), nullptr) << cut;
    }
    // The undamaged bytes must still load, or the refusals above would prove nothing.
    MemoryStream whole = StreamOf(bytes);
    EXPECT_NE(ReadCastleRecord(whole, m.templates), nullptr);
}

// The garrison and the build flag come before the building list, so both have been read by the
// time the list fails. They must be held back until the whole body has proved good.
TEST(Castle, AFailedBodyLeavesTheCastleAsItWas)
{
    CastleWorld m;
    Castle& castle = m.AddCastle(0, 1, NoOwner);
    castle.Garrison().SetSlot(0, 2, 9);
    CastleWorld::SetBuilt(castle, {42});
    std::vector<uint8_t> body;
    // Valid stacks of creature 1 with a count of 5, different from the 9 of creature 2 in slot 0,
    // so an early overwrite would show.
    for (int i = 0; i < ArmySlotCount; ++i) {
        body.insert(body.end(), {1, 0, 5, 0, 0, 0});
    }
    body.insert(body.end(), {0, 1, 1, 0, 99, 0, 1});  // can build 0; version 1 with an index past the list
    MemoryStream in = StreamOf(body);
    EXPECT_FALSE(castle.LoadBody(in));
    EXPECT_EQ(castle.Garrison()[0], (CreatureStack{2, 9}));
    EXPECT_EQ(castle.Garrison()[1], CreatureStack{});
    // The body says 0 here, so a true value means that the flag was not applied either.
    EXPECT_TRUE(castle.CanBuildToday());
    EXPECT_TRUE(castle.HasBuilding(42));
}

}  // namespace
