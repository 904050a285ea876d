// Wandering groups and map events.
#include "tests/support/VisitTestSupport.h"

#include "game/model/armies/CreatureTable.h"
#include "game/model/mapobjects/MapEvent.h"
#include "game/model/mapobjects/MapGuard.h"
#include "game/model/mapobjects/VisitableKinds.h"
#include "vuvoz/io/MemoryStream.h"
#include "vuvoz/io/StreamRecords.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A duel between red and blue in which both heroes lead exactly 100 peasants, so a group of
// peasants can be weighed against a hero by its count alone. The two Add methods hand the object
// to the world and return a reference, which is valid only as long as the world keeps that object.
struct GuardWorld : DuelWorld {
    GuardWorld()
    {
        // Armies of known strength: 100 peasants (value 15 each) = 1500.
        for (Hero* hero : {redHero, blueHero}) {
            // Cleared first, so that no other stack adds to the strength.
            hero->GetArmy().Clear();
            hero->GetArmy().SetSlot(0, 0, 100);
        }
    }
    MapGuard& AddGuard(CreatureId creature, int32_t count, MapGuardDisposition disposition, int32_t join = 50,
                       MapPoint at = {6, 6})
    {
        auto guard = std::make_unique<MapGuard>(at, creature, count, join, disposition, false);
        MapGuard& added = *guard;
        world.AddGuard(std::move(guard));
        return added;
    }
    // The mask has one bit per player: 1u << 0 is red, 1u << 1 is blue, and 0x3F covers players 0
    // to 5. Guards, rewards and texts are filled in through the returned reference before a hero
    // arrives.
    MapEvent& AddEvent(MapPoint at, uint32_t mask, uint8_t flags)
    {
        auto event = std::make_unique<MapEvent>(at);
        MapEvent& added = *event;
        event->SetPlayerMask(mask);
        event->SetFlags(flags);
        world.AddMapEvent(std::move(event));
        return added;
    }
};

TEST(MapGuard, PicksItsCreatureBySpec)
{
    GuardWorld w;
    // A plain creature number comes back unchanged. AnyCreatureSpec asks for a random creature of
    // any level, and AnyCreatureSpec plus a number for a random one of that level.
    EXPECT_EQ(PickGuardCreature(17), 17);
    for (int i = 0; i < 100; ++i) {
        const CreatureId any = PickGuardCreature(AnyCreatureSpec);
        EXPECT_GE(any, 0);
        EXPECT_LT(any, CreatureCount);
        const CreatureId third = PickGuardCreature(AnyCreatureSpec + 3);
        ASSERT_GE(third, 0);
        EXPECT_EQ(CreatureOf(third).level, 3);
    }
    // Specs that name no creature draw nothing and are refused.
    for (int32_t spec : {-1, 45, 0xEFF, AnyCreatureSpec + 7, -0xF00}) {
        // No random source is passed in, so the world's seed is watched instead: a refused spec
        // must not use up a roll, or each later random result would shift.
        const uint32_t seed = w.world.Seed();
        EXPECT_EQ(PickGuardCreature(spec), NoCreature) << spec;
        EXPECT_EQ(w.world.Seed(), seed) << spec;
        EXPECT_FALSE(IsValidGuardSpec(spec)) << spec;
    }
}

TEST(MapGuard, NewGroupsRollTheirSizeByLevelAndValue)
{
    GuardWorld w;
    for (int i = 0; i < 100; ++i) {
        // A count of 0 asks the group to roll its own size. The roll is random, so 100 groups are
        // made and only the range is checked: 53 to 79 for peasants, but 2 or 3 for the far more
        // valuable creature 23.
        MapGuard peasants({1, 1}, 0, 0, 10, MapGuardDisposition::MayJoin, false);
        EXPECT_GE(peasants.Stack().count, 53);
        EXPECT_LE(peasants.Stack().count, 79);
        MapGuard dragons({1, 1}, 23, 0, 10, MapGuardDisposition::MayJoin, false);
        EXPECT_GE(dragons.Stack().count, 2);
        EXPECT_LE(dragons.Stack().count, 3);
    }
    // A count other than 0 is taken as given, without a roll.
    MapGuard given({1, 1}, 4, 17, 10, MapGuardDisposition::MayJoin, false);
    EXPECT_EQ(given.Stack(), (CreatureStack{4, 17}));
    // The sprite number follows from the creature: 861 plus its type, here 865.
    EXPECT_EQ(given.Sprite(), 861u + 4);
}

