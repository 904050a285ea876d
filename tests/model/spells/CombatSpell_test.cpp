/*
 * Runs the real combat spells against a fake battle, fake stacks and a fake caster, and checks
 * their effects, damage, targeting, raising and summoning. A test sets the hero's power or school
 * level, fetches a spell by its id, asks CanTarget and calls Apply. The spell then changes the
 * stack through the SpellTarget interface and reports to the battle and the caster, which only
 * record what they are told. The expected numbers rest on the creature table and the real spell
 * data, so a change to either can break them.
 */
#include "game/model/armies/CreatureTable.h"
#include "game/model/spells/CombatSpell.h"

#include "tests/support/TerrainTestSupport.h"
#include "tests/support/TestCreatures.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class FakeBattle : public CombatSpellBattle {
public:
    std::vector<std::pair<std::string, Point>> texts;
    struct Summoned {
        int32_t side;
        CreatureStack stack;
        Point cell;
    };
    std::vector<Summoned> summoned;
    std::vector<Point> occupied;
    bool siege = false;
    bool wall = false;

    // Any value whose low seven bits differ from FreeBattleCell would do for a taken cell; 5 is
    // used throughout these tests. Cells in occupied must lie inside the grid.
    void BuildPassability(ByteGrid& grid) override
    {
        grid.Fill(FreeBattleCell);
        for (const Point& cell : occupied)
            grid.At(cell.x, cell.y) = 5;
    }
    // Only records the stack. Its cell is not added to occupied, so a test that summons twice must
    // block cells itself.
    void AddSummonedStack(int32_t side, const CreatureStack& stack, Point cell) override
    {
        summoned.push_back({side, stack, cell});
    }
    bool HasSiege() const override { return siege; }
    bool HasStandingWall() const override { return wall; }
    void ShowFloatingText(const String& text, Point cell) override { texts.push_back({text.ToUtf8(), cell}); }
};

// A stack with the bookkeeping of a real one: hit points per creature, a first count to restore to.
class FakeStack : public SpellTarget {
public:
    FakeStack(FakeBattle& battle, CreatureId id, int32_t n, int32_t onSide) : m_battle(battle)
    {
        creature = id;
        count = n;
        initial = n;
        side = onSide;
        // FullHealth looks up the creature in the table, so creature must be set before this.
        topHitPoints = FullHealth();
        cell = {6, 5};
    }
    int32_t initial;
    int healed = 0;

    // The bonus is read on each call, so an effect that changes it moves the limit for healing,
    // raising and damage at once.
    int32_t FullHealth() const
    {
        return CreatureTable[static_cast<size_t>(creature)].hitPoints + stats[StatHitPointBonus];
    }
    CombatSpellBattle& Battle() override { return m_battle; }
    bool CanRestore() const override { return count < initial || topHitPoints < FullHealth(); }
    void Heal(int32_t hp) override
    {
        healed += hp;
        topHitPoints = std::min(FullHealth(), topHitPoints + hp);
    }
    // Puts the top creature's hit points and the gift into one pool and pays for each further
    // creature from it, up to the first count. Six skeletons of 4 hit points, the top one at 1,
    // given 80: the pool is 81, four creatures cost 16, and the count is back at 10 with the top
    // one held to 4. A wiped-out stack starts from one creature and ignores its old top hit
    // points.
    int32_t Resurrect(int32_t hp) override
    {
        int64_t pool = int64_t{topHitPoints} + hp;
        int32_t restored = 0;
        const int32_t before = count;
        if (count == 0)
            pool = hp;
        int32_t creatures = std::max(count, 1);
        // The comparison is strict so that the top creature keeps at least 1 hit point: a pool of
        // exactly one full creature stays with it instead of raising another with none.
        while (pool > FullHealth() && creatures < initial) {
            pool -= FullHealth();
            ++creatures;
        }
        count = creatures;
        topHitPoints = static_cast<int32_t>(std::min<int64_t>(pool, FullHealth()));
        restored = count - before;
        state = 0;
        return restored;
    }
    // Works on the stack's total hit points and rounds the survivors up, as a wounded creature
    // still counts. 100 peasants of 2 hit points taking 50 keep 150, so 75 remain and 25 is
    // returned. The damage is passed by reference: when it wipes out the stack it is cut to what
    // the stack had, so the caller can credit the real amount.
    int32_t TakeDamage(int32_t& damage) override
    {
        const int64_t total = int64_t{count - 1} * FullHealth() + topHitPoints;
        if (damage >= total) {
            damage = static_cast<int32_t>(total);
            const int32_t killed = count;
            count = 0;
            state = StackDestroyed;
            return killed;
        }
        int64_t left = total - damage;
        const int32_t remaining = static_cast<int32_t>((left + FullHealth() - 1) / FullHealth());
        const int32_t killed = count - remaining;
        count = remaining;
        topHitPoints = static_cast<int32_t>(left - int64_t{remaining - 1} * FullHealth());
        return killed;
    }

private:
    FakeBattle& m_battle;
};

