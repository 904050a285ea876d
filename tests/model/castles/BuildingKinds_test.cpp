/*
 * Drives a castle's buildings through a small world and checks what they do to stocks, spells,
 * heroes, resources and fog. A test normally makes its own CastleWorld, adds a castle by race,
 * size and owner, marks buildings with SetBuilt or buys one with Build, then lets hero moves,
 * NewDay and NewWeek act on them. Unless a position is given, the castle is entered at cell {4,
 * 4}, so placing or moving a hero there is a visit. Random results are checked by repeating the
 * draws on a second generator that starts from the world's state, which makes the order of draws
 * part of what is tested.
 */
#include "tests/support/CastleTestSupport.h"

#include "game/model/spells/SpellTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

// Also serves for buildings that are not built yet: the archers' dwelling is fetched this way
// before Build is called on it. The id is printed when the castle has no such building or it is of
// another kind.
template <class T>
T& KindOf(Castle& castle, BuildingId id)
{
    T* building = QueryAs<T>(castle.Buildings().FindById(id));
    EXPECT_NE(building, nullptr) << id;
    return *building;
}

// Kind 0 is an ordinary week, 1 plague, 2 the week of a creature and 3 the month of a creature;
// creature -1 names none. The newMonth mark is separate from the kind, so Week(3, 1) still leaves
// it at 0.
WeekInfo Week(int32_t kind, CreatureId creature = -1, bool newMonth = false)
{
    WeekInfo week;
    week.kind = static_cast<WeekKind>(kind);
    week.creature = creature;
    week.newMonth = newMonth ? 1 : 0;
    return week;
}

// ---- Dwellings.

TEST(DwellingBuilding, ArchersGrowWithTheShootingRangeThroughEveryKindOfWeek)
{
    // Weekly growth is 20 here: 10 from the creature and 10 from building 56. Kinds 2 and 3 give
    // extra only when they name creature 1, so the rows for creatures 2 and 0 end at 10 + 20 = 30,
    // like an ordinary week.
    struct Case {
        WeekInfo week;
        int32_t stockBefore;
        int32_t stockAfter;
    };
    const std::vector<Case> cases = {
        {Week(0), 10, 30},  // ordinary: + 20
        {Week(1), 45, 22},  // plague halves, no growth
        {Week(2, 1), 10, 35},  // week of the Archer: + 20 + 5
        {Week(2, 2), 10, 30},  // another creature's week
        {Week(3, 1), 10, 60},  // month of the Archer: (10 + 20) x 2
        {Week(3, 0), 10, 30},
    };
    for (const Case& c : cases) {
        CastleWorld m;
        m.AddPlayer(0).Resources() = RichStock();
        Castle& castle = m.AddCastle(0, 2, 0);
        CastleWorld::SetBuilt(castle, {42, 0, 56});
        auto& archers = KindOf<DwellingBuilding>(castle, 1);
        EXPECT_EQ(archers.Stock(), 10);  // as created: the creature's growth
        // Building 56 already stands, so the first stock takes in its bonus as well and goes from
        // 10 to 20.
        ASSERT_TRUE(castle.Build(archers));
        EXPECT_EQ(archers.Stock(), 20);
        EXPECT_EQ(archers.WeeklyGrowth(), 20);
        // Replaces the stock left by Build so that each row starts from its own number. The odd 45
        // shows that halving rounds down, to 22.
        archers.SetStock(c.stockBefore);
        castle.NewWeek(c.week, 0);
        EXPECT_EQ(archers.Stock(), c.stockAfter) << static_cast<int>(c.week.kind) << " " << c.week.creature;
    }
}

// Dwelling ids run six to a race, so race 2 has 12 to 17, and a dwelling's id is also that of its
// creature. No bonus building is marked as built, so each stock must rise from 3 by exactly the
// creature's own growth.
TEST(DwellingBuilding, AWeekOfGrowthInEveryDwellingLevel)
{
    for (int32_t race = 0; race < 6; ++race) {
        CastleWorld m;
        m.AddPlayer(0);
        Castle& castle = m.AddCastle(race, 3, 0);
        std::vector<BuildingId> dwellings;
        for (int level = 0; level < 6; ++level)
            dwellings.push_back(6 * race + level);
        CastleWorld::SetBuilt(castle, dwellings);
        for (BuildingId id : dwellings)
            KindOf<DwellingBuilding>(castle, id).SetStock(3);
        castle.NewWeek(Week(0), 0);
        for (BuildingId id : dwellings) {
            const auto& dwelling = KindOf<DwellingBuilding>(castle, id);
            EXPECT_EQ(dwelling.Creature(), id);
            EXPECT_EQ(dwelling.Stock(), 3 + CreatureOf(id).weeklyGrowth) << id;
        }
    }
}

