// A hero's combat spells: the cells of each shape, the stacks each reaches, one resistance draw per
// target, the log lines, earthquake's walls, raising the dead, the recent spells, mana and the one cast
// a round.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/model/heroes/Hero.h"
#include "game/model/spells/CombatSpell.h"
#include "game/model/spells/Spell.h"
#include "tests/combat/rules/BattleTestSupport.h"
#include "tests/support/ModelTestSupport.h"
#include "tests/support/TestCreatures.h"

namespace {

constexpr int32_t MagicArrow = 0;
constexpr int32_t Resurrect = 10;
constexpr int32_t Earthquake = 16;
constexpr int32_t Curse = 24;
constexpr int32_t Fireball = 28;
constexpr int32_t Fireblast = 31;
constexpr int32_t Armageddon = 32;
constexpr int32_t Bless = 34;
constexpr int32_t ColdRing = 41;
constexpr int32_t SummonSprites = 45;

const CombatSpell& SpellOf(int32_t id)
{
    const CombatSpell* spell = QueryAs<CombatSpell>(SpellObjects().At(id));
    EXPECT_NE(spell, nullptr) << "spell " << id;
    return *spell;
}

int Count(const std::vector<int>& values, int value)
{
    return static_cast<int>(std::count(values.begin(), values.end(), value));
}

// The hero leads the attacking side with 100 spell points. CastSpell queues an event whose effects
// wait for RunEvents, so tests that look only at targets, draws or log lines stop after the cast,
// and those that cast again clear the queue first.
class SpellFixture : public BattleFixture {
protected:
    SpellFixture()
    {
        hero = model.MakeHero();
        hero->SetName(String(u"Ava"));
        hero->SetSpellPoints(100);
        attacker.hero = hero.get();
    }
    // Schools are counted from air: 0 is air and 1 is earth.
    void SetSchool(int school, int level) { hero->BaseStats()[static_cast<size_t>(StatAirSchool + school)] = level; }
    // The battle begun, the hero's side acting, no draws counted yet.
    void Begin(std::vector<CreatureStack> attackers, std::vector<CreatureStack> defenders)
    {
        Start(std::move(attackers), std::move(defenders));
        // The defender may be first to act, so turns are passed until the attacker's entry is
        // current. The limit of 20 keeps a battle that never gets there from looping, and the
        // assertion after the loop reports it.
        for (int i = 0; i < 20 && &battle.Turns().Current()->Participant() != &attacker; ++i)
            ASSERT_TRUE(battle.NextTurn());
        ASSERT_EQ(&battle.Turns().Current()->Participant(), &attacker);
        // Whatever the set-up drew or logged is dropped, so later counts belong to the cast alone.
        dice.bounds.clear();
        log.lines.clear();
    }
    SpellEvent* Queued()
    {
        return battle.Events().empty() ? nullptr : QueryAs<SpellEvent>(battle.Events().front().get());
    }
    // Resistance draws are recognised by their bound of 100; draws with other bounds, such as
    // earthquake's 4, 3, 2, 1, are not counted.
    int ResistanceDraws() const { return Count(dice.bounds, 100); }

    ModelWorld model;
    std::unique_ptr<Hero> hero;
};

struct AreaCase {
    int32_t spell;
    Point centre;
    std::vector<Point> cells;
};

TEST(SpellAreaCells, EachShapeKeepsItsCellsInTableOrderInsideTheField)
{
    const std::vector<AreaCase> cases = {
        // Shape 5 in the corner keeps 8 of its 19.
        {Fireblast, {0, 0}, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}}},
        // Shape 4, even row and odd row.
        {Fireball, {6, 4}, {{6, 3}, {7, 3}, {5, 4}, {6, 4}, {7, 4}, {6, 5}, {7, 5}}},
        {Fireball, {6, 5}, {{5, 4}, {6, 4}, {5, 5}, {6, 5}, {7, 5}, {5, 6}, {6, 6}}},
        // Shape 6: the ring without its centre; on the right edge the cells beyond go.
        {ColdRing, {6, 4}, {{6, 3}, {7, 3}, {5, 4}, {7, 4}, {6, 5}, {7, 5}}},
        {ColdRing, {12, 0}, {{11, 0}, {12, 1}}},
        // Other shapes have no area.
        {MagicArrow, {6, 4}, {}},
        {Armageddon, {6, 4}, {}},
    };
    RecordingLog log;
    Battle battle(log);
    for (const AreaCase& c : cases) {
        std::vector<Point> cells;
        battle.SpellAreaCells(SpellOf(c.spell), 0, c.centre, cells);
        // The vectors are compared in order, not as sets. ColdRing at {12, 0} keeps 2 of 6: two
        // cells fall in row -1, and {13, 0} and {13, 1} lie past the right edge.
        EXPECT_EQ(cells, c.cells) << "spell " << c.spell << " at " << c.centre.x << "," << c.centre.y;
    }
    std::vector<Point> whole;
    battle.SpellAreaCells(SpellOf(Fireblast), 0, {6, 5}, whole);
    EXPECT_EQ(whole.size(), 19u) << "away from the edges every cell is kept";
}