TEST(MapGuard, ReactionFollowsStrengthDispositionAndDiplomacy)
{
    struct Case {
        int32_t guardCount;  // of peasants against the hero's 100 peasants
        MapGuardDisposition disposition;
        int32_t join;
        int32_t diplomacy;
        MapGuardReaction expected;
    };
    // Both sides are peasants worth 15 each, so a group of 40 is 600 against the hero's 1500 and a
    // group of 300 is 4500. The join value must be below the threshold: with a threshold of 5, a
    // value of 4 joins and 5 does not. When a group doesn't join, its strength decides between
    // fighting and scattering.
    const Case cases[] = {
        {40, MapGuardDisposition::Hostile, 0, 200, MapGuardReaction::Fights},  // never joins nor scatters
        {300, MapGuardDisposition::AlwaysJoins, 99, 0, MapGuardReaction::JoinsElseFights},
        {40, MapGuardDisposition::AlwaysJoins, 99, 0, MapGuardReaction::JoinsElseScatters},
        {40, MapGuardDisposition::MayJoin, 99, 0, MapGuardReaction::Scatters},
        {80, MapGuardDisposition::MayJoin, 4, 0, MapGuardReaction::JoinsElseFights},  // threshold 5
        {80, MapGuardDisposition::MayJoin, 5, 0, MapGuardReaction::Fights},
        {80, MapGuardDisposition::MayJoin, 99, 190, MapGuardReaction::JoinsElseFights},  // threshold 100
        {150, MapGuardDisposition::MayJoin, 0, 190, MapGuardReaction::Fights},  // stronger than the hero
    };
    for (const Case& c : cases) {
        // A new world for each case keeps an earlier group or an earlier diplomacy value from
        // leaking into the next one.
        GuardWorld w;
        w.redHero->BaseStats()[StatDiplomacy] = c.diplomacy;
        MapGuard& guard = w.AddGuard(0, c.guardCount, c.disposition, c.join);
        EXPECT_EQ(guard.Reaction(*w.redHero), c.expected) << c.guardCount << " " << c.join << " " << c.diplomacy;
    }
}

TEST(MapGuard, StrengthsDoNotWrapOnHugeArmies)
{
    GuardWorld w;
    // 2,000,000 red dragons are worth about 17 billion: far past 32 bits.
    w.redHero->GetArmy().SetSlot(0, 23, 2000000);
    // The hero has exactly twice the dragons of this group, which is not yet enough to scatter it.
    // With no diplomacy the join value of 99 keeps it from joining, so it fights.
    MapGuard& guard = w.AddGuard(23, 1000000, MapGuardDisposition::MayJoin, 99);
    EXPECT_EQ(guard.Reaction(*w.redHero), MapGuardReaction::Fights);
    // One dragon more takes the hero past twice the group's strength, and the answer changes. A
    // sum that wrapped or was rounded could not tell these two armies apart.
    w.redHero->GetArmy().SetSlot(0, 23, 2000001);
    EXPECT_EQ(guard.Reaction(*w.redHero), MapGuardReaction::Scatters);
}