// The reverse order of the archers' test: the bonus building comes after the dwelling. The stock
// stays at 5 and only the growth goes from 18 to 36, so the next week gives 5 + 36 = 41. Growth
// therefore has to follow the buildings that stand now, not those that stood when the dwelling was
// built.
TEST(DwellingBuilding, AGrowthBonusBuiltLaterRaisesNextWeekNotTheStock)
{
    CastleWorld m;
    m.AddPlayer(0).Resources() = RichStock();
    Castle& castle = m.AddCastle(3, 2, 0);  // Centaurs' Cave and the Waterfall
    CastleWorld::SetBuilt(castle, {42, 18});
    auto& centaurs = KindOf<DwellingBuilding>(castle, 18);
    centaurs.SetStock(5);
    EXPECT_EQ(centaurs.WeeklyGrowth(), 18);
    ASSERT_TRUE(castle.Build(*castle.Buildings().FindById(59)));
    EXPECT_EQ(centaurs.Stock(), 5);
    EXPECT_EQ(centaurs.WeeklyGrowth(), 36);
    castle.NewWeek(Week(0), 0);
    EXPECT_EQ(centaurs.Stock(), 41);
}

// A month of creature 0 adds the growth and then doubles the sum, which from INT32_MAX - 5 is far
// more than int32_t can hold. The stock has to be clamped, as overflow of a signed integer is
// undefined.
TEST(DwellingBuilding, StocksStopAtTheLimitInsteadOfWrapping)
{
    CastleWorld m;
    m.AddPlayer(0);
    Castle& castle = m.AddCastle(0, 1, 0);
    CastleWorld::SetBuilt(castle, {0});
    auto& peasants = KindOf<DwellingBuilding>(castle, 0);
    peasants.SetStock(INT32_MAX - 5);
    castle.NewWeek(Week(3, 0), 0);
    EXPECT_EQ(peasants.Stock(), INT32_MAX);
}

TEST(DwellingBuilding, DescriptionsNameTheBuildingAndItsCreatures)
{
    CastleWorld m;
    // Nothing is marked as built and nobody owns the castle; a description must depend on neither.
    Castle& castle = m.AddCastle(0, 2, NoOwner);
    String text;
    castle.Buildings().FindById(0)->Description(text);
    EXPECT_EQ(text, u"The Peasants' Hut allows you to recruit Peasants.");
    castle.Buildings().FindById(56)->Description(text);
    // This text is put together from the building's name, the creature group's name and the growth
    // of 10, so the expected string takes the group's name from the same table.
    EXPECT_EQ(text.ToUtf8(),
              "The Shooting Range increases " + String(UiText(CreatureGroupText(1))).ToUtf8() +
                  " production by 10 per week.");
    castle.Buildings().FindById(36)->Description(text);
    EXPECT_EQ(text, u"Entering the Mage Guild will allow a visiting hero to learn the spells kept within.");
    castle.Buildings().FindById(62)->Description(text);
    EXPECT_EQ(text,
              u"The Lookout Tower extends the visible distance around your city, and all you heroes receive +5 travel "
              u"points bonus.");
    castle.Buildings().FindById(5)->Description(text);
    EXPECT_FALSE(text.IsEmpty());
}

// ---- Mage guilds.