TEST(SpellTargetsStacks, OneStackAndTheAreasAskForATarget)
{
    const std::vector<std::pair<int32_t, bool>> cases = {
        {MagicArrow, true},  {Fireball, true},    {Fireblast, true},      {ColdRing, true},
        {Armageddon, false}, {Earthquake, false}, {SummonSprites, false},
    };
    for (const auto& [spell, asks] : cases)
        EXPECT_EQ(SpellTargetsStacks(SpellOf(spell), 0), asks) << "spell " << spell;
    // Bless reaches every own stack at expert level.
    EXPECT_TRUE(SpellTargetsStacks(SpellOf(Bless), 2));
    EXPECT_FALSE(SpellTargetsStacks(SpellOf(Bless), 3));
}

TEST_F(SpellFixture, ATwoCellStackInAnAreaIsTakenOnce)
{
    Begin({{Peasant, 10}}, {{Cavalry, 5}});
    ASSERT_EQ(D(0).Size(), 2);
    ASSERT_TRUE(D(0).Covers({11, 5}) && D(0).Covers({12, 5}));
    // Around {11, 5}, an odd row, the shape covers {11, 5} and {12, 5}, so both halves of the
    // cavalry are hit. It still appears once among the affected and gets one draw.
    ASSERT_TRUE(battle.CastSpell(SpellOf(Fireball), {11, 5}, nullptr));
    ASSERT_NE(Queued(), nullptr);
    EXPECT_EQ(Queued()->Affected(), std::vector<BattleUnit*>{&D(0)});
    EXPECT_EQ(ResistanceDraws(), 1);
}

struct ResistCase {
    int32_t spell;
    bool onOwnStack;
    int draw;
    bool affected;
};

TEST_F(SpellFixture, OneResistanceDrawPerTargetAndOnlyHarmfulSpellsAreResisted)
{
    const std::vector<ResistCase> cases = {
        {MagicArrow, false, 39, false}, {MagicArrow, false, 40, true},  // damage
        {Curse, false, 0, false},       {Curse, false, 40, true},  // a harmful effect
        {Bless, true, 0, true},  // beneficial: never resisted
    };
    Begin({{Peasant, 10}}, {{Pikeman, 10}});
    // A draw below the resistance of 40 stops the spell: 39 does, 40 does not. Bless makes its
    // draw like the others, but even 0 has no effect on it.
    for (const ResistCase& c : cases) {
        BattleUnit& target = c.onOwnStack ? A(0) : D(0);
        target.stats[StatResistance] = 40;
        // The queued spell is dropped unrun, so nothing is paid, the side is not marked as having
        // cast this round, and the next case can cast again with its own event at the front.
        battle.ClearEvents();
        dice.bounds.clear();
        dice.Script({c.draw});
        ASSERT_TRUE(battle.CastSpell(SpellOf(c.spell), target.cell, &target)) << "spell " << c.spell;
        ASSERT_NE(Queued(), nullptr);
        EXPECT_EQ(ResistanceDraws(), 1) << "spell " << c.spell;
        EXPECT_EQ(Queued()->Affected().size(), c.affected ? 1u : 0u) << "spell " << c.spell << " draw " << c.draw;
        EXPECT_EQ(Queued()->Resisting().size(), c.affected ? 0u : 1u) << "spell " << c.spell << " draw " << c.draw;
        target.stats[StatResistance] = 0;
    }
}

