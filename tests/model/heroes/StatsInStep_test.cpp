// Skills and artifacts keep a hero's stats in step: applying then removing any of them returns every
// stat to where it was.
#include "tests/support/ModelTestSupport.h"

#include "game/model/heroes/SecondarySkillTable.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// The list writes straight into the table it was given, so the table must outlive it. Raising
// takes the old level's amount out before adding the new one: Estates goes from 250 to 500, where
// simply adding the rows would give 750.
TEST(SkillList, RaisingReplacesTheRowOfTheOldLevel)
{
    StatTable bonus{};
    SkillList skills(bonus);
    ASSERT_TRUE(skills.Add(SkillEstates, 0));
    EXPECT_EQ(bonus[StatGoldIncome], 250);
    ASSERT_TRUE(skills.Raise(SkillEstates));
    EXPECT_EQ(bonus[StatGoldIncome], 500);
    EXPECT_EQ(skills.LevelOf(SkillEstates), 1);
    ASSERT_TRUE(skills.Raise(SkillEstates));
    EXPECT_EQ(bonus[StatGoldIncome], 1000);
    // Expert is the top: a further raise is refused instead of reading the next skill's row.
    EXPECT_FALSE(skills.Raise(SkillEstates));
    EXPECT_EQ(bonus[StatGoldIncome], 1000);
    EXPECT_EQ(bonus[StatMorale], 0);
    // Level 0 already means basic, so an unknown skill is reported as -1 and tests for knowing a
    // skill compare with >= 0.
    EXPECT_EQ(skills.LevelOf(SkillWisdom), -1);
    ASSERT_TRUE(skills.Raise(SkillWisdom));  // unknown: learnt at basic
    EXPECT_EQ(skills.LevelOf(SkillWisdom), 0);
    EXPECT_EQ(bonus[StatWisdom], 1);
}

TEST(SkillList, OutOfTablePairsAreRefused)
{
    StatTable bonus{};
    SkillList skills(bonus);
    EXPECT_FALSE(skills.Add(22, 0));
    EXPECT_FALSE(skills.Add(-1, 0));
    // Levels run from 0 to 2. Unchecked, skill 3 at level 3 would land on row 3 * 3 + 3 = 12,
    // which is skill 4 at level 0.
    EXPECT_FALSE(skills.Add(3, 3));
    EXPECT_FALSE(skills.Raise(40));
    EXPECT_EQ(skills.Count(), 0);
    // A refused pair must leave the table untouched as well as the list.
    EXPECT_EQ(bonus, StatTable{});
}

TEST(SkillList, EverySkillAndLevelClearsBackToTheStart)
{
    StatTable start{};
    // Each stat starts at a different value, from -40 upwards, so clearing by writing zeros or
    // touching the wrong stat would show.
    for (int i = 0; i < HeroStatCount; ++i)
        start[static_cast<size_t>(i)] = 3 * i - 40;
    for (int skill = 0; skill < SecondarySkillCount; ++skill)
        for (int level = 0; level < SkillLevelCount; ++level) {
            StatTable bonus = start;
            SkillList skills(bonus);
            ASSERT_TRUE(skills.Add(skill, level));
            // The table holds three rows for each skill, one per level, so skill 8 at level 1 is
            // row 25.
            const SkillBonusRow& row = SkillBonusTable[static_cast<size_t>(3 * skill + level)];
            EXPECT_EQ(bonus[static_cast<size_t>(row.stat)], start[static_cast<size_t>(row.stat)] + row.amount);
            skills.Clear();
            EXPECT_EQ(bonus, start) << skill << "/" << level;
        }
    // A whole template's list, raised afterwards, clears back too.
    StatTable bonus = start;
    SkillList skills(bonus);
    const SkillEntry pairs[] = {{0, 0}, {8, 1}, {15, 2}, {16, 0}};
    skills.AddAll(pairs);
    // Skills 0 and 16 now stand one level above what was added, so Clear has to take off the rows
    // of the current levels, not those of the original pairs.
    skills.Raise(0);
    skills.Raise(16);
    skills.Clear();
    EXPECT_EQ(bonus, start);
    EXPECT_EQ(skills.Count(), 0);
}