// Encounter returns true when the meeting is settled without a fight and false when a battle has
// been started. The dialogs are answered from a prepared list, in the order in which the questions
// come.
TEST(MapGuard, HumanMayTakeRefuseLetGoOrFight)
{
    {
        GuardWorld w;
        MapGuard& guard = w.AddGuard(1, 10, MapGuardDisposition::AlwaysJoins);
        guard.SetMessage(String(u"Archers wave."));
        // One answer is enough, because accepting the offer ends the meeting and the ten archers
        // move into the hero's army.
        w.visitDialogs.answers = {DialogYes};
        EXPECT_TRUE(guard.Encounter(*w.redHero, true));
        EXPECT_EQ(w.redHero->GetArmy().CountOf(1), 10);
        EXPECT_EQ(w.dialogs.messages[0].text, "Archers wave.");
        EXPECT_EQ(w.game.sounds.back(), 13);
    }
    {
        // A weak group refused turns to the scatter question; letting it go ends the meeting.
        GuardWorld w;
        MapGuard& guard = w.AddGuard(1, 5, MapGuardDisposition::AlwaysJoins);
        w.visitDialogs.answers = {DialogNo, DialogNo};
        EXPECT_TRUE(guard.Encounter(*w.redHero, true));
        EXPECT_EQ(w.visitDialogs.questions.size(), 2u);
        EXPECT_TRUE(w.battles.started.empty());
    }
    {
        // A strong group refused fights.
        GuardWorld w;
        // 300 peasants are worth 4500 against the hero's 1500, so there is no scatter question
        // after the refusal and the fight begins at once.
        MapGuard& guard = w.AddGuard(0, 300, MapGuardDisposition::AlwaysJoins);
        w.visitDialogs.answers = {DialogNo};
        EXPECT_FALSE(guard.Encounter(*w.redHero, true));
        EXPECT_EQ(w.visitDialogs.questions.size(), 1u);
        EXPECT_EQ(w.battles.started, std::vector<std::string>{"guard"});
    }
    {
        // A scattering group pursued.
        GuardWorld w;
        MapGuard& guard = w.AddGuard(0, 10, MapGuardDisposition::MayJoin, 99);
        // For a group that scatters the only question is whether to pursue, so here yes means a
        // fight.
        w.visitDialogs.answers = {DialogYes};
        EXPECT_FALSE(guard.Encounter(*w.redHero, true));
        EXPECT_EQ(w.battles.started, std::vector<std::string>{"guard"});
    }
}

TEST(MapGuard, ComputerJoinsWhatOffersItselfAndPursuesWhatScatters)
{
    GuardWorld w;
    MapGuard& joining = w.AddGuard(1, 10, MapGuardDisposition::AlwaysJoins);
    EXPECT_TRUE(joining.Encounter(*w.blueHero, false));
    EXPECT_EQ(w.computers.joins, 1);
    // Put on another cell, since the first group was added at the default (6, 6).
    MapGuard& scattering = w.AddGuard(0, 10, MapGuardDisposition::MayJoin, 99, {7, 7});
    EXPECT_FALSE(scattering.Encounter(*w.blueHero, false));
    EXPECT_EQ(w.battles.started, std::vector<std::string>{"guard"});
    EXPECT_TRUE(w.visitDialogs.questions.empty());
}

TEST(MapGuard, AHeroWalkingIntoAGroupMeetsItFromTheCellBefore)
{
    GuardWorld w;
    w.AddGuard(1, 10, MapGuardDisposition::AlwaysJoins);
    w.visitDialogs.answers = {DialogYes};
    ASSERT_TRUE(w.Walk(*w.redHero, {6, 6}));
    // The hero stays on the cell before the group even though the group is gone and its cell is
    // now empty.
    EXPECT_EQ(w.redHero->Position(), (MapPoint{5, 5}));
    EXPECT_TRUE(w.world.MapGuards().empty());
    EXPECT_EQ(w.world.ObjectAt(6, 6), nullptr);
    EXPECT_EQ(w.redHero->GetArmy().CountOf(1), 10);
    // The animation shown is the group's own sprite, 861 plus creature 1.
    EXPECT_EQ(w.feedback.animations, std::vector<uint32_t>{861u + 1});

    // A fight won removes the group without a second meeting.
    MapGuard& hostile = w.AddGuard(3, 50, MapGuardDisposition::Hostile, 0, {9, 9});
    // Stands in for the battle's outcome: when the fight is over it reports a win over this group
    // to the hero. The group is removed by that call, so `hostile` must not be used after the
    // walk.
    w.battles.result = [&] { w.redHero->VisitGuard(hostile, true); };
    ASSERT_TRUE(w.Walk(*w.redHero, {9, 9}));
    EXPECT_EQ(w.battles.started, std::vector<std::string>{"guard"});
    EXPECT_TRUE(w.world.MapGuards().empty());
}