TEST(MageGuildBuilding, RequestsFollowRaceAndLevel)
{
    // A request holds the number of spells, three masks and a spell that has to be in the pick, or
    // -1 for none. The number is 6 - level, so level 1 asks for 5 and level 5 for 1. In these rows
    // the second mask is 1 << (level - 1), for example 0x04 at level 3, and the third is 0x0B for
    // even races and 0x07 for odd ones.
    EXPECT_EQ(GuildSpellsFor(0, 1), (GuildSpellRequest{5, {0x03, 0x01, 0x0B}, -1}));
    EXPECT_EQ(GuildSpellsFor(1, 3), (GuildSpellRequest{3, {0x03, 0x04, 0x07}, -1}));
    // Race 1 has no guild above level 3, and asking for one gives an empty request.
    EXPECT_EQ(GuildSpellsFor(1, 4).count, 0);
    EXPECT_EQ(GuildSpellsFor(2, 4), (GuildSpellRequest{2, {0x03, 0x08, 0x0B}, -1}));
    EXPECT_EQ(GuildSpellsFor(3, 5), (GuildSpellRequest{1, {0x03, 0x10, 0x07}, -1}));
    EXPECT_EQ(GuildSpellsFor(5, 2), (GuildSpellRequest{4, {0x03, 0x02, 0x07}, 27}));
    EXPECT_EQ(GuildSpellsFor(4, 2), (GuildSpellRequest{4, {0x03, 0x02, 0x0B}, 45}));
    // The spell to keep belongs to a single level: race 4 has 45 at level 2 but none at level 3.
    EXPECT_EQ(GuildSpellsFor(4, 3).keep, -1);
    // Races run from 0 to 5 and levels from 1 to 5, so these two calls lie one past the end and
    // must ask for nothing.
    EXPECT_EQ(GuildSpellsFor(6, 1).count, 0);
    EXPECT_EQ(GuildSpellsFor(0, 6).count, 0);
}

// The pick a guild of the level makes in a castle of the race, drawn from the given generator.
std::vector<uint16_t> ExpectedPick(GameRandom& random, int32_t race, int32_t level)
{
    // The generator comes by reference and moves on with the draws, so two calls in a row give the
    // picks of two guilds rolled one after the other.
    const GuildSpellRequest request = GuildSpellsFor(race, level);
    std::vector<uint16_t> spells;
    PickRandomEntries(random, spells, SpellPickMask(request.masks[0], request.masks[1], request.masks[2]),
                      request.count, request.keep);
    return spells;
}

TEST(MageGuildBuilding, GuildsOfferTheirLevelsSpellsOfTheRacesSchools)
{
    for (int32_t race = 0; race < 6; ++race)
        for (int32_t level = 1; level <= 5; ++level) {
            SCOPED_TRACE(testing::Message() << "race " << race << " level " << level);
            // Levels stay below 7, so each pair of race and level gets its own seed: race 2 at
            // level 3 has 1000 + 14 + 3 = 1017.
            CastleWorld m(24, 24, 1000u + static_cast<uint32_t>(7 * race + level));
            m.AddPlayer(0);
            Castle& castle = m.AddCastle(race, 3, 0);
            auto* guild = QueryAs<MageGuildBuilding>(castle.Buildings().FindById(FirstMageGuildId + level - 1));
            // Races 0 and 1 have no guilds of level 4 and 5, so the lookup must find nothing. The
            // castle is of size 3 because smaller ones have no level 5 guild for any race.
            if (race <= 1 && level >= 4) {
                EXPECT_EQ(guild, nullptr);
                continue;
            }
            ASSERT_NE(guild, nullptr);
            // A copy of the generator, taken before RollSpells draws from the world's own. Taken
            // afterwards it would start from a later state and give another pick.
            GameRandom random = m.world.Random();
            const std::vector<uint16_t> expected = ExpectedPick(random, race, level);
            guild->RollSpells();
            const std::vector<uint16_t>& offered = guild->OfferedSpells();
            EXPECT_EQ(offered, expected);
            EXPECT_EQ(static_cast<int>(offered.size()), GuildSpellsFor(race, level).count);
            for (size_t i = 0; i < offered.size(); ++i) {
                // Spell levels count from 0 and guild levels from 1, so a level 3 guild offers
                // spells of level 2. Even races must never be offered FireSchool, odd ones never
                // WaterSchool, and no spell may come twice.
                const SpellInfo& info = SpellInfoOf(offered[i]);
                EXPECT_EQ(info.level, level - 1) << offered[i];
                EXPECT_NE(info.school, race % 2 == 0 ? FireSchool : WaterSchool) << offered[i];
                EXPECT_EQ(std::count(offered.begin(), offered.end(), offered[i]), 1);
            }
            const int32_t keep = GuildSpellsFor(race, level).keep;
            if (keep >= 0) {
                EXPECT_NE(std::find(offered.begin(), offered.end(), static_cast<uint16_t>(keep)), offered.end());
            }
        }
}