TEST(ArtifactTemplate, BonusesApplyAndRemoveExactly)
{
    ModelWorld m;
    Player& red = m.AddPlayer(0);
    Hero& hero = m.PlaceHero(red, {1, 1}, Necromancer);
    // The starting attack is read from the hero, not assumed, because it depends on the template.
    const int32_t attack = hero.GetStat(StatAttack);
    const uint16_t sword = m.AddBonusArtifact(2, 1, StatAttack, 2);
    ASSERT_TRUE(hero.Artifacts().EquipFree(sword));
    EXPECT_EQ(hero.GetStat(StatAttack), attack + 2);
    EXPECT_EQ(hero.Artifacts().Take(true, 2), sword);
    EXPECT_EQ(hero.GetStat(StatAttack), attack);
}

TEST(ArtifactTemplate, UltimateArtifactAddsItsClassRow)
{
    ModelWorld m;
    Player& red = m.AddPlayer(0);
    Hero& hero = m.PlaceHero(red, {1, 1}, Necromancer);
    StatTable before;
    hero.GetAllStats(before);
    ASSERT_TRUE(hero.Artifacts().AutoEquip(UltimateArtifactId));
    EXPECT_EQ(hero.GetStat(StatGoldIncome), before[StatGoldIncome] + 5000);
    // Stats 0 to 3 each gain 4. Together with the gold and the class's own 15 percent, that is
    // what must come off again below.
    for (int stat = 0; stat < 4; ++stat)
        EXPECT_EQ(hero.GetStat(stat), before[static_cast<size_t>(stat)] + 4);
    EXPECT_EQ(hero.GetStat(StatNecromancyPercent), before[StatNecromancyPercent] + 15);
    EXPECT_TRUE(hero.HasUltimatePower(4));
    EXPECT_FALSE(hero.HasUltimatePower(2));
    EXPECT_EQ(m.database.artifacts.ultimate.DescriptionTextId(&hero), 1019);
    // A null hero is accepted and gives another text than the necromancer does.
    EXPECT_EQ(m.database.artifacts.ultimate.DescriptionTextId(nullptr), 1013);
    hero.Artifacts().Take(true, 0);
    StatTable after;
    hero.GetAllStats(after);
    // Comparing the whole table also catches a change in a stat not checked one by one above.
    EXPECT_EQ(after, before);
}

// Every combination a hero can wear, stacked in any order and taken off in any other, leaves the stats
// where they were; the kingdom table and skills learnt in between do not disturb it.
TEST(ArtifactTemplate, StackedArtifactsAndSkillsReturnEveryStat)
{
    ModelWorld m;
    Player& red = m.AddPlayer(0);
    Hero& hero = m.PlaceHero(red, {1, 1}, Wizard);
    struct Piece {
        uint32_t body;
        int stat;
        int32_t amount;
    };
    // Several pieces share a body value and a stat, and one amount is negative, so removal has to
    // undo each piece's own amount instead of resetting a stat.
    const Piece pieces[] = {{8, StatAttack, 2},
                            {8, StatAttack, 3},
                            {8, StatLuck, -1},
                            {4, StatKnowledge, 5},
                            {4, StatSpellPointPercent, 50},
                            {1, StatSightBonus, 3},
                            {6, StatGoldIncome, 750},
                            {3, StatTravelPercent, 25}};
    std::vector<uint16_t> ids;
    for (const Piece& p : pieces)
        ids.push_back(m.AddBonusArtifact(p.body, 1, p.stat, p.amount));
    StatTable before;
    hero.GetAllStats(before);
    for (uint16_t id : ids)
        ASSERT_TRUE(hero.Artifacts().EquipFree(id));
    hero.Artifacts().AutoEquip(UltimateArtifactId);
    // The two attack pieces give 2 + 3 = 5 and the ultimate artifact adds 4 more.
    EXPECT_EQ(hero.GetStat(StatAttack), before[StatAttack] + 5 + 4);
    hero.Skills().Add(11, 2);
    // The kingdom table is changed while the artifacts are worn and put back before they come off.
    // Both edits are relative, so they cancel exactly.
    red.KingdomBonus()[StatAttack] += 7;
    hero.Skills().Clear();
    red.KingdomBonus()[StatAttack] -= 7;
    std::vector<uint16_t> taken;
    hero.Artifacts().TakeAll(taken);
    // The extra one is the ultimate artifact, which confirms that it was really equipped.
    EXPECT_EQ(taken.size(), ids.size() + 1);
    StatTable after;
    hero.GetAllStats(after);
    // The wizard's template skills were cleared above; put them back to compare like with like.
    hero.Skills().AddAll(m.database.heroTemplates[Wizard].skills);
    hero.GetAllStats(after);
    EXPECT_EQ(after, before);
    for (int slot = 0; slot < ArtifactSlotCount; ++slot)
        EXPECT_EQ(hero.Artifacts().SlotArtifact(slot), NoArtifact);
}