class FakeCaster : public SpellCaster {
public:
    // The side is given apart from the hero, so one hero can serve as the caster of both sides in
    // a test.
    FakeCaster(FakeBattle& battle, const Hero* hero, int32_t side) : m_battle(battle), m_hero(hero), m_side(side) { }
    int32_t dealt = 0;
    const Hero* CasterHero() const override { return m_hero; }
    int32_t Side() const override { return m_side; }
    void AddDamageDealt(int32_t damage) override { dealt += damage; }
    CombatSpellBattle& Battle() override { return m_battle; }

private:
    FakeBattle& m_battle;
    const Hero* m_hero;
    int32_t m_side;
};

constexpr CreatureId LivingArmor = 14;

class CombatSpellTest : public ::testing::Test {
protected:
    CombatSpellTest() : player(terrain.AddPlayer(0)), hero(terrain.PlaceHero(player, {1, 1}, Knight)) { SetPower(5); }
    // Adds the difference between the wanted and the present total, so the result does not depend
    // on what else gives the hero spell power. SetSchool, in contrast, overwrites the hero's own
    // bonus.
    void SetPower(int32_t power) { hero.OwnBonuses()[StatSpellPower] += power - hero.GetStat(StatSpellPower); }
    void SetSchool(int school, int32_t level) { hero.OwnBonuses()[StatAirSchool + school] = level; }
    // The id must belong to a combat spell: QueryAs gives null for anything else, and the
    // reference needs an object.
    const CombatSpell& SpellOf(int id) { return *QueryAs<CombatSpell>(SpellObjects().At(id)); }

    // The order of these members matters: the player and hero live in the terrain, and the caster
    // keeps the battle and the hero's address, so each must be built after what it uses.
    TerrainWorld terrain{8, 8};
    Player& player;
    Hero& hero;
    FakeBattle battle;
    FakeCaster caster{battle, &hero, 0};
};

TEST_F(CombatSpellTest, HasteTwiceRenewsWithoutStacking)
{
    FakeStack stack(battle, Peasant, 10, 0);
    const CombatSpell& haste = SpellOf(2);
    ASSERT_TRUE(haste.CanTarget(caster, stack));
    ASSERT_TRUE(haste.Apply(caster, stack));
    EXPECT_EQ(stack.stats[StatSpeedBonus], 3);
    ASSERT_EQ(stack.effects.size(), 1u);
    EXPECT_EQ(stack.effects[0].rounds, 5);
    stack.effects[0].rounds = 1;
    SetPower(7);
    haste.Apply(caster, stack);
    EXPECT_EQ(stack.stats[StatSpeedBonus], 3);
    ASSERT_EQ(stack.effects.size(), 1u);
    // The rounds are replaced by the new power, 7, and not added to the 1 that was left; the speed
    // bonus likewise stays 3 instead of becoming 6.
    EXPECT_EQ(stack.effects[0].rounds, 7);
    stack.RemoveEffectAt(0);
    EXPECT_EQ(stack.stats[StatSpeedBonus], 0);
    EXPECT_TRUE(stack.effects.empty());
}

TEST_F(CombatSpellTest, PowerZeroGivesAZeroRoundEffect)
{
    SetPower(0);
    FakeStack stack(battle, Peasant, 10, 0);
    SpellOf(3).Apply(caster, stack);  // Shield
    ASSERT_EQ(stack.effects.size(), 1u);
    EXPECT_EQ(stack.effects[0].rounds, 0);
    SetPower(-4);
    FakeStack other(battle, Peasant, 10, 0);
    SpellOf(3).Apply(caster, other);
    // A negative power is held to zero rounds, and the effect is still attached.
    EXPECT_EQ(other.effects[0].rounds, 0);
}