// Build rolls the new guild's spells and at once counts the hero inside as a visitor, even though
// it learns nothing. That record must not keep the hero from learning later: with wisdom 1,
// entering again teaches every spell, and the visitor list still holds one entry.
TEST(MageGuildBuilding, BuiltItTeachesTheHeroInTheCastleByWisdom)
{
    CastleWorld m;
    Player& red = m.AddPlayer(0);
    red.Resources() = RichStock();
    Castle& castle = m.AddCastle(2, 3, 0);
    CastleWorld::SetBuilt(castle, {36, 37});
    Hero& hero = m.PlaceHero(red, {4, 4});
    ASSERT_EQ(castle.VisitingHero(), &hero);
    ASSERT_EQ(hero.GetStat(StatWisdom), 0);
    // A level-3 guild teaches a hero without wisdom nothing.
    GameRandom random = m.world.Random();
    // Drawn from a copy before Build, so both picks start from the same state.
    const std::vector<uint16_t> expected = ExpectedPick(random, 2, 3);
    ASSERT_TRUE(castle.Build(*castle.Buildings().FindById(38)));
    auto& guild = KindOf<MageGuildBuilding>(castle, 38);
    EXPECT_EQ(guild.OfferedSpells(), expected);
    // With an empty pick the loops below would pass without checking anything.
    ASSERT_FALSE(expected.empty());
    for (uint16_t spell : expected)
        EXPECT_FALSE(hero.KnowsSpell(spell)) << spell;
    EXPECT_TRUE(guild.HasVisited(hero));
    EXPECT_EQ(guild.Visitors().size(), 1u);

    hero.BaseStats()[StatWisdom] = 1;
    castle.OnHeroEnter(hero);
    for (uint16_t spell : expected)
        EXPECT_TRUE(hero.KnowsSpell(spell)) << spell;
    EXPECT_EQ(guild.Visitors().size(), 1u);
}

// InitAfterLoad gives the guilds marked by SetBuilt their spells. It has to run before the hero is
// placed, because entering the castle is what teaches. Level 1 offers 5 spells and level 2 offers
// 4, hence the 9.
TEST(MageGuildBuilding, AHeroWithoutWisdomLearnsTheFirstTwoLevels)
{
    CastleWorld m;
    Player& red = m.AddPlayer(0);
    Castle& castle = m.AddCastle(3, 3, 0);
    CastleWorld::SetBuilt(castle, {36, 37});
    castle.InitAfterLoad();
    std::vector<uint16_t> offered = KindOf<MageGuildBuilding>(castle, 36).OfferedSpells();
    const std::vector<uint16_t>& second = KindOf<MageGuildBuilding>(castle, 37).OfferedSpells();
    offered.insert(offered.end(), second.begin(), second.end());
    ASSERT_EQ(offered.size(), 9u);
    Hero& hero = m.PlaceHero(red, {4, 4});
    for (uint16_t spell : offered)
        EXPECT_TRUE(hero.KnowsSpell(spell)) << spell;
}

// The refill only ever raises: 1 point goes up to the maximum, while 7 points above the maximum
// are kept. Such a surplus does occur, since building 69 fills a hero to twice the maximum.
TEST(MageGuildBuilding, ANewDayRefillsTheSpellPointsOfTheHeroInside)
{
    CastleWorld m;
    Player& red = m.AddPlayer(0);
    Castle& castle = m.AddCastle(2, 1, 0);
    CastleWorld::SetBuilt(castle, {36});
    Hero& hero = m.PlaceHero(red, {4, 4});
    hero.SetSpellPoints(1);
    castle.NewDay();
    EXPECT_EQ(hero.SpellPoints(), hero.MaxSpellPoints());
    hero.SetSpellPoints(hero.MaxSpellPoints() + 7);
    castle.NewDay();
    EXPECT_EQ(hero.SpellPoints(), hero.MaxSpellPoints() + 7);
}