TEST(ArtifactTemplate, UseTestsLevelAndSkill)
{
    ModelWorld m;
    Player& red = m.AddPlayer(0);
    Hero& hero = m.PlaceHero(red, {1, 1});
    ArtifactTemplate record;
    record.minimumHeroLevel = 10;
    EXPECT_FALSE(record.IsAllowedFor(hero));
    // AddExperience takes a difference, so the target total less what the hero already has lands
    // it exactly on the level's threshold.
    hero.AddExperience(ExperienceForLevel(9) - hero.Experience());
    ASSERT_EQ(hero.Level(), 9);
    EXPECT_FALSE(record.IsAllowedFor(hero));
    hero.AddExperience(ExperienceForLevel(10) - hero.Experience());
    ASSERT_EQ(hero.Level(), 10);
    EXPECT_TRUE(record.IsAllowedFor(hero));
    record.requiredSkill = 19;
    // The template may or may not teach skill 19, so the expected answer is taken from the hero.
    // After the Add below the answer must be yes, and the basic level is enough.
    EXPECT_EQ(record.IsAllowedFor(hero), hero.Skills().LevelOf(19) >= 0);
    hero.Skills().Add(19, 0);
    EXPECT_TRUE(record.IsAllowedFor(hero));
}

TEST(ArtifactTemplateList, DrawRandomPicksByLevel)
{
    ArtifactTemplateList list;
    GameRandom random(99);
    EXPECT_EQ(list.DrawRandom(random, 0), NoArtifact);
    // The ids drawn are positions in this list, so levels 1, 2, 2, 3, 1 put the level 2 templates
    // at ids 1 and 2. A requested level of 0 means any level.
    for (uint32_t level : {1u, 2u, 2u, 3u, 1u}) {
        auto record = std::make_unique<BonusArtifactTemplate>();
        record->level = level;
        list.templates.push_back(std::move(record));
    }
    std::set<uint16_t> any;
    std::set<uint16_t> levelTwo;
    // With a fixed seed the result is repeatable, and 400 draws among five templates are plenty
    // for each of them to turn up.
    for (int i = 0; i < 400; ++i) {
        any.insert(list.DrawRandom(random, 0));
        levelTwo.insert(list.DrawRandom(random, 2));
    }
    EXPECT_EQ(any, (std::set<uint16_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(levelTwo, (std::set<uint16_t>{1, 2}));
    const uint32_t seed = random.Seed();
    EXPECT_EQ(list.DrawRandom(random, 4), NoArtifact);  // no template of that level: none, and no draw
    EXPECT_EQ(random.Seed(), seed);
}

}  // namespace