TEST_F(SpellFixture, LogLinesOfACastAResisterAndTheDamage)
{
    Begin({{Peasant, 10}}, {{Pikeman, 10}, {Pikeman, 10}, {Pikeman, 10}});
    // Three enemy stacks in one fireball, nobody resisting: the damage without a target.
    D(0).SetCell({6, 4});
    // Row 4 is even, so all three cells belong to the shape-4 area around {6, 4}.
    D(1).SetCell({7, 4});
    D(2).SetCell({6, 5});
    log.lines.clear();
    ASSERT_TRUE(battle.CastSpell(SpellOf(Fireball), {6, 4}, nullptr));
    // Damage with a null target gives the figure before a single stack's resistance, which is what
    // the line for several stacks shows.
    const auto& fireball = static_cast<const DamageSpell&>(SpellOf(Fireball));
    EXPECT_EQ(
        log.lines,
        (std::vector<std::string>{
            "#S0#FAAAAva casts Fireball.",
            "#S0#FAAAThe Fireball spell does " + std::to_string(fireball.Damage(hero.get(), nullptr)) + " damage.",
        }));

    // One stack hit: the damage against it, its resistance counted.
    battle.ClearEvents();
    log.lines.clear();
    D(0).stats[StatFirstSpellResistance + AirSchool] = 50;
    const auto& arrow = static_cast<const DamageSpell&>(SpellOf(MagicArrow));
    ASSERT_TRUE(battle.CastSpell(arrow, D(0).cell, &D(0)));
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0], "#S0#FAAAAva casts Magic Arrow to Pikemen.");
    EXPECT_EQ(log.lines[1],
              "#S0#FAAAThe Magic Arrow spell does " + std::to_string(arrow.Damage(hero.get(), &D(0))) + " damage.");
    // Without this the check above would also pass if the log used the figure without a target.
    EXPECT_NE(arrow.Damage(hero.get(), &D(0)), arrow.Damage(hero.get(), nullptr))
        << "the resistance shows in the figure";

    // One resister and nobody hit: the cast and the resist line.
    battle.ClearEvents();
    log.lines.clear();
    D(0).stats[StatResistance] = 50;
    // 10 is below the resistance of 50, so the stack resists and no damage line follows.
    dice.Script({10});
    ASSERT_TRUE(battle.CastSpell(arrow, D(0).cell, &D(0)));
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"#S0#FAAAAva casts Magic Arrow to Pikemen.",
                                        "#S0#FAAAThe Pikemen resist the spell."}));

    // Two resisters: the cast line alone.
    battle.ClearEvents();
    log.lines.clear();
    D(1).stats[StatResistance] = 50;
    // Moves the third stack out of the area, leaving two targets for the two scripted draws. D(0)
    // keeps its resistance of 50 from above.
    D(2).SetCell({12, 10});
    dice.Script({10, 10});
    ASSERT_TRUE(battle.CastSpell(SpellOf(Fireball), {6, 4}, nullptr));
    ASSERT_EQ(Queued()->Resisting().size(), 2u);
    EXPECT_EQ(log.lines, std::vector<std::string>{"#S0#FAAAAva casts Fireball."});
}

// Three reasons for a refusal, with the checks afterwards covering them together: a refused cast
// must leave the queue, the turn order, the log, the mana, the recent list and even the sequence
// of random draws untouched.
TEST_F(SpellFixture, ASpellThatReachesNobodyQueuesLogsAndSpendsNothing)
{
    Begin({{Peasant, 10}}, {{Pikeman, 10}});
    log.lines.clear();
    EXPECT_FALSE(battle.CastSpell(SpellOf(Fireball), {6, 0}, nullptr)) << "an empty area";
    EXPECT_FALSE(battle.CastSpell(SpellOf(MagicArrow), {6, 0}, nullptr)) << "no stack given";
    EXPECT_FALSE(battle.CastSpell(SpellOf(Earthquake), {6, 0}, nullptr)) << "no siege";
    EXPECT_FALSE(battle.EventsQueued());
    EXPECT_EQ(battle.Turns().Interrupting(), nullptr);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(hero->SpellPoints(), 100);
    EXPECT_TRUE(hero->RecentSpells().empty());
    EXPECT_EQ(ResistanceDraws(), 0);
}

TEST_F(SpellFixture, TheCasterStandsInFrontAndPaysWhenTheSpellLandsOncePerRound)
{
    Begin({{Peasant, 10}}, {{Pikeman, 10}});
    // Taken before the cast, while the stack's entry is current; the caster's entry then stands in
    // its place until NextTurn gives the turn back.
    TurnEntry* acting = battle.Turns().Current();
    ASSERT_TRUE(battle.CastSpell(SpellOf(MagicArrow), D(0).cell, &D(0)));
    ASSERT_NE(battle.Turns().Interrupting(), nullptr);
    EXPECT_EQ(battle.Turns().Current(), battle.Turns().Interrupting());
    EXPECT_EQ(hero->SpellPoints(), 100) << "nothing is paid before the spell lands";
    EXPECT_FALSE(attacker.CastThisRound());
    // The recent list is filled at the cast, while mana and the mark for the round wait until
    // RunEvents lands the spell.
    EXPECT_EQ(hero->RecentSpells(), std::vector<uint16_t>{MagicArrow});
    RunEvents();
    EXPECT_EQ(hero->SpellPoints(), 100 - GetSpellManaCost(MagicArrow, hero.get()));
    EXPECT_TRUE(attacker.CastThisRound());
    EXPECT_EQ(D(0).TotalHitPoints(), 250 - 10) << "spell power 1 x 10";
    battle.NextTurn();
    EXPECT_EQ(battle.Turns().Current(), acting) << "the acting stack's turn goes on after the spell";
    battle.NewRound();
    EXPECT_FALSE(attacker.CastThisRound()) << "a new round clears the mark";
}

