/*
 * Checks a hero's own state away from walking: creation from a template, derived values, daily and
 * weekly changes, modifiers and the way to the map and back to the pool. Derived values such as
 * travel points per day add up base stats, own bonuses and, when the hero has an owner, the
 * player's kingdom bonus. NewDay, NewWeek and AfterBattle end the modifiers bound to them. Random
 * parts, such as the starting army, are checked by range.
 */
#include "tests/support/ModelTestSupport.h"

#include "game/model/armies/CreatureTable.h"

#include <gtest/gtest.h>

namespace {

TEST(Hero, CreatedFromItsTemplate)
{
    ModelWorld m;
    // The template is changed before the hero is built, because the constructor reads bonuses,
    // skills and spells from it.
    HeroTemplate& knight = m.database.heroTemplates[Knight];
    knight.bonus[StatKnowledge] = 3;
    // Each pair is a skill id and a level that counts from 0, so {8, 1} is advanced and {16, 0} is
    // basic.
    knight.skills = {{8, 1}, {16, 0}};
    knight.spells = {4, 9, 4, 60};
    const uint32_t seed = m.world.Seed();
    Hero hero(knight);
    EXPECT_EQ(hero.Level(), 1);
    EXPECT_GE(hero.Experience(), 50);
    EXPECT_LE(hero.Experience(), 149);
    EXPECT_NE(m.world.Seed(), seed);  // drawn from the World's generator
    EXPECT_EQ(hero.GetStat(StatKnowledge), 3);
    EXPECT_EQ(hero.GetStat(StatWisdom), 2);  // advanced wisdom
    EXPECT_EQ(hero.GetStat(StatTravelPercent), 10);  // basic logistics
    EXPECT_EQ(hero.KnownSpells(), (std::vector<uint16_t>{4, 9}));  // each once, unknown ids skipped
    // Ten points for each point of knowledge: 3 x 10 = 30. A new hero starts with this pool and
    // its travel points full.
    EXPECT_EQ(hero.SpellPoints(), 30);
    EXPECT_EQ(hero.SpellPoints(), hero.MaxSpellPoints());
    EXPECT_EQ(hero.TravelPoints(), hero.TravelPointsPerDay());
    EXPECT_TRUE(hero.IsOffMap());
    EXPECT_EQ(hero.Position(), InvalidMapPoint);
    EXPECT_EQ(hero.Owner(), nullptr);
    // A knight starts with 25-49 peasants and 0-6 archers.
    EXPECT_EQ(hero.GetArmy()[0].type, 0);
    EXPECT_GE(hero.GetArmy()[0].count, 25);
    EXPECT_LE(hero.GetArmy()[0].count, 49);
    EXPECT_LE(hero.GetArmy().CountOf(1), 6);
}

TEST(Hero, StartArmiesOfEveryClassStayBelowTheirMaximum)
{
    ModelWorld m;
    for (int heroClass = 0; heroClass < HeroClassCount; ++heroClass) {
        const StartArmyRow& row = StartArmyByClass[static_cast<size_t>(heroClass)];
        // Army sizes are drawn at random, so each class is tried 50 times to make a value outside
        // its range likely to show.
        for (int i = 0; i < 50; ++i) {
            std::unique_ptr<Hero> hero = m.MakeHero(heroClass);
            EXPECT_EQ(hero->GetArmy()[0].type, row.first);
            EXPECT_GE(hero->GetArmy()[0].count, row.firstMin);
            EXPECT_LT(hero->GetArmy()[0].count, row.firstMax);
            // The second stack may be drawn as 0 creatures, so it is counted over the whole army
            // rather than looked up in a slot. Both maxima are exclusive.
            EXPECT_LT(hero->GetArmy().CountOf(row.second), row.secondMax);
        }
    }
}

TEST(Hero, TravelSightAndSpellPointFormulas)
{
    ModelWorld m;
    std::unique_ptr<Hero> hero = m.MakeHero();
    hero->GetArmy().Clear();
    // Both results fit 60 + 2 x speed: 60 + 42 = 102 for the empty army and 60 + 8 = 68 for
    // peasants.
    EXPECT_EQ(hero->TravelPointsPerDay(), 102);  // empty army: speed 21
    hero->GetArmy().SetSlot(0, 0, 5);  // peasants, speed 4
    EXPECT_EQ(hero->TravelPointsPerDay(), 68);
    hero->OwnBonuses()[StatTravelPercent] = 25;
    hero->OwnBonuses()[StatTravelBonus] = 3;
    // The percentage is worth 25% of 68 = 17, and the flat bonus adds 3, for 88 in all.
    EXPECT_EQ(hero->TravelPointsPerDay(), 68 + 17 + 3);

    struct SightCase {
        int32_t bonus;
        int32_t radius;
    };
    // The radius is 4 plus the bonus, held between 1 and 128: -3 lands exactly on 1, while 200
    // would give 204 and is cut to 128. INT32_MAX - 10 plus 4 still fits 32 bits, so it is cut as
    // well instead of turning negative.
    for (SightCase c : {SightCase{-1000, 1}, SightCase{-3, 1}, SightCase{0, 4}, SightCase{6, 10}, SightCase{200, 128},
                        SightCase{INT32_MAX - 10, 128}}) {
        hero->OwnBonuses()[StatSightBonus] = c.bonus;
        EXPECT_EQ(hero->SightRadius(), c.radius) << c.bonus;
    }
    hero->BaseStats()[StatKnowledge] = 10;
    hero->OwnBonuses()[StatSpellPointPercent] = 25;
    // Ten times the knowledge of 10 is 100, and 25% more makes 125.
    EXPECT_EQ(hero->MaxSpellPoints(), 125);
}

TEST(Hero, StatsAddBaseOwnAndKingdom)
{
    ModelWorld m;
    Player& red = m.AddPlayer(0);
    Hero& hero = m.PlaceHero(red, {1, 1});
    hero.OwnBonuses()[StatMorale] = 2;
    red.KingdomBonus()[StatMorale] = 1;
    EXPECT_EQ(hero.GetStat(StatMorale), 3);
    // Indices on either side of the stat table read as 0 instead of reaching outside it.
    EXPECT_EQ(hero.GetStat(45), 0);
    EXPECT_EQ(hero.GetStat(-1), 0);
    std::unique_ptr<Hero> pooled = m.MakeHero();
    pooled->OwnBonuses()[StatMorale] = 2;
    EXPECT_EQ(pooled->GetStat(StatMorale), 2);  // no owner, no kingdom share
}

TEST(Hero, DailyRegainAndIncome)
{
    ModelWorld m;
    Player& red = m.AddPlayer(0);
    Hero& hero = m.PlaceHero(red, {1, 1}, Warlock);
    hero.BaseStats()[StatKnowledge] = 5;  // maximum 50
    hero.OwnBonuses()[StatSpellPointRegeneration] = 2;
    hero.OwnBonuses()[StatGoldIncome] = 250;
    red.KingdomBonus()[StatGoldIncome] = 1000;  // the player's share, not the hero's
    hero.SetSpellPoints(10);
    hero.SetTravelPoints(0);
    hero.AddTimedSpellEffect(15, 3);
    hero.NewDay();
    // One point a day comes by itself and 2 from the bonus: 10 + 1 + 2 = 13.
    EXPECT_EQ(hero.SpellPoints(), 13);
    EXPECT_EQ(hero.TravelPoints(), hero.TravelPointsPerDay());
    // The kingdom's 1000 must not come in through the hero, or a player would be paid it again for
    // each hero.
    EXPECT_EQ(red.GetResource(Gold), 250);
    int32_t value = 0;
    // The new day also ends the timed effect of spell 15.
    EXPECT_FALSE(hero.TimedSpellValue(15, value));

    hero.SetSpellPoints(49);
    hero.NewDay();
    // 49 + 3 would be 52, so the gain is cut at the maximum of 50. The cut applies to the gain
    // alone, which is why the 70 below is not lowered.
    EXPECT_EQ(hero.SpellPoints(), 50);  // up to the maximum
    hero.SetSpellPoints(70);
    hero.NewDay();
    EXPECT_EQ(hero.SpellPoints(), 70);  // above it, kept

    ASSERT_TRUE(hero.Artifacts().AutoEquip(UltimateArtifactId));
    hero.SetSpellPoints(1);
    hero.NewDay();
    EXPECT_EQ(hero.SpellPoints(), hero.MaxSpellPoints());  // a warlock's ultimate power refills
}

TEST(Hero, ModifiersEndByTheirSource)
{
    ModelWorld m;
    std::unique_ptr<Hero> hero = m.MakeHero();
    // The army stays empty throughout, so its speed does not change and the travel points differ
    // by modifiers alone.
    hero->GetArmy().Clear();
    const int32_t travel = hero->TravelPointsPerDay();
    const int32_t morale = hero->GetStat(StatMorale);
    // The values are source id, stat, end and amount.
    EXPECT_TRUE(hero->AddModifier({11, StatTravelBonus, HeroModifier::UntilNewWeek, 400}));
    EXPECT_TRUE(hero->AddModifier({12, StatMorale, HeroModifier::UntilBattle, 1}));
    EXPECT_TRUE(hero->AddModifier({13, StatLuck, HeroModifier::UntilNewDay, 2}));
    // A marker changes no stat but is accepted, so that HasModifierFrom can later tell that its
    // source was used.
    EXPECT_TRUE(hero->AddModifier({14, HeroModifier::Marker, HeroModifier::UntilNewDay, 99}));
    EXPECT_FALSE(hero->AddModifier({15, 45, HeroModifier::UntilNewDay, 5}));  // past the table
    EXPECT_FALSE(hero->AddModifier({16, -2, HeroModifier::UntilNewDay, 5}));
    // Amounts whose sum passes 32 bits (a damaged saved hero) are refused and change nothing.
    EXPECT_TRUE(hero->AddModifier({17, StatDefence, HeroModifier::UntilNewDay, INT32_MAX - 10}));
    // INT32_MAX - 10 is already stored for this stat, so the sum would overflow a signed 32-bit
    // value. The refused entry must leave no trace, not even its source id.
    EXPECT_FALSE(hero->AddModifier({18, StatDefence, HeroModifier::UntilNewDay, INT32_MAX}));
    EXPECT_FALSE(hero->HasModifierFrom(18));
    // Takes away 13, 14 and 17 together. With 13 and 14 added again, sources 11 to 14 remain,
    // which makes 4.
    hero->RemoveModifiersOfSource(HeroModifier::UntilNewDay);
    EXPECT_TRUE(hero->AddModifier({13, StatLuck, HeroModifier::UntilNewDay, 2}));
    EXPECT_TRUE(hero->AddModifier({14, HeroModifier::Marker, HeroModifier::UntilNewDay, 99}));
    EXPECT_EQ(hero->Modifiers().size(), 4u);
    EXPECT_TRUE(hero->HasModifierFrom(14));
    EXPECT_FALSE(hero->HasModifierFrom(15));

    hero->NewDay();
    EXPECT_EQ(hero->GetStat(StatLuck), 0);
    EXPECT_FALSE(hero->HasModifierFrom(14));
    // The daily modifiers are gone, but the weekly 400 must already count in the points handed out
    // for the new day.
    EXPECT_EQ(hero->TravelPoints(), travel + 400);
    hero->NewWeek();
    EXPECT_EQ(hero->TravelPoints(), travel);  // the weekly bonus no longer counts
    // The battle modifier outlives both the new day and the new week and ends in AfterBattle.
    EXPECT_EQ(hero->GetStat(StatMorale), morale + 1);
    hero->AfterBattle(false);
    EXPECT_EQ(hero->GetStat(StatMorale), morale);
    EXPECT_TRUE(hero->Modifiers().empty());
    EXPECT_EQ(hero->GetArmy()[0], (CreatureStack{0, 1}));  // one peasant after losing every creature
}

TEST(Hero, AfterBattleSelectsAHumansHero)
{
    ModelWorld m;
    Player& red = m.AddPlayer(0);
    m.PlaceHero(red, {1, 1});
    Hero& second = m.PlaceHero(red, {2, 1}, Barbarian);
    // The hero placed second is used, so the selection has to come from the battle and not from
    // being first in the list.
    second.AfterBattle(true);
    EXPECT_EQ(red.CurrentHero(), &second);
    EXPECT_EQ(second.GetArmy().StackCount() > 0, true);
}

TEST(Hero, PlacementFacingAndReturnToPool)
{
    ModelWorld m;
    Player& red = m.AddPlayer(0);
    std::unique_ptr<Hero> hero = m.MakeHero();
    // AddHero takes the hero over from the unique_ptr, so the test keeps a reference to the object
    // for the checks that follow.
    Hero& placed = *hero;
    hero->Skills().Add(3, 1);
    // Gives the hero something to lose, so the checks at the end can tell a kept hero from one
    // built anew.
    hero->AddExperience(3000);
    ASSERT_TRUE(m.world.AddHero(hero, red, {4, 4}, 5, false));
    EXPECT_EQ(placed.Facing(), 5);
    EXPECT_FALSE(placed.IsOffMap());
    EXPECT_EQ(placed.Owner(), &red);
    std::unique_ptr<Hero> randomFacing = m.MakeHero(Barbarian);
    Hero& other = *randomFacing;
    ASSERT_TRUE(m.world.AddHero(randomFacing, red, {6, 4}, RandomFacingFlag, false));
    // The flag is replaced by a real direction from 0 to 7 and must not be stored as the facing.
    EXPECT_LT(other.Facing(), 8);

    auto castle = std::make_unique<TestCastle>(MapPoint{5, 4}, 0);
    TestCastle* castlePtr = castle.get();
    m.world.AddCastle(std::move(castle), false);
    ASSERT_TRUE(m.world.MoveHero({4, 4}, {5, 4}));
    EXPECT_EQ(castlePtr->entered, 1);

    const int level = placed.Level();
    const int experience = placed.Experience();
    m.world.RemoveHero(&placed, true);
    EXPECT_EQ(castlePtr->left, 1);  // the castle sees the hero go
    // While the hero was inside, it covered the castle on this cell. Removing it has to bring the
    // castle back.
    EXPECT_EQ(m.world.ObjectAt(5, 4), castlePtr);
    ASSERT_EQ(m.database.heroPool.Count(), 1);
    Hero* pooled = m.database.heroPool.At(0);
    // The pool holds the same object, not a copy. Level, experience and skills are kept, while
    // owner, place and army are reset.
    EXPECT_EQ(pooled, &placed);
    EXPECT_EQ(pooled->Level(), level);
    EXPECT_EQ(pooled->Experience(), experience);
    EXPECT_EQ(pooled->Skills().LevelOf(3), 1);
    EXPECT_EQ(pooled->Owner(), nullptr);
    EXPECT_TRUE(pooled->IsOffMap());
    EXPECT_EQ(pooled->Position(), InvalidMapPoint);
    EXPECT_EQ(pooled->ObjectUnder(), nullptr);
    EXPECT_GE(pooled->GetArmy()[0].count, 25);  // a fresh starting army
}

TEST(Hero, ObjectInfoLevelFromVisionsRoguesCastlesAndScouting)
{
    ModelWorld m;
    Player& red = m.AddPlayer(0);
    Hero& hero = m.PlaceHero(red, {1, 1});
    // Starts at -1 so that the 0 below proves the call writes the radius even when nothing grants
    // information.
    int32_t radius = -1;
    EXPECT_EQ(hero.ObjectInfoLevel(radius), 0);
    EXPECT_EQ(radius, 0);
    hero.Skills().Add(15, 0);
    EXPECT_EQ(hero.ObjectInfoLevel(radius), 0);  // basic scouting is level 0: not higher
    // Owning a castle is enough for level 1, and nothing about the hero itself has changed.
    m.world.AddCastle(std::make_unique<TestCastle>(MapPoint{8, 8}, 0), false);
    EXPECT_EQ(hero.ObjectInfoLevel(radius), 1);
    hero.Skills().Raise(15);
    hero.Skills().Raise(15);
    // Two raises take scouting from level 0 to 2. The castle still grants 1, and the result is 2,
    // so the highest source counts and they are not added up.
    EXPECT_EQ(hero.ObjectInfoLevel(radius), 2);
    EXPECT_EQ(radius, 5);
    hero.GetArmy().SetSlot(3, 36, 2);
    hero.AddTimedSpellEffect(15, 9);
    // The level stays at 2 with further sources, but the radius grows from 5 to the 9 given with
    // the timed spell.
    EXPECT_EQ(hero.ObjectInfoLevel(radius), 2);
    EXPECT_EQ(radius, 9);
}

}  // namespace