TEST(MapGuard, GrowsWeeklyUnlessToldNotTo)
{
    GuardWorld w;
    MapGuard& growing = w.AddGuard(0, 50, MapGuardDisposition::MayJoin);
    // The last argument turns growth off. This group is never added to a world, since NewWeek can
    // be called on it directly.
    MapGuard still({3, 3}, 0, 50, 0, MapGuardDisposition::MayJoin, true);
    growing.NewWeek(WeekInfo{});
    still.NewWeek(WeekInfo{});
    // Only an increase is checked, not an exact size.
    EXPECT_GT(growing.Stack().count, 50);
    EXPECT_EQ(still.Stack().count, 50);
}

TEST(MapGuard, RecordsRoundTripRollTheJoinValueAndRefuseBadSpecs)
{
    GuardWorld w;
    MapGuard& guard = w.AddGuard(7, 12, MapGuardDisposition::Hostile, 33);
    guard.SetMessage(String(u"Orcs."));
    MemoryStream written;
    ASSERT_TRUE(guard.Save(written));
    MemoryStream stream = Exact(written);
    std::unique_ptr<MapGuard> read = ReadMapGuardRecord(stream);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Stack(), guard.Stack());
    EXPECT_EQ(read->JoinValue(), 33);
    EXPECT_EQ(read->Disposition(), MapGuardDisposition::Hostile);
    EXPECT_EQ(read->Position(), guard.Position());
    EXPECT_EQ(read->Message(), guard.Message());

    // Writes a record field by field, so that a case can hold values no valid group has. A
    // negative spec is stored as its 16 bit pattern: -2 becomes 0xFFFE and must still be refused
    // when read back.
    auto record = [](int16_t spec, uint32_t count, uint8_t join, uint8_t disposition) {
        MemoryStream s;
        s.WriteU16(static_cast<uint16_t>(spec));
        s.WriteU32(count);
        s.WriteU8(join);
        s.WriteU8(disposition);
        s.WriteU8(0);
        WritePoint(s, MapPoint{2, 3});
        WriteString(s, String());
        return Exact(s);
    };
    // Count 0 and join byte 0xFF both ask the reader to roll. The count then comes out above 0 and
    // the join value between 0 and 99, for a random creature of level 6.
    MemoryStream rolled = record(AnyCreatureSpec + 6, 0, 0xFF, 1);
    std::unique_ptr<MapGuard> random = ReadMapGuardRecord(rolled);
    ASSERT_NE(random, nullptr);
    EXPECT_GE(random->JoinValue(), 0);
    EXPECT_LT(random->JoinValue(), 100);
    EXPECT_EQ(CreatureOf(random->Stack().type).level, 6);
    EXPECT_GT(random->Stack().count, 0);

    struct Case {
        const char* what;
        MemoryStream stream;
    };
    std::vector<Case> cases;
    cases.push_back({"spec 45", record(45, 3, 0, 1)});
    cases.push_back({"spec 0xEFF", record(0xEFF, 3, 0, 1)});
    cases.push_back({"level 7", record(AnyCreatureSpec + 7, 3, 0, 1)});
    cases.push_back({"negative spec", record(-2, 3, 0, 1)});
    // The count is written unsigned but held as int32_t, where a set top bit means a negative
    // number.
    cases.push_back({"negative count", record(3, 0x80000000u, 0, 1)});
    cases.push_back({"disposition 3", record(3, 3, 0, 3)});
    for (Case& c : cases) {
        // A bad record must be refused before anything is rolled, so the world's seed stays as it
        // was. The stream is marked as failed too, which lets a caller notice without looking at
        // the result.
        const uint32_t seed = w.world.Seed();
        EXPECT_EQ(ReadMapGuardRecord(c.stream), nullptr) << c.what;
        EXPECT_TRUE(c.stream.Failed()) << c.what;
        EXPECT_EQ(w.world.Seed(), seed) << c.what;
    }
}