TEST_F(CombatSpellTest, DisruptingRaysAccumulateAndDispelGivesThemBack)
{
    FakeStack stack(battle, Peasant, 10, 1);
    stack.stats[StatDefence] = 10;
    const CombatSpell& ray = SpellOf(4);
    ray.Apply(caster, stack);
    ray.Apply(caster, stack);
    // Each ray takes 3, so 10 becomes 4. Unlike Haste, every cast keeps a record of its own, and
    // dispelling must undo both to get back to 10.
    EXPECT_EQ(stack.stats[StatDefence], 4);
    ASSERT_EQ(stack.effects.size(), 2u);
    EXPECT_EQ(stack.effects[0].rounds, PermanentEffect);
    EXPECT_EQ(stack.effects[1].rounds, PermanentEffect);
    const CombatSpell& dispel = SpellOf(36);
    FakeCaster enemy(battle, &hero, 1);
    ASSERT_TRUE(dispel.CanTarget(enemy, stack));
    dispel.Apply(enemy, stack);
    EXPECT_EQ(stack.stats[StatDefence], 10);
    EXPECT_TRUE(stack.effects.empty());
    EXPECT_FALSE(dispel.CanTarget(enemy, stack));  // nothing left to dispel
}

TEST_F(CombatSpellTest, BlessOnACursedStackLiftsTheCurseFirst)
{
    FakeStack stack(battle, Peasant, 10, 0);
    FakeCaster enemy(battle, &hero, 1);
    SpellOf(24).Apply(enemy, stack);  // Curse
    EXPECT_EQ(stack.damageMode, -1);
    SpellOf(34).Apply(caster, stack);  // Bless
    EXPECT_EQ(stack.damageMode, 1);
    ASSERT_EQ(stack.effects.size(), 1u);
    EXPECT_EQ(stack.effects[0].spell->Id(), 34u);
    stack.RemoveEffectsOf(34);
    // Had the curse only been covered up, removing Bless would bring back -1 or leave a wrong sum;
    // 0 shows that it was really gone.
    EXPECT_EQ(stack.damageMode, 0);
}

TEST_F(CombatSpellTest, MagicArrowDamage)
{
    SetSchool(AirSchool, 1);
    // static_cast checks nothing at run time, so spell 0 must stay a DamageSpell.
    const DamageSpell& arrow = static_cast<const DamageSpell&>(SpellOf(0));
    FakeStack stack(battle, Peasant, 100, 1);
    EXPECT_EQ(arrow.Damage(&hero, nullptr), 50);
    EXPECT_EQ(arrow.Damage(&hero, &stack), 50);
    stack.stats[StatFirstSpellResistance + AirSchool] = 30;
    // 50 x (100 - 30) / 100 = 35.
    EXPECT_EQ(arrow.Damage(&hero, &stack), 35);
    // Resistance is held to 0-100: more than all never heals, less than none never adds.
    stack.stats[StatFirstSpellResistance + AirSchool] = 250;
    EXPECT_EQ(arrow.Damage(&hero, &stack), 0);
    stack.stats[StatFirstSpellResistance + AirSchool] = -80;
    EXPECT_EQ(arrow.Damage(&hero, &stack), 50);

    FakeStack armor(battle, LivingArmor, 10, 1);
    // Living armor takes a quarter: 50 / 4 is 12 after rounding down.
    EXPECT_EQ(arrow.Damage(&hero, &armor), 12);
    armor.stats[StatFirstSpellResistance + AirSchool] = 90;
    // With 90 percent resistance, a quarter of 5 and a tenth of 12 both round down to 1, so this
    // does not fix the order of the two reductions.
    EXPECT_EQ(arrow.Damage(&hero, &armor), 1);

    hero.OwnBonuses()[StatSpellEffectPercent] = 20;
    EXPECT_EQ(arrow.Damage(&hero, nullptr), 60);
    String line;
    // The description has no target, so it shows the hero's amount with the 20 percent added, 50 x
    // 120 / 100 = 60, before any resistance.
    EXPECT_EQ(arrow.Describe(line, &hero).ToUtf8(), "Does 60 points of damage.");
    EXPECT_EQ(arrow.Damage(nullptr, nullptr), 0);
}