// Building 67 goes by the newMonth mark and not by the kind of week: both calls of NewWeek pass
// kind 0, and only the second one changes the spells.
TEST(GuildRenewBuilding, TheLibraryRerollsEveryBuiltGuildAtANewMonth)
{
    CastleWorld m;
    Player& red = m.AddPlayer(0);
    Castle& castle = m.AddCastle(2, 2, 0);
    CastleWorld::SetBuilt(castle, {36, 37, 67});
    castle.InitAfterLoad();
    // A copy, since the reroll changes the guild's own list and a reference would then compare
    // that list with itself.
    const std::vector<uint16_t> first = KindOf<MageGuildBuilding>(castle, 36).OfferedSpells();
    Hero& hero = m.PlaceHero(red, {4, 4});
    EXPECT_TRUE(KindOf<MageGuildBuilding>(castle, 36).HasVisited(hero));
    castle.NewWeek(Week(0), 0);
    EXPECT_EQ(KindOf<MageGuildBuilding>(castle, 36).OfferedSpells(), first);

    GameRandom expected = m.world.Random();
    // The guilds roll in order of level from one generator, so level 1 has to be drawn first;
    // swapping these two lines would give different spells.
    const std::vector<uint16_t> newFirst = ExpectedPick(expected, 2, 1);
    const std::vector<uint16_t> newSecond = ExpectedPick(expected, 2, 2);
    castle.NewWeek(Week(0, -1, true), 0);
    EXPECT_EQ(KindOf<MageGuildBuilding>(castle, 36).OfferedSpells(), newFirst);
    EXPECT_EQ(KindOf<MageGuildBuilding>(castle, 37).OfferedSpells(), newSecond);
    // The hero in the castle visits the new guilds at once.
    for (uint16_t spell : newFirst)
        EXPECT_TRUE(hero.KnowsSpell(spell));
    for (uint16_t spell : newSecond)
        EXPECT_TRUE(hero.KnowsSpell(spell));
    EXPECT_TRUE(KindOf<MageGuildBuilding>(castle, 37).HasVisited(hero));
    EXPECT_EQ(KindOf<MageGuildBuilding>(castle, 37).Visitors().size(), 1u);
}

// ---- Tavern.

TEST(TavernBuilding, AHeroInTheCastleHasOneMoreMoraleUntilItLeaves)
{
    CastleWorld m;
    Player& red = m.AddPlayer(0);
    Castle& castle = m.AddCastle(0, 1, 0);
    CastleWorld::SetBuilt(castle, {42});
    Hero& hero = m.PlaceHero(red, {6, 6});
    // Read outside the castle, where the tavern has no effect. Its point of morale goes away when
    // the hero leaves, unlike the attack point of building 64.
    const int32_t morale = hero.GetStat(StatMorale);
    ASSERT_TRUE(m.world.MoveHero({6, 6}, {4, 4}));
    EXPECT_EQ(hero.GetStat(StatMorale), morale + 1);
    ASSERT_TRUE(m.world.MoveHero({4, 4}, {4, 5}));
    EXPECT_EQ(hero.GetStat(StatMorale), morale);
    EXPECT_EQ(castle.VisitingHero(), nullptr);
}

TEST(TavernBuilding, RumoursAndHiresRenewEachWeek)
{
    CastleWorld m;
    m.AddPlayer(0);
    Castle& castle = m.AddCastle(0, 1, 0);
    CastleWorld::SetBuilt(castle, {42});
    castle.InitAfterLoad();
    // With true the tavern is returned only once it is built, so SetBuilt has to come first; with
    // false it is returned in either state.
    TavernBuilding* tavern = castle.GetTavern(true);
    ASSERT_NE(tavern, nullptr);
    // Twenty new weeks draw among 39 rumours: a tavern that kept its first one would show one only.
    std::set<int32_t> heard;
    for (int week = 0; week < 20; ++week) {
        EXPECT_GE(tavern->Rumour(), 0);
        EXPECT_LT(tavern->Rumour(), TavernBuilding::RumourCount);
        heard.insert(tavern->Rumour());
        castle.NewWeek(Week(0), 0);
    }
    EXPECT_GT(heard.size(), 1u);
    // The rumour texts are numbered in a row from 1544, so rumour 3 has text 1547.
    EXPECT_EQ(tavern->RumourText(), 1544 + tavern->Rumour());
}