// The writer for many groups must produce the same bytes as saving them one after another, so that
// one reader serves both.
TEST(MapGuard, GroupsSavedTogetherWriteEachOnesRecordInTurn)
{
    GuardWorld w;
    std::vector<std::unique_ptr<MapGuard>> guards;
    // The groups sit at the edges of what a record holds: the largest count, a count of 0x10000
    // that needs more than 16 bits, positions off the usual map, and both an empty and a long
    // message.
    guards.push_back(std::make_unique<MapGuard>(MapPoint{0, 0}, 0, 1, 0, MapGuardDisposition::AlwaysJoins, false));
    guards.push_back(std::make_unique<MapGuard>(MapPoint{767, 767}, CreatureCount - 1, INT32_MAX, 99,
                                                MapGuardDisposition::Hostile, true));
    guards.push_back(std::make_unique<MapGuard>(MapPoint{-1, 40000}, 7, 12, -1, MapGuardDisposition::MayJoin, false));
    guards.push_back(std::make_unique<MapGuard>(MapPoint{5, 9}, 3, 0x10000, 50, MapGuardDisposition::MayJoin, true));
    guards[1]->SetMessage(String(u"Orcs."));
    guards[2]->SetMessage(String(std::u16string(300, u'w').c_str()));

    MemoryStream together;
    // Four bytes already in the stream show that the records are appended at the current position
    // and don't overwrite what stands there.
    together.Write("lead", 4, 1);
    ASSERT_TRUE(SaveMapGuardRecords(together, guards));
    MemoryStream oneByOne;
    oneByOne.Write("lead", 4, 1);
    for (const auto& guard : guards)
        ASSERT_TRUE(guard->Save(oneByOne));
    // The sizes are compared first with an ASSERT, because memcmp reads the same number of bytes
    // from both buffers.
    ASSERT_EQ(together.Size(), oneByOne.Size());
    EXPECT_EQ(std::memcmp(together.Data(), oneByOne.Data(), together.Size()), 0);

    // What was written reads back as the same groups, and no byte is left over.
    MemoryStream stream = Exact(together);
    ASSERT_TRUE(stream.Skip(4));
    for (const auto& guard : guards) {
        std::unique_ptr<MapGuard> read = ReadMapGuardRecord(stream);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->Stack(), guard->Stack());
        EXPECT_EQ(read->Disposition(), guard->Disposition());
        EXPECT_EQ(read->NoGrowth(), guard->NoGrowth());
        EXPECT_EQ(read->Message(), guard->Message());
    }
    EXPECT_EQ(stream.Remaining(), 0u);

    // A stream that cannot take them all holds none of them.
    MemoryStream tooSmall;
    tooSmall.Reallocate(0, 1);
    // The records take together.Size() - 4 bytes without the lead, and one less is reserved.
    // Pinning stops the buffer from growing, so the last byte can't fit.
    tooSmall.Reserve(together.Size() - 4 - 1);
    tooSmall.Pin(true);
    EXPECT_FALSE(SaveMapGuardRecords(tooSmall, guards));
    EXPECT_TRUE(tooSmall.Failed());
    // Even the groups that would have fitted are not left behind: the records are written all
    // together or not at all.
    EXPECT_EQ(tooSmall.Size(), 0u);
}

// ---- Map events.

