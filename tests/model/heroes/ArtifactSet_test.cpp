/*
 * Exercises how artifacts are worn, displaced, refused and handed over, with the outcome read back
 * from slots, backpack and stats. Each test builds a fresh ArtifactWorld and registers its
 * artifacts there, so nothing worn in one test affects another. Artifacts are then offered to a
 * human's hero or a computer's hero, whose rules differ: a human's surplus goes to the backpack,
 * while a computer's hero may swap out something weaker.
 */
#include "tests/support/ModelTestSupport.h"

#include <gtest/gtest.h>

namespace {

struct ArtifactWorld : ModelWorld {
    ArtifactWorld()
    {
        red = &AddPlayer(0);
        blue = &AddPlayer(1, Player::KindComputer);
        human = &PlaceHero(*red, {1, 1});
        computer = &PlaceHero(*blue, {5, 5});
    }
    Player* red;
    Player* blue;
    Hero* human;
    Hero* computer;
};

TEST(ArtifactSet, SlotsHaveTheirBodyKinds)
{
    ArtifactWorld w;
    ArtifactSet& set = w.human->Artifacts();
    // Several slots share a kind: 3 and 4 take kind 4, 5 and 6 take kind 5, and 10 to 13 take kind
    // 8. That is why a hero can wear four rings, and why the later tests find rings from slot 10
    // on.
    const uint32_t kinds[ArtifactSlotCount] = {0, 1, 2, 4, 4, 5, 5, 3, 6, 7, 8, 8, 8, 8};
    for (int slot = 0; slot < ArtifactSlotCount; ++slot)
        EXPECT_EQ(set.GetKind(slot), kinds[slot]);
    const uint16_t ring = w.AddBonusArtifact(8, 1, StatLuck, 1);
    ASSERT_TRUE(set.PutInSlot(ring, 0));  // the set itself does not police the doll: the screens do
    // A filled slot reports the kind of the artifact in it, here 8, not the slot's own kind 0.
    EXPECT_EQ(set.GetKind(0), 8u);
    EXPECT_FALSE(set.PutInSlot(ring, 0));  // a filled slot is not overwritten (its bonus would be lost)
    EXPECT_FALSE(set.PutInSlot(ring, 14));
    EXPECT_FALSE(set.PutInSlot(ring, -1));
    // The flag picks the source: true takes from a worn slot, false from the backpack, which is
    // still empty here.
    EXPECT_EQ(set.Take(true, 14), NoArtifact);
    EXPECT_EQ(set.Take(false, 0), NoArtifact);
}

TEST(ArtifactSet, FifthRingGoesToTheBackpackForAHumanAndReplacesForAComputer)
{
    ArtifactWorld w;
    std::vector<uint16_t> rings;
    // Equipped in this order the rings fill slots 10 to 13, so the two of level 1 sit in slots 11
    // and 13.
    for (uint32_t level : {2u, 1u, 3u, 1u})
        rings.push_back(w.AddBonusArtifact(8, level, StatAttack, 1));
    const uint16_t better = w.AddBonusArtifact(8, 2, StatAttack, 10);
    const uint16_t worse = w.AddBonusArtifact(8, 1, StatAttack, 10);

    for (uint16_t ring : rings)
        ASSERT_TRUE(w.human->Artifacts().EquipFree(ring));
    // False means "not worn", not "lost": the ring is still stored, in the backpack.
    EXPECT_FALSE(w.human->Artifacts().EquipFree(better));
    EXPECT_EQ(w.human->Artifacts().Backpack(), std::vector<uint16_t>{better});

    for (uint16_t ring : rings)
        ASSERT_TRUE(w.computer->Artifacts().AutoEquip(ring));
    const int32_t attack = w.computer->GetStat(StatAttack);
    // Level decides, not the size of the bonus: a level 1 ring giving 10 attack cannot displace a
    // level 1 ring giving 1, because the newcomer must be strictly higher.
    EXPECT_FALSE(w.computer->Artifacts().CanAutoEquip(worse));
    EXPECT_FALSE(w.computer->Artifacts().AutoEquip(worse));
    EXPECT_TRUE(w.computer->Artifacts().CanAutoEquip(better));
    ASSERT_TRUE(w.computer->Artifacts().AutoEquip(better));
    // The first of the two level-1 rings (slot 11) made way and went to the backpack, taking its bonus.
    EXPECT_EQ(w.computer->Artifacts().SlotArtifact(11), better);
    // The refused ring was stored first, so it stands before the one displaced later.
    EXPECT_EQ(w.computer->Artifacts().Backpack(), (std::vector<uint16_t>{worse, rings[1]}));
    // The displaced ring takes its 1 attack away and the new one brings 10, a net gain of 9.
    EXPECT_EQ(w.computer->GetStat(StatAttack), attack - 1 + 10);
    EXPECT_EQ(w.computer->Artifacts().Count(), 6);
}

TEST(ArtifactSet, ComputerHeroesRefuseSpellBlockersByTheirStats)
{
    // In the cases below, s is spell power plus knowledge, and the mean is that of attack and
    // defence.
    struct Case {
        int32_t attack, defence, power, knowledge;
        bool accepts;
    };
    const Case cases[] = {
        {5, 5, 1, 2, false},  // s = 3 is below 4
        {10, 10, 4, 4, false},  // s = 8 is not above the mean 10
        {2, 2, 4, 4, true},  // s = 8 above the mean 2
        {40, 40, 11, 10, true},  // s = 21 is above 20
    };
    for (const Case& c : cases) {
        // A new world for each case, so that a blocker worn or stored in one case cannot influence
        // the next.
        ArtifactWorld w;
        const uint16_t blocker = w.AddBonusArtifact(2, 3, StatAttack, 0, 2);
        // Both heroes get the same stats, so a different answer can come only from who owns them.
        for (Hero* hero : {w.computer, w.human}) {
            StatTable& base = hero->BaseStats();
            base[StatAttack] = c.attack;
            base[StatDefence] = c.defence;
            base[StatSpellPower] = c.power;
            base[StatKnowledge] = c.knowledge;
        }
        EXPECT_EQ(w.computer->AcceptsArtifact(blocker), c.accepts);
        EXPECT_EQ(w.computer->Artifacts().AutoEquip(blocker), c.accepts);
        EXPECT_TRUE(w.human->AcceptsArtifact(blocker));  // humans decide for themselves
    }
}

TEST(ArtifactSet, LevelLimitAndUltimateAgainstAStrongerHelm)
{
    ArtifactWorld w;
    auto guarded = std::make_unique<BonusArtifactTemplate>();
    guarded->bodySlotKind = 2;
    guarded->minimumHeroLevel = 5;
    w.database.artifacts.templates.push_back(std::move(guarded));
    // An artifact's id is its index in the template list, so the template just appended has the
    // last index.
    const uint16_t locked = static_cast<uint16_t>(w.database.artifacts.templates.size() - 1);
    EXPECT_FALSE(w.human->Artifacts().EquipFree(locked));
    EXPECT_FALSE(w.computer->Artifacts().AutoEquip(locked));
    EXPECT_EQ(w.human->Artifacts().SlotArtifact(2), NoArtifact);

    const uint16_t crown = w.AddBonusArtifact(0, 5, StatDefence, 1);
    ASSERT_TRUE(w.computer->Artifacts().AutoEquip(crown));
    EXPECT_FALSE(w.computer->Artifacts().AutoEquip(UltimateArtifactId));  // not strictly above level 5
    // The refused ultimate artifact is still kept, but its power does not work from the backpack.
    EXPECT_EQ(w.computer->Artifacts().Backpack().back(), UltimateArtifactId);
    EXPECT_FALSE(w.computer->HasUltimatePower(3));
}

TEST(ArtifactSet, HandingOverMovesEverythingBetweenHeroes)
{
    ArtifactWorld w;
    const uint16_t sword = w.AddBonusArtifact(2, 1, StatAttack, 4);
    const uint16_t boots = w.AddBonusArtifact(7, 1, StatTravelBonus, 200);
    const uint16_t spare = w.AddBonusArtifact(7, 1, StatTravelBonus, 100);
    ASSERT_TRUE(w.computer->Artifacts().AutoEquip(sword));
    ASSERT_TRUE(w.computer->Artifacts().AutoEquip(boots));
    w.computer->Artifacts().AddToBackpack(spare);
    std::vector<uint16_t> listed;
    w.computer->Artifacts().ListAll(listed);
    // Worn artifacts come first, in slot order (2, then 9), and the backpack follows.
    EXPECT_EQ(listed, (std::vector<uint16_t>{sword, boots, spare}));

    const int32_t attack = w.computer->GetStat(StatAttack);
    std::vector<uint16_t> spoils;
    w.computer->Artifacts().TakeAll(spoils);
    EXPECT_EQ(spoils, listed);
    EXPECT_EQ(w.computer->Artifacts().Count(), 0);
    EXPECT_EQ(w.computer->GetStat(StatAttack), attack - 4);

    const int32_t humanAttack = w.human->GetStat(StatAttack);
    // Order matters here: the boots come before the spare pair and take slot 9, so the spare pair
    // ends in the backpack. The whole batch is announced once.
    w.human->ReceiveArtifacts(spoils);
    ASSERT_EQ(w.dialogs.captured.size(), 1u);
    EXPECT_EQ(w.dialogs.captured[0], spoils);
    EXPECT_EQ(w.human->Artifacts().SlotArtifact(2), sword);
    EXPECT_EQ(w.human->Artifacts().SlotArtifact(9), boots);
    EXPECT_EQ(w.human->Artifacts().Backpack(), std::vector<uint16_t>{spare});
    EXPECT_EQ(w.human->GetStat(StatAttack), humanAttack + 4);

    std::vector<uint16_t> pack;
    w.human->Artifacts().TakeBackpack(pack);
    EXPECT_EQ(pack, std::vector<uint16_t>{spare});
    // Emptying the backpack leaves the worn sword and boots alone.
    EXPECT_EQ(w.human->Artifacts().Count(), 2);
    EXPECT_EQ(w.human->Artifacts().Take(false, 0), NoArtifact);
}

TEST(ArtifactSet, ReceivingNothingAnnouncesNothing)
{
    ArtifactWorld w;
    w.human->ReceiveArtifacts({});
    EXPECT_TRUE(w.dialogs.captured.empty()) << "a loser without artifacts gives no \"0 enemy artifacts\"";
    const uint16_t ring = w.AddBonusArtifact(8, 1, StatLuck, 1);
    // The count of 1 below shows that a real gift is announced, and that the empty one added
    // nothing.
    w.human->ReceiveArtifacts({ring});
    EXPECT_EQ(w.dialogs.captured.size(), 1u);
}

TEST(ArtifactSet, UnknownIdsAreStoredButNeverWorn)
{
    ArtifactWorld w;
    EXPECT_FALSE(w.human->Artifacts().EquipFree(700));
    EXPECT_FALSE(w.computer->Artifacts().AutoEquip(700));
    EXPECT_FALSE(w.human->Artifacts().CanUse(700));
    // One entry, from EquipFree: asking CanUse stores nothing, and the AutoEquip call was made on
    // the other hero.
    EXPECT_EQ(w.human->Artifacts().Backpack(), std::vector<uint16_t>{700});
}

}  // namespace