// Each condition is broken alone and then mended, so that a refusal has a single cause: no hero to
// hire, 2499 gold against a price of 2500, a hero in the castle, or three heroes at a limit of
// three.
TEST(TavernBuilding, HiringNeedsAHeroTheMoneyAnEmptyCastleAndRoom)
{
    CastleWorld m;
    for (HeroTemplate& t : m.database.heroTemplates)
        t.recruitCost = ResourceSet{{2500, 0, 0, 0, 0, 0, 0}};
    Player& red = m.AddPlayer(0);
    red.Resources()[Gold] = 2500;
    Castle& castle = m.AddCastle(0, 1, 0);
    // Taken before the tavern is built and used after SetBuilt, so the test relies on SetBuilt
    // changing the building in place.
    TavernBuilding* tavern = castle.GetTavern(false);
    ASSERT_NE(tavern, nullptr);
    EXPECT_EQ(castle.GetTavern(true), nullptr);
    CastleWorld::SetBuilt(castle, {42});
    EXPECT_FALSE(tavern->CanRecruit());  // no tavern hero
    EXPECT_EQ(tavern->HeroForHire(), nullptr);
    red.PickTavernHero(m.MakeHero(Wizard));
    EXPECT_TRUE(tavern->CanRecruit());
    EXPECT_EQ(tavern->HeroForHire(), red.TavernHero());
    red.Resources()[Gold] = 2499;
    EXPECT_FALSE(tavern->CanRecruit());
    red.Resources()[Gold] = 2500;
    Hero& inside = m.PlaceHero(red, {4, 4});
    EXPECT_FALSE(tavern->CanRecruit());  // the castle is occupied
    ASSERT_TRUE(m.world.MoveHero({4, 4}, {8, 8}));
    EXPECT_TRUE(tavern->CanRecruit());
    (void)inside;
    m.PlaceHero(red, {9, 9});
    m.PlaceHero(red, {10, 10});  // three heroes: the limit of the smallest maps
    EXPECT_FALSE(tavern->CanRecruit());
    // Size class 1 allows four heroes, so the three on the map leave room for one more.
    m.world.SetMapSizeClass(1);
    EXPECT_TRUE(tavern->CanRecruit());
    EXPECT_EQ(HeroLimitForMapSize(0), 3);
    EXPECT_EQ(HeroLimitForMapSize(1), 4);
    EXPECT_EQ(HeroLimitForMapSize(2), 6);
    EXPECT_EQ(HeroLimitForMapSize(3), 8);
}

TEST(TavernBuilding, RecruitingPlacesTheHeroInTheCastleOnceAWeek)
{
    CastleWorld m;
    m.database.BuildHeroPool();
    for (HeroTemplate& t : m.database.heroTemplates)
        t.recruitCost = ResourceSet{{2500, 1, 0, 0, 0, 0, 0}};
    Player& red = m.AddPlayer(0);
    red.Resources() = ResourceSet{{6000, 5, 0, 0, 0, 0, 0}};
    Castle& castle = m.AddCastle(0, 3, 0);  // gate orientation 1
    CastleWorld::SetBuilt(castle, {42});
    TavernBuilding* tavern = castle.GetTavern(true);
    EXPECT_EQ(tavern->RecruitHero(), nullptr);  // no tavern hero yet
    // With no hero given, the player draws one itself, and HeroForHire then has someone to offer.
    red.PickTavernHero(nullptr);
    Hero* forHire = tavern->HeroForHire();
    ASSERT_NE(forHire, nullptr);
    // Read before the hire, because the hero gains the tavern's point as soon as it stands in the
    // castle.
    const int32_t morale = forHire->GetStat(StatMorale);
    Hero* hired = tavern->RecruitHero();
    ASSERT_EQ(hired, forHire);
    EXPECT_EQ(castle.VisitingHero(), hired);
    EXPECT_EQ(hired->Facing(), 7);
    EXPECT_EQ(hired->GetStat(StatMorale), morale + 1);  // it stands in a castle with a tavern
    // The price is taken once: 6000 - 2500 = 3500 and 5 - 1 = 4.
    EXPECT_EQ(red.Resources(), (ResourceSet{{3500, 4, 0, 0, 0, 0, 0}}));
    EXPECT_EQ(red.CurrentHero(), hired);
    EXPECT_TRUE(tavern->HiredThisWeek());
    EXPECT_EQ(tavern->HeroForHire(), nullptr);
    EXPECT_NE(red.TavernHero(), nullptr);  // the next one is drawn at once
    ASSERT_TRUE(m.world.MoveHero({4, 4}, {8, 8}));
    // The castle is empty again, 3500 and 4 cover the same price once more, and one hero is below
    // the limit. Only the weekly mark is left to refuse the hire, and NewWeek clears it.
    EXPECT_FALSE(tavern->CanRecruit());
    EXPECT_EQ(tavern->RecruitHero(), nullptr);
    castle.NewWeek(Week(0), 0);
    EXPECT_TRUE(tavern->CanRecruit());
}