TEST_F(SpellFixture, ASummonStandsOnTheAttackersFirstStack)
{
    Begin({{Peasant, 10}}, {{Pikeman, 10}});
    // Neither a cell nor a stack is given, hence {-1, -1} and null; the attacker's first stack
    // serves as the target and even takes a resistance draw.
    ASSERT_TRUE(battle.CastSpell(SpellOf(SummonSprites), {-1, -1}, nullptr));
    EXPECT_EQ(Queued()->Affected(), std::vector<BattleUnit*>{&A(0)});
    EXPECT_EQ(ResistanceDraws(), 1);
}

TEST_F(SpellFixture, RaisingTheDeadSkipsACorpseUnderALivingStack)
{
    SetSchool(0, 3);  // Resurrect is an air spell
    Begin({{Peasant, 10}, {Peasant, 10}, {Pikeman, 10}}, {{Pikeman, 10}});
    for (size_t i : {size_t{0}, size_t{1}}) {
        int32_t damage = 1000;
        A(i).TakeDamage(damage);
        ASSERT_TRUE(A(i).IsGone());
    }
    // The pikemen now stand on the second corpse, so its cell is taken; only the first remains to
    // be raised, both in the list of stacks and in the list of cells.
    A(2).SetCell(A(1).cell);
    std::vector<BattleUnit*> stacks;
    battle.CollectMassSpellTargets(SpellOf(Resurrect), stacks);
    EXPECT_EQ(stacks, std::vector<BattleUnit*>{&A(0)});
    std::vector<Point> cells;
    battle.MassSpellCells(SpellOf(Resurrect), cells);
    EXPECT_EQ(cells, std::vector<Point>{A(0).cell});
}

// bounds shows how the walls are picked: each draw is among the candidates still left, so its
// bound falls by one, and drawn is the smaller of the level's number and the standing walls. Level
// 3 with two walls standing gives bounds 2, 1 instead of 4, 3, 2, 1.
struct QuakeCase {
    int level;
    std::vector<int> destroyed;  // walls down before the cast
    size_t drawn;
    std::vector<int> bounds;  // the draws among the candidates
};

TEST_F(SpellFixture, EarthquakeDrawsItsNumberOfStandingWalls)
{
    const std::vector<QuakeCase> cases = {
        {3, {}, 4, {4, 3, 2, 1}},  // expert: four draws, every wall
        {2, {}, 3, {4, 3, 2}},  // advanced: three of four
        {3, {1, 8}, 2, {2, 1}},  // fewer standing than draws: all of them
        {3, {1, 3, 8, 10}, 0, {}},  // none standing: no cast
    };
    SiegeWorks works;
    works.fortified = true;
    attacker.army.SetSlot(0, Peasant, 10);
    defender.army.SetSlot(0, Pikeman, 10);
    for (const QuakeCase& c : cases) {
        // A battle per case, because the walls torn down belong to the siege of that battle and
        // would be missing in the next case.
        Battle siegeBattle(log);
        siegeBattle.Setup(attacker, defender, &works);
        siegeBattle.NewRound();
        ASSERT_TRUE(siegeBattle.EnsureTurn());
        for (int i = 0; i < 20 && &siegeBattle.Turns().Current()->Participant() != &attacker; ++i)
            ASSERT_TRUE(siegeBattle.NextTurn());
        Siege& siege = *siegeBattle.GetSiege();
        // Walls 1, 3, 8 and 10 are the four candidates; the last case takes them all down before
        // the cast.
        for (int wall : c.destroyed)
            siege.Element(wall).TakeDamage(1000);
        SetSchool(1, c.level);  // Earthquake is an earth spell
        dice.bounds.clear();
        const bool cast = siegeBattle.CastSpell(SpellOf(Earthquake), {-1, -1}, nullptr);
        EXPECT_EQ(cast, c.drawn > 0) << "level " << c.level;
        EXPECT_EQ(dice.bounds, c.bounds) << "level " << c.level;
        if (cast) {
            auto* quake = QueryAs<SpellEvent>(siegeBattle.Events().front().get());
            ASSERT_NE(quake, nullptr);
            EXPECT_EQ(quake->Elements().size(), c.drawn);
            // The picked walls are still standing: damage comes when the event runs, and walls
            // already down were not picked.
            for (SiegeElement* element : quake->Elements())
                EXPECT_FALSE(element->Destroyed());
        } else {
            EXPECT_FALSE(siegeBattle.EventsQueued());
        }
        EXPECT_TRUE(hero->RecentSpells().empty()) << "earthquake is not listed as recently cast";
    }
}

}  // namespace