TEST(MapEvent, FiresForMatchingHeroesGivesRewardsAndGoesUnlessItStays)
{
    GuardWorld w;
    MapEvent& event = w.AddEvent({4, 4}, 1u << 0, MapEvent::ForHumans);
    event.SetMessage(String(u"A chest lies here."));
    event.SetRewardText(String(u"You find:"));
    // Only the gold appears in the reward dialog checked below; the travel points entry is not
    // listed there.
    event.Rewards() = {{RewardKind::Resource, Gold, 300}, {RewardKind::TravelPoints, 0, 0}};
    ASSERT_TRUE(w.Walk(*w.redHero, {6, 6}));
    EXPECT_EQ(w.redHero->Position(), (MapPoint{4, 4}));  // the walk stops on the event
    EXPECT_EQ(w.red->GetResource(Gold), 300);
    ASSERT_EQ(w.visitDialogs.rewards.size(), 1u);
    EXPECT_EQ(w.visitDialogs.rewards[0], (RewardItemList{{RewardKind::Resource, Gold, 300}}));
    EXPECT_EQ(w.visitDialogs.rewardTexts[0], "You find:");
    EXPECT_EQ(w.dialogs.messages.back().text, "A chest lies here.");
    // Without the Stays flag the event is used up by its first visit.
    EXPECT_TRUE(w.world.MapEvents().empty());

    // The hero now stands on (4, 4), so this event lies on its way to (6, 6). It has no rewards,
    // so its reward text is shown as a plain message instead of in the reward dialog.
    MapEvent& staying = w.AddEvent({5, 5}, 1u << 0, MapEvent::ForHumans | MapEvent::Stays);
    staying.SetRewardText(String(u"Nothing but wind."));
    ASSERT_TRUE(w.Walk(*w.redHero, {6, 6}));
    EXPECT_EQ(w.redHero->Position(), (MapPoint{5, 5}));
    EXPECT_EQ(w.dialogs.messages.back().text, "Nothing but wind.");
    EXPECT_EQ(w.world.MapEvents().size(), 1u);
}

TEST(MapEvent, AWrongColourOrPlayerKindDoesNothingAndStays)
{
    GuardWorld w;
    // Both events lie on red's diagonal to (5, 5). The first fails on the colour. The second
    // includes red in its mask but fails on the kind of player, so both conditions have to hold.
    // Neither interrupts the walk.
    w.AddEvent({3, 3}, 1u << 1, MapEvent::ForHumans);  // blue's only
    w.AddEvent({4, 4}, 0x3F, MapEvent::ForComputers);  // computers only
    ASSERT_TRUE(w.Walk(*w.redHero, {5, 5}));
    EXPECT_EQ(w.redHero->Position(), (MapPoint{5, 5}));
    EXPECT_EQ(w.world.MapEvents().size(), 2u);
    EXPECT_TRUE(w.dialogs.messages.empty());
}

TEST(MapEvent, GuardedEventAttacksEveryoneAndPaysAfterTheWin)
{
    GuardWorld w;
    MapEvent& event = w.AddEvent({11, 11}, 0x3F, MapEvent::ForComputers | MapEvent::ForHumans | MapEvent::Stays);
    event.Guards().SetSlot(0, 10, 4);
    event.Rewards() = {{RewardKind::Experience, 0, 500}};
    const int32_t experience = w.blueHero->Experience();
    // Plays the won battle: rewards are paid by FinishMapEventBattle, not by Trigger, which only
    // starts the fight. The experience is checked right after Trigger, so this runs before it
    // returns.
    w.battles.result = [&] { FinishMapEventBattle(*w.blueHero, event); };
    // False means that a battle was started, as with Encounter for groups.
    EXPECT_FALSE(event.Trigger(*w.blueHero, false, true));
    EXPECT_EQ(w.battles.started, std::vector<std::string>{"event"});
    EXPECT_TRUE(w.dialogs.messages.empty());
    EXPECT_EQ(w.blueHero->Experience(), experience + 500);
    EXPECT_TRUE(w.world.MapEvents().empty());  // gone, whatever its flags say

    // This event has no message of its own, so a human is shown the standard text about the
    // attack. Blue, a computer here, was shown nothing.
    MapEvent& ambush = w.AddEvent({3, 3}, 0x3F, MapEvent::ForHumans);
    ambush.Guards().SetSlot(0, 10, 4);
    EXPECT_FALSE(ambush.Trigger(*w.redHero, true, true));
    EXPECT_EQ(w.dialogs.messages.back().text, "You should have known better - you have been attacked!");
}