// ---- Simple kinds.

TEST(HeroBonusBuilding, TheHallOfValhallaRaisesAttackOncePerHero)
{
    CastleWorld m;
    Player& red = m.AddPlayer(0);
    Castle& castle = m.AddCastle(1, 2, 0);
    CastleWorld::SetBuilt(castle, {64});
    Hero& hero = m.PlaceHero(red, {6, 6});
    // The point goes into the base stats and so outlasts the visit. Leaving and coming back must
    // not add another, which is why the building has to remember its visitors.
    const int32_t attack = hero.BaseStats()[StatAttack];
    m.world.MoveHero({6, 6}, {4, 4});
    EXPECT_EQ(hero.BaseStats()[StatAttack], attack + 1);
    m.world.MoveHero({4, 4}, {6, 6});
    m.world.MoveHero({6, 6}, {4, 4});
    EXPECT_EQ(hero.BaseStats()[StatAttack], attack + 1);
    EXPECT_EQ(hero.GetStat(StatAttack), attack + 1);
    // This hero stands outside the castle; belonging to the same player does not make it a
    // visitor.
    Hero& other = m.PlaceHero(red, {7, 7}, Barbarian);
    EXPECT_FALSE(castle.Buildings().FindById(64)->HasVisited(other));
}

// The weekly use is spent only when a hero gains from it. The full hero is recorded as a visitor
// but leaves the vortex unused, the first one goes from 3 points to twice its maximum, and the
// second finds it used and stays at 0.
TEST(ManaVortexBuilding, ServesOneHeroAWeekAndTheHeroInsideAtTheNewWeek)
{
    CastleWorld m;
    Player& red = m.AddPlayer(0);
    Castle& castle = m.AddCastle(3, 2, 0);
    CastleWorld::SetBuilt(castle, {69});
    auto& vortex = KindOf<ManaVortexBuilding>(castle, 69);
    Hero& full = m.PlaceHero(red, {6, 6});
    full.SetSpellPoints(full.MaxSpellPoints() * 2);
    m.world.MoveHero({6, 6}, {4, 4});
    EXPECT_FALSE(vortex.UsedThisWeek());  // already at twice its maximum
    m.world.MoveHero({4, 4}, {6, 6});
    Hero& first = m.PlaceHero(red, {7, 7}, Wizard);
    first.SetSpellPoints(3);
    m.world.MoveHero({7, 7}, {4, 4});
    EXPECT_EQ(first.SpellPoints(), first.MaxSpellPoints() * 2);
    EXPECT_TRUE(vortex.UsedThisWeek());
    EXPECT_TRUE(vortex.HasVisited(full));
    m.world.MoveHero({4, 4}, {7, 7});
    Hero& second = m.PlaceHero(red, {8, 8}, Warlock);
    second.SetSpellPoints(0);
    m.world.MoveHero({8, 8}, {4, 4});
    EXPECT_EQ(second.SpellPoints(), 0);
    // The new week frees the vortex and serves the hero still inside straight away, so it is
    // already used again when the call returns.
    castle.NewWeek(Week(0), 0);
    EXPECT_EQ(second.SpellPoints(), second.MaxSpellPoints() * 2);
    EXPECT_TRUE(vortex.UsedThisWeek());
}

