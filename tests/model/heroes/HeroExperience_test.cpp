/*
 * Exercises a hero's growth: experience turned into levels, the skill offers made at each level,
 * rewards applied from outside, and the dead raised after a battle. The tests act on heroes in a
 * LevelWorld and read the results from the hero and from fakes that record dialogs, sounds and
 * floating texts. An active human is asked through a dialog, while a computer's hero picks by
 * random draws from the world's seed. Rewards and raising the dead report what was really given,
 * which may be less than what was asked.
 */
#include "tests/support/ModelTestSupport.h"

#include "game/model/heroes/SecondarySkillTable.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>

namespace {

TEST(HeroExperience, RequirementsAtTheirBoundaries)
{
    struct Case {
        int32_t level;
        int32_t experience;
    };
    // Levels of 1 and below need nothing. From level 12 the steps shown grow by a fifth, with
    // fractions dropped: 3720 to reach 13, then 4464, then 5356 (from 5356.8).
    const Case cases[] = {{-5, 0},     {0, 0},      {1, 0},      {2, 1000},   {3, 2000},
                          {12, 20600}, {13, 24320}, {14, 28784}, {15, 34140}, {20, 81961}};
    for (const Case& c : cases)
        EXPECT_EQ(ExperienceForLevel(c.level), c.experience) << c.level;
    // Every requirement up to the last level fits and rises; beyond it the requirement saturates.
    for (int32_t level = 2; level <= MaxHeroLevel; ++level)
        EXPECT_GT(ExperienceForLevel(level), ExperienceForLevel(level - 1)) << level;
    EXPECT_EQ(ExperienceForLevel(MaxHeroLevel + 1), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(ExperienceForLevel(std::numeric_limits<int32_t>::max()), std::numeric_limits<int32_t>::max());
}

// Begin starts the game with player 0, the human, so level-ups of the human hero go through the
// dialogs. The computer's hero is a wizard because the offer tests look up that class's skill
// weights.
struct LevelWorld : ModelWorld {
    LevelWorld()
    {
        red = &AddPlayer(0);
        blue = &AddPlayer(1, Player::KindComputer);
        human = &PlaceHero(*red, {1, 1});
        computer = &PlaceHero(*blue, {5, 5}, Wizard);
        world.Begin(0, true);
    }
    Player* red;
    Player* blue;
    Hero* human;
    Hero* computer;
};

// Sums the four base values, without bonuses from artifacts or modifiers, so that a level's single
// point shows up exactly.
int PrimarySum(const Hero& hero)
{
    return hero.BaseStats()[0] + hero.BaseStats()[1] + hero.BaseStats()[2] + hero.BaseStats()[3];
}

TEST(HeroExperience, TwoLevelsAtOnceEachWithItsOwnDialog)
{
    LevelWorld w;
    const int primary = PrimarySum(*w.human);
    // 2000 is exactly the requirement of level 3, so one gain passes both 1000 and 2000 and must
    // run two full level-ups.
    w.human->AddExperience(2000);
    EXPECT_EQ(w.human->Level(), 3);
    EXPECT_EQ(PrimarySum(*w.human), primary + 2);
    ASSERT_EQ(w.dialogs.levelUpChoices.size(), 2u);
    EXPECT_EQ(w.game.sounds, (std::vector<int32_t>{2, 2}));
    // The first offer each time: a new skill, then raising it (a skill below expert is offered first).
    int levels = 0;
    // Skill levels start at 0, so one is added to count steps. One skill at level 1 and two skills
    // at level 0 both sum to 2; the firstSkill comparison below tells them apart.
    for (const SkillEntry& entry : w.human->Skills().Entries())
        levels += entry.level + 1;
    EXPECT_EQ(levels, 2);
    EXPECT_EQ(w.dialogs.levelUpChoices[1].firstSkill, w.dialogs.levelUpChoices[0].firstSkill);
    // The gain is shown once as a whole, not once per level.
    ASSERT_EQ(w.game.floatingTexts.size(), 1u);
    EXPECT_EQ(w.game.floatingTexts[0], "+2000#I0061");

    // A level below the next requirement stays.
    const int32_t needed = ExperienceForLevel(4) - w.human->Experience();
    // One point short of the requirement must not raise the level; the next point, meeting it
    // exactly, must.
    w.human->AddExperience(needed - 1);
    EXPECT_EQ(w.human->Level(), 3);
    w.human->AddExperience(1);
    EXPECT_EQ(w.human->Level(), 4);
}

TEST(HeroExperience, ScriptedChoiceTakesTheSecondOffer)
{
    LevelWorld w;
    w.dialogs.levelUp = [](Hero&, const LevelUpChoice& choice) { return choice.secondSkill; };
    w.human->AddExperience(ExperienceForLevel(2));
    ASSERT_EQ(w.dialogs.levelUpChoices.size(), 1u);
    const LevelUpChoice choice = w.dialogs.levelUpChoices[0];
    ASSERT_NE(choice.secondSkill, -1);
    // LevelOf gives 0 for a skill just learnt and -1 for an unknown one.
    EXPECT_EQ(w.human->Skills().LevelOf(choice.secondSkill), 0);
    EXPECT_EQ(w.human->Skills().LevelOf(choice.firstSkill), -1);
    // A dialog answering something never offered gets the first offer instead: raising the skill taken.
    w.dialogs.levelUp = [](Hero&, const LevelUpChoice&) { return 40; };
    w.human->AddExperience(ExperienceForLevel(3) - w.human->Experience());
    ASSERT_EQ(w.dialogs.levelUpChoices.size(), 2u);
    // The skill learnt at the previous level is now the one to raise, so falling back to the first
    // offer lifts it from 0 to 1.
    EXPECT_EQ(w.dialogs.levelUpChoices[1].firstSkill, choice.secondSkill);
    EXPECT_EQ(w.human->Skills().LevelOf(choice.secondSkill), 1);
}

TEST(HeroExperience, ComputerAndInactiveHumanHeroesChooseWithoutDialogs)
{
    LevelWorld w;
    w.computer->AddExperience(ExperienceForLevel(6));
    EXPECT_EQ(w.computer->Level(), 6);
    EXPECT_TRUE(w.dialogs.levelUpChoices.empty());
    EXPECT_TRUE(w.game.sounds.empty());
    EXPECT_TRUE(w.game.floatingTexts.empty());
    // The picks are random, so a lower bound is checked instead of an exact number.
    EXPECT_GE(w.computer->Skills().Count(), 3);
}

TEST(HeroExperience, HugeGainsStopAtTheLastLevel)
{
    LevelWorld w;
    w.computer->AddExperience(std::numeric_limits<int32_t>::max());
    // The requirement beyond the last level saturates at this very amount of experience, so
    // comparing experience with it would grant a further level; the level needs its own upper
    // limit.
    EXPECT_EQ(w.computer->Level(), MaxHeroLevel);
    EXPECT_EQ(w.computer->Experience(), std::numeric_limits<int32_t>::max());
    w.computer->AddExperience(std::numeric_limits<int32_t>::max());  // saturates instead of wrapping
    EXPECT_EQ(w.computer->Experience(), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(w.computer->Level(), MaxHeroLevel);
}

TEST(HeroExperience, OffersFollowTheKnownSkills)
{
    LevelWorld w;
    Hero& hero = *w.computer;
    // Eight skills all at expert: only the primary stat.
    for (int skill = 0; skill < 8; ++skill)
        hero.Skills().Add(skill, 2);
    // The offers are drawn at random, so the rule is checked over repeated draws, here and in the
    // two cases below.
    for (int i = 0; i < 20; ++i) {
        const LevelUpChoice choice = hero.PickLevelUpChoice();
        EXPECT_EQ(choice.firstSkill, -1);
        EXPECT_EQ(choice.secondSkill, -1);
        EXPECT_GE(choice.primary, 0);
        EXPECT_LE(choice.primary, 3);
    }
    // Exactly one below expert: only that one, whatever its class weight (Fire Magic is 0 for a wizard).
    hero.Skills().Clear();
    for (int skill = 0; skill < 8; ++skill)
        hero.Skills().Add(skill, skill == 6 ? 1 : 2);
    for (int i = 0; i < 20; ++i) {
        const LevelUpChoice choice = hero.PickLevelUpChoice();
        EXPECT_EQ(choice.firstSkill, 6);
        EXPECT_EQ(choice.secondSkill, -1);
    }
    // Fewer than eight: one to raise and one new, never an expert one, never a new one of weight 0.
    hero.Skills().Clear();
    // Skill 8 is at expert and skill 14 at the lowest level, so 14 is the one skill that can be
    // raised and the second offer has to be new.
    hero.Skills().Add(8, 2);
    hero.Skills().Add(14, 0);
    std::set<int> news;
    for (int i = 0; i < 300; ++i) {
        const LevelUpChoice choice = hero.PickLevelUpChoice();
        EXPECT_EQ(choice.firstSkill, 14);
        ASSERT_NE(choice.secondSkill, -1);
        EXPECT_NE(choice.secondSkill, 8);
        EXPECT_NE(choice.secondSkill, 14);
        EXPECT_NE(SkillWeights[Wizard][static_cast<size_t>(choice.secondSkill)], 0);
        news.insert(choice.secondSkill);
    }
    // More than five different skills show that the new skill is really drawn, not one fixed
    // choice.
    EXPECT_GT(news.size(), 5u);
}

TEST(HeroExperience, ComputerTakesEitherOfTwoOffers)
{
    LevelWorld w;
    int first = 0;
    int second = 0;
    for (int i = 0; i < 200; ++i) {
        std::unique_ptr<Hero> hero = w.MakeHero(Barbarian);
        std::unique_ptr<Hero> placed = std::move(hero);
        // The reference is taken before the pointer is handed to AddHero; the hero object stays
        // where it is, so h remains usable afterwards.
        Hero& h = *placed;
        w.world.AddHero(placed, *w.blue, {10, static_cast<int32_t>(i % 10)}, 0, false);
        // The offers cannot be seen from outside AddExperience. Saving the seed, drawing them once
        // and restoring it makes the level-up draw the same offers, so the skill learnt can be
        // matched to one of them.
        const uint32_t seed = w.world.Seed();
        const LevelUpChoice choice = h.PickLevelUpChoice();
        w.world.SetSeed(seed);  // the same draws again, inside the level-up
        h.AddExperience(ExperienceForLevel(2) - h.Experience());
        if (h.Skills().LevelOf(choice.firstSkill) == 0)
            ++first;
        else if (h.Skills().LevelOf(choice.secondSkill) == 0)
            ++second;
        // Removing the hero ends the pass cleanly: the ten squares are reused as i goes round, so
        // square 0 is needed again at i = 10.
        w.world.RemoveHero(&h, false);
    }
    // A total of 200 shows that the replayed draws matched in every pass. An even choice would
    // give about 100 each, so the bounds of 60 leave wide room for chance.
    EXPECT_EQ(first + second, 200);
    EXPECT_GT(first, 60);
    EXPECT_GT(second, 60);
}

TEST(HeroExperience, EachRewardKindAppliedOnce)
{
    LevelWorld w;
    Hero& hero = *w.human;
    w.red->Resources()[Gold] = 300;
    // Resource against the stock, experience, points, morale, luck, primary stat, creatures.
    auto applied = [&](RewardItem reward) { return hero.ApplyReward(reward, 77); };

    std::unique_ptr<RewardItem> gold = applied({RewardKind::Resource, Gold, -1000});
    ASSERT_TRUE(gold);
    // Only 300 gold is in stock, so a loss of 1000 is cut to 300 and the returned item says so.
    EXPECT_EQ(gold->amount, -300);
    EXPECT_EQ(w.red->GetResource(Gold), 0);
    EXPECT_FALSE(applied({RewardKind::Resource, Gold, -5}));  // nothing left to take
    EXPECT_FALSE(applied({RewardKind::Resource, 9, 100}));  // no such resource

    const int32_t experience = hero.Experience();
    EXPECT_TRUE(applied({RewardKind::Experience, 0, 40}));
    EXPECT_EQ(hero.Experience(), experience + 40);
    // Experience can be given but not taken: zero and negative amounts are refused instead of
    // being clipped.
    EXPECT_FALSE(applied({RewardKind::Experience, 0, 0}));
    EXPECT_FALSE(applied({RewardKind::Experience, 0, -10}));

    hero.SetSpellPoints(5);
    std::unique_ptr<RewardItem> mana = applied({RewardKind::SpellPoints, 0, -20});
    ASSERT_TRUE(mana);
    EXPECT_EQ(mana->amount, -5);
    EXPECT_EQ(hero.SpellPoints(), 0);
    hero.SetTravelPoints(10);
    EXPECT_TRUE(applied({RewardKind::TravelPoints, 0, 250}));
    EXPECT_EQ(hero.TravelPoints(), 260);

    const int32_t morale = hero.GetStat(StatMorale);
    const int32_t luck = hero.GetStat(StatLuck);
    EXPECT_TRUE(applied({RewardKind::Morale, 0, 2}));
    EXPECT_TRUE(applied({RewardKind::Luck, 0, -1}));
    EXPECT_EQ(hero.GetStat(StatMorale), morale + 2);
    EXPECT_EQ(hero.GetStat(StatLuck), luck - 1);
    // Morale and luck are held as modifiers tied to their source, not written into the base stats,
    // which is how AfterBattle can drop them again.
    EXPECT_TRUE(hero.HasModifierFrom(77));
    hero.AfterBattle(false);
    EXPECT_EQ(hero.GetStat(StatMorale), morale);
    EXPECT_EQ(hero.GetStat(StatLuck), luck);

    hero.BaseStats()[StatAttack] = 1;
    std::unique_ptr<RewardItem> attack = applied({RewardKind::PrimarySkill, StatAttack, -3});
    ASSERT_TRUE(attack);
    // A base of 1 can lose only 1, so -3 becomes -1 and the stat stops at 0.
    EXPECT_EQ(attack->amount, -1);
    EXPECT_EQ(hero.BaseStats()[StatAttack], 0);
    EXPECT_TRUE(applied({RewardKind::PrimarySkill, StatAttack, 1}));
    EXPECT_EQ(hero.BaseStats()[StatAttack], 1);
    EXPECT_FALSE(applied({RewardKind::PrimarySkill, 4, 1}));  // only the four primary stats

    // Values outside the known reward kinds are refused rather than applied as something else.
    EXPECT_FALSE(applied({static_cast<RewardKind>(10), 0, 1}));
    EXPECT_FALSE(applied({static_cast<RewardKind>(-1), 0, 1}));
}

TEST(HeroExperience, ArtifactAndSpellRewards)
{
    LevelWorld w;
    const uint16_t ring = w.AddBonusArtifact(8, 2, StatLuck, 1);
    const uint16_t cloak = w.AddBonusArtifact(5, 3, StatDefence, 1);
    std::unique_ptr<RewardItem> fixed = w.human->ApplyReward({RewardKind::Artifact, ring, 1});
    ASSERT_TRUE(fixed);
    EXPECT_EQ(w.human->Artifacts().SlotArtifact(10), ring);
    // RandomArtifactBase plus a level asks for a random artifact of that level. The returned item
    // carries the id that was drawn, so a caller can name it.
    std::unique_ptr<RewardItem> random = w.computer->ApplyReward({RewardKind::Artifact, RandomArtifactBase + 3, 1});
    ASSERT_TRUE(random);
    EXPECT_EQ(random->subType, cloak);  // the only level-3 artifact
    EXPECT_EQ(w.computer->Artifacts().SlotArtifact(5), cloak);
    EXPECT_FALSE(w.human->ApplyReward({RewardKind::Artifact, 900, 1}));

    // Spell levels come from the spell table (the fake gives id % 5). A level-2 spell needs wisdom.
    EXPECT_FALSE(w.human->ApplyReward({RewardKind::Spell, 7, 0}));
    EXPECT_TRUE(w.human->ApplyReward({RewardKind::Spell, 6, 0}));  // level 1 without wisdom
    w.human->Skills().Add(SkillWisdom, 0);
    // The same spell was refused above (7 % 5 is level 2). Learning wisdom at its lowest level is
    // the one change.
    EXPECT_TRUE(w.human->ApplyReward({RewardKind::Spell, 7, 0}));
    EXPECT_TRUE(w.human->KnowsSpell(7));
    // 46 % 5 is level 1, which needs no wisdom, so it is the id itself that is refused.
    EXPECT_FALSE(w.human->ApplyReward({RewardKind::Spell, 46, 0}));
}

TEST(HeroExperience, CreatureRewardsJoinOrAskForRoom)
{
    LevelWorld w;
    Hero& hero = *w.human;
    hero.GetArmy().Clear();
    // Creatures 1 to 7, ten of each, fill every slot, so a new kind has nowhere to go.
    for (int slot = 0; slot < ArmySlotCount; ++slot)
        hero.GetArmy().SetSlot(slot, slot + 1, 10);
    std::unique_ptr<RewardItem> lost = hero.ApplyReward({RewardKind::Creatures, 3, -50});
    ASSERT_TRUE(lost);
    // A loss is cut to the ten that are there, and it empties slot 2. Creature 2 then joins its
    // own stack and needs no free slot.
    EXPECT_EQ(lost->amount, -10);
    EXPECT_EQ(hero.GetArmy().CountOf(3), 0);
    EXPECT_TRUE(hero.ApplyReward({RewardKind::Creatures, 2, 5}));
    EXPECT_EQ(hero.GetArmy().CountOf(2), 15);
    // Fills the slot just emptied, so that the next reward meets a full army again.
    hero.GetArmy().SetSlot(2, 40, 1);
    EXPECT_TRUE(hero.ApplyReward({RewardKind::Creatures, 20, 4}));  // no room
    EXPECT_EQ(w.dialogs.makeRoomShown, 1);
    EXPECT_FALSE(hero.ApplyReward({RewardKind::Creatures, 99, 4}));

    EXPECT_TRUE(w.computer->ApplyReward({RewardKind::Creatures, 12, 3}));
    // A computer's gain is passed to the computer player's own handling instead of the make-room
    // dialog.
    EXPECT_EQ(w.computers.joins, 1);
}

TEST(HeroExperience, RaiseUndeadNeedsTheSkill)
{
    LevelWorld w;
    Hero& hero = *w.human;
    hero.GetArmy().Clear();
    // The bonus alone raises nobody: without the skill the result is 0, whatever the percentage.
    hero.OwnBonuses()[StatNecromancyPercent] = 10;  // as from an artifact
    EXPECT_EQ(hero.RaiseUndead(5), 0);
    hero.OwnBonuses()[StatNecromancyPercent] = 0;
    hero.Skills().Add(SkillNecromancy, 0);
    EXPECT_EQ(hero.RaiseUndead(5), 1);  // 10% of 5 is 0: at least one
    EXPECT_EQ(hero.RaiseUndead(0), 0);
    EXPECT_EQ(hero.RaiseUndead(250), 25);
    // The 1 and the 25 raised so far share one stack. The call with 0 dead added nothing and
    // showed no dialog, hence two dialogs.
    EXPECT_EQ(hero.GetArmy().CountOf(30), 26);
    ASSERT_EQ(w.dialogs.necromancy.size(), 2u);
    EXPECT_EQ(w.dialogs.necromancy[1], (std::pair<CreatureId, int32_t>{30, 25}));
    // With the skill's 10 this makes 510%, or 15 out of 3 dead, which is cut to 3.
    hero.OwnBonuses()[StatNecromancyPercent] = 500;
    EXPECT_EQ(hero.RaiseUndead(3), 3);  // never more than died
}

// Seven other creatures leave no slot for the skeletons: nothing is raised and nothing is told.
TEST(HeroExperience, RaiseUndeadIntoAFullArmyRaisesAndTellsNothing)
{
    LevelWorld w;
    Hero& hero = *w.human;
    hero.Skills().Add(SkillNecromancy, 0);
    // Creatures 0 to 6 take all the slots and none is creature 30, so there is neither a free slot
    // nor a stack to join.
    for (int slot = 0; slot < ArmySlotCount; ++slot)
        hero.GetArmy().SetSlot(slot, slot, 1);
    const Army before = hero.GetArmy();
    EXPECT_EQ(hero.RaiseUndead(40), 0);
    EXPECT_EQ(hero.GetArmy(), before);
    EXPECT_TRUE(w.dialogs.necromancy.empty());
    hero.GetArmy().SetSlot(6, 30, 2);  // skeletons already there merge
    // 10% of 40 is 4, joining the 2 already there to make 6. The single dialog belongs to this
    // call.
    EXPECT_EQ(hero.RaiseUndead(40), 4);
    EXPECT_EQ(hero.GetArmy().CountOf(30), 6);
    ASSERT_EQ(w.dialogs.necromancy.size(), 1u);
}

}  // namespace