TEST(MapEvent, OnlyTheFirstEventOfACellIsConsidered)
{
    GuardWorld w;
    w.AddEvent({3, 3}, 1u << 1, MapEvent::ForHumans);  // not red's, and it hides the next
    MapEvent& second = w.AddEvent({3, 3}, 1u << 0, MapEvent::ForHumans);
    second.SetRewardText(String(u"unseen"));
    ASSERT_TRUE(w.Walk(*w.redHero, {5, 5}));
    EXPECT_EQ(w.redHero->Position(), (MapPoint{5, 5}));
    // Both events are still there and the hero reached its goal, so the search ended at the first
    // event even though that one did not fire.
    EXPECT_EQ(w.world.MapEvents().size(), 2u);
}

TEST(MapEvent, RecordsRoundTripAndRefuseUnknownRewardsAndGuards)
{
    GuardWorld w;
    MapEvent event({7, 8});
    event.Guards().SetSlot(2, 6, 9);
    event.SetRewardText(String(u"reward"));
    event.SetMessage(String(u"message"));
    // 0x15 is binary 10101, that is players 0, 2 and 4. A mask with gaps shows that each bit is
    // kept.
    event.SetPlayerMask(0x15);
    event.Rewards() = {{RewardKind::Resource, Ore, 5}, {RewardKind::Spell, 12, 0}};
    event.SetFlags(MapEvent::ForHumans | MapEvent::Stays);
    MemoryStream written;
    ASSERT_TRUE(event.Save(written));
    MemoryStream stream = Exact(written);
    std::unique_ptr<MapEvent> read = ReadMapEventRecord(stream);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Position(), event.Position());
    EXPECT_EQ(read->Guards(), event.Guards());
    EXPECT_EQ(read->RewardText(), event.RewardText());
    EXPECT_EQ(read->Message(), event.Message());
    EXPECT_EQ(read->PlayerMask(), 0x15u);
    EXPECT_EQ(read->Rewards(), event.Rewards());
    EXPECT_EQ(read->Flags(), event.Flags());

    MemoryStream badReward = Exact(written);
    // Counted back from the end, so the lengths of the two texts, which lie earlier in the record,
    // do not matter.
    badReward.MutableData()[written.Size() - 10] = 11;  // the second reward's kind
    EXPECT_EQ(ReadMapEventRecord(badReward), nullptr);
    MemoryStream badGuard = Exact(written);
    // Four bytes come before the stacks and each stack takes six, so the third one starts at byte
    // 4 + 2 * 6 = 16.
    badGuard.MutableData()[4 + 2 * 6] = 200;  // the third stack's creature
    EXPECT_EQ(ReadMapEventRecord(badGuard), nullptr);
    // A copy without its last byte: a record cut short anywhere, even at its very end, must give
    // no event at all.
    MemoryStream cut(written.Size() - 1);
    std::memcpy(cut.MutableData(), written.Data(), written.Size() - 1);
    cut.SetSize(written.Size() - 1);
    EXPECT_EQ(ReadMapEventRecord(cut), nullptr);
}

}  // namespace

namespace {

TEST(MapEvent, ItsMoraleIsNoSitesMark)
{
    GuardWorld w;
    // Whatever serial the event has, its morale must not read as a stables visit (origin 1).
    for (int i = 0; i < 3; ++i) {
        MapEvent& event = w.AddEvent({3, 3}, 0x3F, MapEvent::ForHumans);
        event.Rewards() = {{RewardKind::Morale, 0, 1}};
        EXPECT_TRUE(event.Trigger(*w.redHero, true, false));
        w.world.RemoveMapEvent(&event);
    }
    // Morale from separate events adds up: three events of 1 each leave three modifiers and a
    // total of 3.
    EXPECT_EQ(w.redHero->GetStat(StatMorale), 3);
    ASSERT_EQ(w.redHero->Modifiers().size(), 3u);
    // Stables mark with their kind number, the other sites with bit 31 and their template index: an
    // event's origin lies in neither range.
    for (const HeroModifier& modifier : w.redHero->Modifiers()) {
        // The mask looks at the top two bits. Bit 31 must be clear, which rules out the other
        // sites, and bit 30 set, which puts the origin far above any kind number.
        EXPECT_EQ(modifier.origin & 0xC0000000u, 0x40000000u);
        EXPECT_NE(modifier.origin, Stables::Origin);
    }
}

}  // namespace