TEST(WeeklyGoldBuilding, TheTreasuryAddsFiveHundredGoldAWeek)
{
    CastleWorld m;
    Player& red = m.AddPlayer(0);
    red.Resources()[Gold] = 10000;
    Castle& castle = m.AddCastle(4, 2, 0);
    CastleWorld::SetBuilt(castle, {70});
    castle.NewWeek(Week(0), 0);
    EXPECT_EQ(red.Resources()[Gold], 10500);
}

TEST(PondBuilding, ProducesOneRareResourceAWeekOnlyForAnOwner)
{
    CastleWorld m(24, 24, 99);
    Player& red = m.AddPlayer(0);
    Castle& free = m.AddCastle(4, 2, NoOwner, {12, 12});
    CastleWorld::SetBuilt(free, {71});
    auto& idle = KindOf<PondBuilding>(free, 71);
    // Without an owner the pond must not touch the generator at all, or every later random result
    // in the world would shift.
    const uint32_t seed = m.world.Seed();
    String text;
    for (int week = 0; week < 3; ++week) {
        free.Buildings().NewWeek(Week(0));
        EXPECT_TRUE(idle.ExtraText(text));
        EXPECT_EQ(text, u"The pond has not produced anything yet.");
    }
    EXPECT_EQ(m.world.Seed(), seed);  // nothing drawn

    Castle& castle = m.AddCastle(4, 2, 0);
    CastleWorld::SetBuilt(castle, {71});
    auto& pond = KindOf<PondBuilding>(castle, 71);
    // Seeded after the second castle is added, so draws made during setup are already behind it.
    // The resource is drawn before the amount: draws of 1 and 3 mean Mercury + 1 and 3 + 2 = 5
    // units.
    GameRandom expected(m.world.Seed());
    const int32_t resource = expected.Random(4) + Mercury;
    const int32_t amount = expected.Random(4) + 2;
    castle.Buildings().NewWeek(Week(0));
    EXPECT_EQ(pond.Resource(), resource);
    EXPECT_EQ(pond.Amount(), amount);
    EXPECT_EQ(red.Resources()[resource], amount);
    EXPECT_TRUE(pond.ExtraText(text));
    EXPECT_NE(text, u"The pond has not produced anything yet.");
    EXPECT_FALSE(castle.Buildings().FindById(70)->ExtraText(text));
}

TEST(CoverOfDarknessBuilding, ShroudsTheCastleFromEveryOtherPlayer)
{
    CastleWorld m(40, 40);
    Player& red = m.AddPlayer(0);
    Player& blue = m.AddPlayer(2);
    red.Resources() = RichStock();
    Castle& castle = m.AddCastle(5, 2, 0, {20, 20});
    // Passing false uncovers the cells. Blue has to know the area first, or the checks after Build
    // would pass on ground it had never seen.
    blue.Fog().ApplySpans(20, 20, 20, false);
    red.Fog().ApplySpans(20, 20, 20, false);
    ASSERT_FALSE(blue.Fog().IsCellUnexplored(20, 20));
    ASSERT_TRUE(castle.Build(*castle.Buildings().FindById(73)));
    EXPECT_TRUE(blue.Fog().IsCellUnexplored(20, 20));
    // The shroud reaches as far as the castle's sight: one cell inside that radius is hidden,
    // while three cells beyond it stay uncovered. The owner's own fog is left alone.
    EXPECT_TRUE(blue.Fog().IsCellUnexplored(20 + castle.SightRadius() - 1, 20));
    EXPECT_FALSE(blue.Fog().IsCellUnexplored(20 + castle.SightRadius() + 3, 20));
    EXPECT_FALSE(red.Fog().IsCellUnexplored(20, 20));
    // Blue uncovers the castle again, and the next day covers it once more, so the effect is
    // renewed daily and not only on building.
    blue.Fog().ApplySpans(20, 20, 3, false);
    castle.NewDay();
    EXPECT_TRUE(blue.Fog().IsCellUnexplored(20, 20));
}

}  // namespace