TEST_F(CombatSpellTest, DamageKillsShowsAndCountsForTheOtherSide)
{
    SetSchool(AirSchool, 1);
    const CombatSpell& arrow = SpellOf(0);
    FakeStack enemy(battle, Peasant, 100, 1);  // peasants have 2 hit points
    enemy.cell = {9, 4};
    ASSERT_TRUE(arrow.Apply(caster, enemy));
    EXPECT_EQ(enemy.count, 75);
    EXPECT_EQ(caster.dealt, 50);
    ASSERT_EQ(battle.texts.size(), 1u);
    EXPECT_EQ(battle.texts[0].first, "50 (-25)");
    EXPECT_EQ(battle.texts[0].second, (Point{9, 4}));

    // Damage beyond what a stack has counts only what it had; damage to one's own side counts nothing.
    FakeStack few(battle, Peasant, 3, 1);
    arrow.Apply(caster, few);
    EXPECT_EQ(few.state, StackDestroyed);
    // Three peasants had 6 hit points, so the total goes from 50 to 56, while the floating text
    // below still shows the spell's full 50.
    EXPECT_EQ(caster.dealt, 56);
    EXPECT_EQ(battle.texts[1].first, "50 (-3)");
    FakeStack own(battle, Peasant, 100, 0);
    arrow.Apply(caster, own);
    EXPECT_EQ(caster.dealt, 56);
}

TEST_F(CombatSpellTest, CureRemovesHarmfulEffectsThenHeals)
{
    FakeStack stack(battle, Archer, 5, 0);
    FakeCaster enemy(battle, &hero, 1);
    SpellOf(13).Apply(enemy, stack);  // Slow, harmful
    SpellOf(2).Apply(caster, stack);  // Haste, beneficial
    SpellOf(26).Apply(enemy, stack);  // Weakness, harmful
    // Slow's -3 and Haste's +3 are both in force and cancel out. After the cure only Haste is
    // left, so the bonus must become 3.
    EXPECT_EQ(stack.stats[StatSpeedBonus], 0);
    EXPECT_EQ(stack.stats[StatAttack], -3);
    stack.topHitPoints = 4;
    const CombatSpell& cure = SpellOf(37);
    ASSERT_TRUE(cure.CanTarget(caster, stack));
    cure.Apply(caster, stack);
    ASSERT_EQ(stack.effects.size(), 1u);
    EXPECT_EQ(stack.effects[0].spell->Id(), 2u);
    EXPECT_EQ(stack.stats[StatSpeedBonus], 3);
    EXPECT_EQ(stack.stats[StatAttack], 0);
    // The fake adds up the amount it was offered, before the limit: 4 + 25 would be 29, but the
    // top archer stops at 10.
    EXPECT_EQ(stack.healed, 25);  // 5 x A 5
    EXPECT_EQ(stack.topHitPoints, 10);

    // A whole stack without effects has nothing to cure.
    FakeStack healthy(battle, Archer, 5, 0);
    EXPECT_FALSE(cure.CanTarget(caster, healthy));
    healthy.topHitPoints = 9;
    EXPECT_TRUE(cure.CanTarget(caster, healthy));
}

TEST_F(CombatSpellTest, ImmunitiesAndAntiMagic)
{
    FakeStack bird(battle, Firebird, 2, 1);
    EXPECT_FALSE(SpellOf(28).CanTarget(caster, bird));  // Fireball: fire
    EXPECT_TRUE(SpellOf(0).CanTarget(caster, bird));  // Magic Arrow: air

    FakeStack stack(battle, Peasant, 10, 0);
    SpellOf(2).Apply(caster, stack);
    SetSchool(WaterSchool, 3);
    const CombatSpell& antiMagic = SpellOf(42);
    antiMagic.Apply(caster, stack);
    // 31 sets the five lowest bits. Beneficial spells are refused as well, even from the stack's
    // own side and even a second cast of this spell, until the effect is removed.
    EXPECT_EQ(stack.immunityMask, 31);
    EXPECT_EQ(stack.stats[StatSpeedBonus], 0);  // Haste went first
    ASSERT_EQ(stack.effects.size(), 1u);
    for (int id : {2, 22, 34, 42, 14})
        EXPECT_FALSE(SpellOf(id).CanTarget(caster, stack)) << id;
    stack.RemoveEffectAt(0);
    EXPECT_EQ(stack.immunityMask, 0);
    EXPECT_TRUE(SpellOf(2).CanTarget(caster, stack));
}

TEST_F(CombatSpellTest, TargetFlagsSidesAndKinds)
{
    FakeStack own(battle, Peasant, 10, 0);
    FakeStack enemy(battle, Peasant, 10, 1);
    FakeStack undead(battle, Skeleton, 10, 0);
    FakeStack lifeless(battle, LivingArmor, 10, 0);
    FakeStack archers(battle, Archer, 10, 0);
    const CombatSpell& bless = SpellOf(34);  // 121: own side, lifeless, living, any shots
    const CombatSpell& arrow = SpellOf(0);  // 126: other side... and own? 126 = 2|4|8|16|32|64
    const CombatSpell& precision = SpellOf(6);  // 93: own side, undead, living, with shots only
    EXPECT_TRUE(bless.CanTarget(caster, own));
    EXPECT_FALSE(bless.CanTarget(caster, enemy));
    EXPECT_FALSE(bless.CanTarget(caster, undead));
    EXPECT_TRUE(bless.CanTarget(caster, lifeless));
    EXPECT_FALSE(arrow.CanTarget(caster, own));
    EXPECT_TRUE(arrow.CanTarget(caster, enemy));
    EXPECT_FALSE(precision.CanTarget(caster, own));
    EXPECT_TRUE(precision.CanTarget(caster, archers));
    EXPECT_FALSE(precision.CanTarget(caster, lifeless));
    // A destroyed stack is out of reach of every spell but raising.
    own.state = StackDestroyed;
    // The same stack was accepted above, so only its state can be the reason for the refusal.
    EXPECT_FALSE(bless.CanTarget(caster, own));
}

TEST_F(CombatSpellTest, RaisingTheDead)
{
    SetPower(2);
    const CombatSpell& animate = SpellOf(30);  // own undead only
    FakeStack skeletons(battle, Skeleton, 10, 0);
    EXPECT_FALSE(animate.CanTarget(caster, skeletons));  // nothing to restore
    // TakeDamage needs a variable it can write to. Ten skeletons have 40 hit points; 21 are left,
    // which makes five whole ones and one with 1.
    int32_t damage = 19;  // four and three quarters of a skeleton
    skeletons.TakeDamage(damage);
    ASSERT_EQ(skeletons.count, 6);
    EXPECT_TRUE(animate.CanTarget(caster, skeletons));
    animate.Apply(caster, skeletons);  // 2 x 40 = 80 hit points
    EXPECT_EQ(skeletons.count, 10);

    FakeStack wiped(battle, Skeleton, 3, 0);
    int32_t all = 1000;
    wiped.TakeDamage(all);
    ASSERT_EQ(wiped.state, StackDestroyed);
    EXPECT_TRUE(animate.CanTarget(caster, wiped));
    EXPECT_TRUE(animate.CanTargetDestroyed());
    FakeStack peasants(battle, Peasant, 10, 0);
    int32_t some = 5;
    // 15 of 20 hit points are left, so the stack has something to restore and only its kind can
    // make Animate refuse it.
    peasants.TakeDamage(some);
    EXPECT_FALSE(animate.CanTarget(caster, peasants));  // not undead
    EXPECT_TRUE(SpellOf(10).CanTarget(caster, peasants));  // Resurrect: the living
}

TEST_F(CombatSpellTest, BlindPrayerAndEarthquake)
{
    FakeStack enemy(battle, Peasant, 10, 1);
    SetSchool(FireSchool, 2);
    SpellOf(25).Apply(caster, enemy);  // Blind, advanced: retaliation factor 4
    EXPECT_EQ(enemy.disabled, 1);
    // The factor is 1 when no effect is in force, so removing Blind must return it to 1 and not to
    // 0.
    EXPECT_EQ(enemy.retaliationFactor, 4);
    enemy.RemoveEffectsOf(25);
    EXPECT_EQ(enemy.disabled, 0);
    EXPECT_EQ(enemy.retaliationFactor, 1);

    FakeStack own(battle, Peasant, 10, 0);
    SpellOf(43).Apply(caster, own);  // Prayer, none: 2
    EXPECT_EQ(own.stats[StatAttack], 2);
    EXPECT_EQ(own.stats[StatDefence], 2);
    EXPECT_EQ(own.stats[StatSpeedBonus], 2);
    own.RemoveEffectAt(0);
    EXPECT_EQ(own.stats[StatAttack], 0);
    EXPECT_EQ(own.stats[StatSpeedBonus], 0);

    const CombatSpell& quake = SpellOf(16);
    EXPECT_FALSE(quake.CanTarget(caster, enemy));
    // The conditions are switched on one at a time: a siege alone is not enough, a wall must also
    // be standing.
    battle.siege = true;
    EXPECT_FALSE(quake.CanTarget(caster, enemy));
    battle.wall = true;
    EXPECT_TRUE(quake.CanTarget(caster, enemy));
    EXPECT_FALSE(quake.CanTarget(caster, own));  // only the defender's side
    EXPECT_TRUE(quake.Apply(caster, enemy));
    // The quake is aimed through a stack but does it no harm.
    EXPECT_EQ(enemy.count, 10);
}

TEST_F(CombatSpellTest, SummonPlacesOnTheCastersEdge)
{
    SetPower(3);
    // Apply needs some target, but this one has no say in the place: it stands at 6, 5 and the
    // summoned stack appears in column 0.
    FakeStack any(battle, Peasant, 1, 0);
    const CombatSpell& air = SpellOf(11);  // Air Elemental, one cell: 3 x 3
    ASSERT_TRUE(air.Apply(caster, any));
    ASSERT_EQ(battle.summoned.size(), 1u);
    EXPECT_EQ(battle.summoned[0].side, 0);
    EXPECT_EQ(battle.summoned[0].stack.type, 42);
    EXPECT_EQ(battle.summoned[0].stack.count, 9);
    EXPECT_EQ(battle.summoned[0].cell.x, 0);

    // A full first column moves the summoning one column inward.
    for (int32_t row = 0; row < BattleFieldHeight; ++row)
        battle.occupied.push_back({0, row});
    air.Apply(caster, any);
    // The passability is built anew for each cast, so the cells blocked since the first one count.
    EXPECT_EQ(battle.summoned[1].cell.x, 1);
}

TEST_F(CombatSpellTest, FindCellForTwoCellCreaturesAndAFullField)
{
    ByteGrid grid;
    ASSERT_TRUE(grid.Init(BattleFieldWidth, BattleFieldHeight));
    grid.Fill(FreeBattleCell);
    Point cell;
    ASSERT_TRUE(SummonSpell::FindCell(grid, 1, true, cell));
    // For side 1 the tail takes column 12, so the creature's own cell is in column 11.
    EXPECT_EQ(cell.x, 11);
    // Only row 6 has a free tail in column 12.
    for (int32_t row = 0; row < BattleFieldHeight; ++row)
        if (row != 6)
            grid.At(12, row) = 5;
    // Column 10 is free too, but the search tries every row of the column nearest the edge before
    // it moves inward.
    ASSERT_TRUE(SummonSpell::FindCell(grid, 1, true, cell));
    EXPECT_EQ(cell, (Point{11, 6}));
    // A cell marked with flags above the low seven bits still counts as free.
    grid.Fill(5);
    grid.At(3, 9) = 0x80 | FreeBattleCell;
    ASSERT_TRUE(SummonSpell::FindCell(grid, 0, false, cell));
    EXPECT_EQ(cell, (Point{3, 9}));
    // Nowhere to stand: the search ends instead of walking off the field.
    grid.Fill(5);
    EXPECT_FALSE(SummonSpell::FindCell(grid, 0, false, cell));
    EXPECT_FALSE(SummonSpell::FindCell(grid, 1, true, cell));

    for (int32_t x = 0; x < BattleFieldWidth; ++x)
        for (int32_t row = 0; row < BattleFieldHeight; ++row)
            battle.occupied.push_back({x, row});
    FakeStack any(battle, Peasant, 1, 0);
    // With no free cell the spell must report failure and hand no stack to the battle.
    EXPECT_FALSE(SpellOf(11).Apply(caster, any));
    EXPECT_TRUE(battle.summoned.empty());
}

}  // namespace
