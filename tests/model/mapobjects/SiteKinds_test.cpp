// Dwellings, witch huts, shrines, treasuries and travel gates.
#include "tests/support/VisitTestSupport.h"

#include "game/model/files/GameStreamRecords.h"
#include "game/model/mapobjects/Dwelling.h"
#include "game/model/mapobjects/TeachingSites.h"
#include "game/model/mapobjects/TravelGate.h"
#include "game/model/mapobjects/Treasury.h"
#include "game/model/spells/SpellTable.h"
#include "vuvoz/io/MemoryStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

struct SitesWorld : DuelWorld {
    SitesWorld() { }
    VisitableTemplate& Template(VisitableKind kind)
    {
        // The list holds pointers, so the reference returned below stays valid when later calls
        // add more templates. Tests rely on this when they set fields after the call.
        database.visitableTemplates.push_back(MakeVisitableTemplate(static_cast<uint32_t>(kind)));
        VisitableTemplate& t = *database.visitableTemplates.back();
        t.nameTextId = 349;
        t.firstVisitTextId = 350;
        t.footprint = {{0, 0}};
        return t;
    }
    template <class Kind>
    Kind& Add(VisitableTemplate& t, MapPoint at)
    {
        auto made = t.CreateInstance(at);
        // The cast is unchecked: the Kind named by the caller has to be the class that this
        // template's kind creates.
        Kind& site = static_cast<Kind&>(*made);
        world.AddConstruction(std::move(made));
        return site;
    }
    Dwelling& AddDwelling(CreatureId creature, int32_t available, MapPoint at = {5, 5})
    {
        // A template of its own for each dwelling, because the creature is stored in the template;
        // sharing one would change the creature of the earlier dwelling too.
        VisitableTemplate& t = Template(VisitableKind::Dwelling);
        t.fields.creature = creature;
        Dwelling& dwelling = Add<Dwelling>(t, at);
        dwelling.SetAvailable(available);
        return dwelling;
    }
};

MemoryStream ScenarioRecord()
{
    // A site as a scenario map stores it: empty guards, no message, then zeros. Loading this makes
    // a site fill in fresh contents, such as a week's growth or a drawn skill, while a record
    // written by Save brings its own.
    MemoryStream stream;
    for (int i = 0; i < ArmySlotCount; ++i)
        WriteCreatureStack(stream, CreatureStack{});
    WriteString(stream, String());
    stream.WriteU16(0);
    stream.WriteU8(0);
    MemoryStream exact(stream.Size());
    std::memcpy(exact.MutableData(), stream.Data(), stream.Size());
    exact.SetSize(stream.Size());
    return exact;
}

// ---- Dwellings.

TEST(Dwelling, GrowsByTheWeeksKind)
{
    struct Case {
        int32_t kind;
        int32_t creature;
        int32_t expected;
    };
    // Creature 5 (Paladin) grows by 4 a week.
    const Case cases[] = {{0, -1, 14}, {1, -1, 5}, {2, 5, 19}, {2, 6, 14}, {3, 5, 28}, {3, 0, 14}, {7, 5, 10}};
    // Each case starts from 10 with a growth of 4. Kind 0 gives 14; kind 1 halves the stock to 5
    // without growth; kind 2 adds 5 more for the named creature, 19; kind 3 doubles the grown
    // stock for it, 28. A different creature gets the plain 14, and kind 7 leaves the 10 alone.
    for (const Case& c : cases) {
        SitesWorld w;
        Dwelling& dwelling = w.AddDwelling(5, 10);
        EXPECT_EQ(dwelling.Growth(), 4);
        WeekInfo week;
        week.kind = static_cast<WeekKind>(c.kind);
        week.creature = c.creature;
        dwelling.NewWeek(week, 0);
        EXPECT_EQ(dwelling.Available(), c.expected) << "kind " << c.kind << " creature " << c.creature;
    }
}

TEST(Dwelling, ScenarioMapStartsWithAWeekAndSavedGameKeepsItsCount)
{
    SitesWorld w;
    VisitableTemplate& t = w.Template(VisitableKind::Dwelling);
    t.fields.creature = 0;  // peasants: 22 a week
    auto fresh = t.CreateInstance({1, 1});
    // Creating the instance gives no stock; the first week's 22 come from loading the scenario
    // record.
    EXPECT_EQ(static_cast<Dwelling&>(*fresh).Available(), 0);
    MemoryStream map = ScenarioRecord();
    uint8_t state = 9;
    ASSERT_TRUE(fresh->Load(map, state));
    EXPECT_EQ(static_cast<Dwelling&>(*fresh).Available(), 22);

    // Zero is the telling value: if loading a saved game also granted the first week, the copy
    // would hold 22 again.
    static_cast<Dwelling&>(*fresh).SetAvailable(0);
    MemoryStream written;
    ASSERT_TRUE(fresh->Save(written));
    MemoryStream saved = Exact(written);
    auto copy = t.CreateInstance({1, 1});
    ASSERT_TRUE(copy->Load(saved, state));
    EXPECT_EQ(state, 1);
    EXPECT_EQ(static_cast<Dwelling&>(*copy).Available(), 0);
    // The red hero visited neither instance, so this answer can only come from the loaded state.
    EXPECT_TRUE(copy->IsVisited(*w.redHero));
}

TEST(Dwelling, HumanAnsweringNoKeepsTheCountAndYesAlwaysEmptiesIt)
{
    SitesWorld w;
    Dwelling& dwelling = w.AddDwelling(0, 30);
    w.visitDialogs.answers = {DialogNo};
    // Refusing still counts as a completed visit: the result is true although the stock stays at
    // 30.
    EXPECT_TRUE(dwelling.Visit(*w.redHero, true));
    EXPECT_EQ(dwelling.Available(), 30);

    const int before = w.redHero->GetArmy().CountOf(0);
    w.visitDialogs.answers = {DialogYes};
    dwelling.Visit(*w.redHero, true);
    EXPECT_EQ(dwelling.Available(), 0);
    EXPECT_EQ(w.redHero->GetArmy().CountOf(0), before + 30);
    ASSERT_EQ(w.visitDialogs.sprites.size(), 1u);
    EXPECT_EQ(w.visitDialogs.sprites[0], 861u);
    // A dwelling keeps no list of visitors, even after a purchase that emptied it.
    EXPECT_TRUE(dwelling.Visitors().empty());

    // A full army of other creatures: the make-room dialog, and the dwelling is empty all the same.
    Dwelling& goblins = w.AddDwelling(6, 12, {7, 7});
    // Creatures 12 and up, a different one in each slot, leave neither a free slot nor a stack of
    // creature 6 to join, which forces the make-room dialog.
    for (int slot = 0; slot < ArmySlotCount; ++slot)
        w.redHero->GetArmy().SetSlot(slot, 12 + slot, 1);
    w.visitDialogs.answers = {DialogYes};
    goblins.Visit(*w.redHero, true);
    EXPECT_EQ(w.dialogs.makeRoomShown, 1);
    EXPECT_EQ(goblins.Available(), 0);

    // Nothing left: the active human is told so.
    goblins.Visit(*w.redHero, true);
    // A find result of 0 means that the message begins with these words.
    EXPECT_EQ(w.dialogs.messages.back().text.find("There are no"), 0u);
}

TEST(Dwelling, HigherLevelsAreRecruitedThroughTheDialog)
{
    SitesWorld w;
    Dwelling& dwelling = w.AddDwelling(3, 9);  // monks, level 4
    dwelling.Visit(*w.redHero, true);
    EXPECT_EQ(dwelling.Available(), 9);  // cancelled
    w.visitDialogs.recruitBuys = 4;
    dwelling.Visit(*w.redHero, true);
    EXPECT_EQ(dwelling.Available(), 5);
    EXPECT_EQ(w.redHero->GetArmy().CountOf(3), 4);
    // The cancelled dialog is counted too, hence 2 for a single purchase.
    EXPECT_EQ(w.visitDialogs.recruits, 2);
}

TEST(Dwelling, ComputerLowersTheStockOnlyByWhatItBought)
{
    SitesWorld w;
    Dwelling& monks = w.AddDwelling(3, 9);
    // The hook's answer is the number bought: 0 leaves the 9 monks, and 2 brings them down to 7.
    w.computerHooks.buys = 0;
    monks.Visit(*w.blueHero, false);
    EXPECT_EQ(monks.Available(), 9);
    w.computerHooks.buys = 2;
    monks.Visit(*w.blueHero, false);
    EXPECT_EQ(monks.Available(), 7);

    Dwelling& peasants = w.AddDwelling(0, 20, {7, 7});
    peasants.Visit(*w.blueHero, false);
    // Peasants do not go through the buying hook: the computer takes them as joining, and the
    // whole stock of 20 is gone in one visit.
    EXPECT_EQ(w.computers.joins, 1);
    EXPECT_EQ(peasants.Available(), 0);
    EXPECT_TRUE(w.visitDialogs.questions.empty());
}

// ---- Witch huts.

TEST(WitchHut, ScenarioHutNeverTeachesLeadershipOrNecromancy)
{
    SitesWorld w;
    VisitableTemplate& t = w.Template(VisitableKind::WitchHut);
    std::vector<int> seen(SecondarySkillCount, 0);
    // With this many draws, a barred skill that could still come up would almost surely show
    // itself.
    for (int i = 0; i < 400; ++i) {
        auto hut = t.CreateInstance({1, 1});
        MemoryStream map = ScenarioRecord();
        uint8_t state = 0;
        ASSERT_TRUE(hut->Load(map, state));
        const int32_t skill = static_cast<WitchHut&>(*hut).Skill();
        // Both bounds are asserted because the skill is used as an index into seen right after.
        ASSERT_GE(skill, 0);
        ASSERT_LT(skill, SecondarySkillCount);
        ++seen[static_cast<size_t>(skill)];
    }
    // Skills 1 and 9 are the two that the test's name bars. Skill 0 must turn up, so the zeros
    // here are not explained by a count that stays empty.
    EXPECT_EQ(seen[1], 0);
    EXPECT_EQ(seen[9], 0);
    EXPECT_GT(seen[0], 0);
}

TEST(WitchHut, TeachesANewSkillAndTellsOffTheFullOrTheKnowing)
{
    SitesWorld w;
    WitchHut& hut = w.Add<WitchHut>(w.Template(VisitableKind::WitchHut), {5, 5});
    hut.SetSkill(8);  // Wisdom
    String info;
    // Before a visit the hut does not tell what it teaches.
    EXPECT_FALSE(hut.InfoText(w.redHero, info));
    EXPECT_TRUE(hut.Visit(*w.redHero, true));
    // Levels count from 0 for the first one; -1 means that the hero lacks the skill.
    EXPECT_EQ(w.redHero->Skills().LevelOf(8), 0);
    EXPECT_EQ(w.visitDialogs.witchHuts, std::vector<int32_t>{8});
    EXPECT_TRUE(hut.InfoText(w.redHero, info));
    EXPECT_EQ(info, String(u"Wisdom"));
    // What the hut teaches is known per kingdom, so the red visit tells the blue side nothing.
    EXPECT_FALSE(hut.InfoText(w.blueHero, info));
    const size_t shown = w.dialogs.messages.size();
    hut.Visit(*w.redHero, true);
    EXPECT_EQ(w.dialogs.messages.size(), shown + 1);  // the witch's "already known"
    EXPECT_EQ(w.visitDialogs.witchHuts.size(), 1u);
    // Two visits by red leave one entry: the list holds each colour once.
    EXPECT_EQ(hut.SeenBy(), std::vector<int32_t>{0});
    EXPECT_EQ(hut.Visitors().size(), 1u);

    // A hero with eight skills is told off even when the skill is new to it.
    w.blueHero->Skills().Clear();
    // Eight skills without number 8, so the refusal below comes from the full set and not from
    // already knowing the skill.
    for (int skill : {0, 2, 3, 4, 5, 6, 7, 10})
        w.blueHero->Skills().Add(skill, 0);
    hut.Visit(*w.blueHero, false);
    EXPECT_EQ(w.blueHero->Skills().LevelOf(8), -1);
    // A refused hero has still seen the hut, and its colour joins the list.
    EXPECT_EQ(hut.SeenBy(), (std::vector<int32_t>{0, 1}));
}

TEST(WitchHut, RecordRoundTripsAndRefusesUnknownSkillsAndColours)
{
    SitesWorld w;
    VisitableTemplate& t = w.Template(VisitableKind::WitchHut);
    WitchHut& hut = w.Add<WitchHut>(t, {5, 5});
    hut.SetSkill(14);
    // Both visits matter for the offsets below: with two colours listed, the skill byte lies four
    // bytes from the end and the second colour is the last byte.
    hut.Visit(*w.redHero, true);
    hut.Visit(*w.blueHero, false);
    MemoryStream written;
    ASSERT_TRUE(hut.Save(written));
    MemoryStream stream = Exact(written);
    auto copy = t.CreateInstance({1, 1});
    uint8_t state = 0;
    ASSERT_TRUE(copy->Load(stream, state));
    EXPECT_EQ(static_cast<WitchHut&>(*copy).Skill(), 14);
    EXPECT_EQ(static_cast<WitchHut&>(*copy).SeenBy(), (std::vector<int32_t>{0, 1}));

    MemoryStream badSkill = Exact(written);
    badSkill.MutableData()[written.Size() - 4] = 22;
    EXPECT_FALSE(t.CreateInstance({1, 1})->Load(badSkill, state));
    MemoryStream badColour = Exact(written);
    badColour.MutableData()[written.Size() - 1] = 6;
    EXPECT_FALSE(t.CreateInstance({1, 1})->Load(badColour, state));
}

// ---- Shrines.

TEST(Shrine, TeachesBelowWisdomPlusTwoOnEveryVisit)
{
    // Level bytes: spell 0 is 0, 4 is 1, 8 is 2, 9 is 3, 10 is 4.
    struct Case {
        int32_t spell;
        int wisdom;  // -1 none
        bool learns;
    };
    // A spell is taught when its level byte is at most the wisdom value plus 2, with -1 for none.
    // Without wisdom level 1 passes and level 2 does not; wisdom 0 allows level 2 but not 3;
    // wisdom 2 allows level 4.
    for (const Case c : {Case{0, -1, true}, Case{4, -1, true}, Case{8, -1, false}, Case{8, 0, true}, Case{10, 2, true},
                         Case{9, 0, false}}) {
        SitesWorld w;
        if (c.wisdom >= 0)
            w.redHero->Skills().Add(8, c.wisdom);
        Shrine& shrine = w.Add<Shrine>(w.Template(VisitableKind::Shrine), {5, 5});
        shrine.SetSpell(c.spell);
        shrine.Visit(*w.redHero, true);
        EXPECT_EQ(w.redHero->KnowsSpell(c.spell), c.learns) << c.spell << " " << c.wisdom;
        if (c.learns) {
            EXPECT_EQ(w.visitDialogs.sprites.back(), 784u + static_cast<uint32_t>(c.spell));
        } else {
            EXPECT_NE(w.dialogs.messages.back().text.find("Unfortunately"), std::string::npos);
        }
    }
}

TEST(Shrine, ScenarioShrineDrawsASpellOfItsLevelAndNoneWhenTheLevelHasNone)
{
    SitesWorld w;
    VisitableTemplate& t = w.Template(VisitableKind::Shrine);
    t.fields.spellLevel = 3;
    for (int i = 0; i < 50; ++i) {
        auto shrine = t.CreateInstance({1, 1});
        MemoryStream map = ScenarioRecord();
        uint8_t state = 0;
        ASSERT_TRUE(shrine->Load(map, state));
        const int32_t spell = static_cast<Shrine&>(*shrine).Spell();
        // Has to hold before the lookup on the next line, since a shrine without a spell reports
        // -1.
        ASSERT_GE(spell, 0);
        EXPECT_EQ(SpellInfoOf(spell).level, 3);
    }
    // No spell of level 9 exists: the shrine has none and teaches nothing.
    t.fields.spellLevel = 9;
    auto empty = t.CreateInstance({1, 1});
    MemoryStream map = ScenarioRecord();
    uint8_t state = 0;
    ASSERT_TRUE(empty->Load(map, state));
    EXPECT_EQ(static_cast<Shrine&>(*empty).Spell(), -1);
    // The size is compared instead of a single spell, so learning anything at all from the empty
    // shrine would be noticed.
    const size_t known = w.redHero->KnownSpells().size();
    empty->Visit(*w.redHero, true);
    EXPECT_EQ(w.redHero->KnownSpells().size(), known);
}

// ---- Treasuries.

TEST(Treasury, ChosenVariantGuardsAndPaysOnceAndAZeroChanceNeverWins)
{
    SitesWorld w;
    VisitableTemplate& t = w.Template(VisitableKind::Treasury);
    TreasuryRecord never;
    never.chance = 0;
    never.guards.SetSlot(0, 1, 99);
    TreasuryRecord always;
    always.chance = 100;
    always.guards.SetSlot(0, 2, 5);
    always.items = {{RewardKind::Resource, Gold, 1500}, {RewardKind::Experience, 0, 0}};
    // The variant with no chance stands first, so a roll that let a chance of 0 win would bring
    // its 99 guards instead of the 5 expected.
    t.fields.treasury = {never, always};
    for (int i = 0; i < 40; ++i) {
        auto treasury = t.CreateInstance({1, 1});
        MemoryStream map = ScenarioRecord();
        uint8_t state = 0;
        ASSERT_TRUE(treasury->Load(map, state));
        ASSERT_EQ(treasury->Guards()[0], (CreatureStack{2, 5}));
    }
    Treasury& treasury = w.Add<Treasury>(t, {5, 5});
    // This treasury was added without loading a record, so its contents have to be rolled by hand.
    treasury.RollContents();
    EXPECT_FALSE(treasury.Visit(*w.redHero, true));  // the guards first; No leaves it
    // Takes the place of a won battle; the next visit finds no guards and pays out.
    treasury.Guards().Clear();
    EXPECT_TRUE(treasury.Visit(*w.redHero, true));
    EXPECT_EQ(w.red->GetResource(Gold), 1500);
    ASSERT_EQ(w.visitDialogs.rewards.size(), 1u);
    // The empty experience is left out.
    EXPECT_EQ(w.visitDialogs.rewards[0], (RewardItemList{{RewardKind::Resource, Gold, 1500}}));
    EXPECT_TRUE(treasury.Looted());
    // A second visit must find it looted: the gold stays at 1500 and the message says so.
    treasury.Visit(*w.redHero, true);
    EXPECT_EQ(w.red->GetResource(Gold), 1500);
    EXPECT_NE(w.dialogs.messages.back().text.find("deserted"), std::string::npos);
}

TEST(Treasury, ChancesBelowAHundredCanLeaveItEmpty)
{
    SitesWorld w;
    VisitableTemplate& t = w.Template(VisitableKind::Treasury);
    TreasuryRecord rare;
    rare.chance = 10;
    rare.guards.SetSlot(0, 2, 5);
    rare.items = {{RewardKind::Resource, Gold, 10}};
    t.fields.treasury = {rare};
    int empty = 0;
    for (int i = 0; i < 100; ++i) {
        auto treasury = t.CreateInstance({1, 1});
        // Put in before the roll, because the check below is that a roll without a winner leaves
        // the map's own guards in place.
        treasury->Guards().SetSlot(3, 4, 4);  // what the map gave
        static_cast<Treasury&>(*treasury).RollContents();
        if (static_cast<Treasury&>(*treasury).Rewards().empty()) {
            ++empty;
            EXPECT_EQ(treasury->Guards()[3], (CreatureStack{4, 4}));
        }
    }
    // At 10 in 100 about 90 treasuries stay empty. The limits are wide on purpose: all 100 staying
    // empty has a probability of about 0.9 to the power of 100, or 0.00003.
    EXPECT_GT(empty, 50);
    EXPECT_LT(empty, 100);
}

TEST(Treasury, RecordRoundTripsAndRefusesUnknownRewards)
{
    SitesWorld w;
    VisitableTemplate& t = w.Template(VisitableKind::Treasury);
    Treasury& treasury = w.Add<Treasury>(t, {5, 5});
    // The last item is a creature reward because the damaged copies below overwrite it from the
    // end of the record: its kind nine bytes back and its creature number right after. Anything
    // saved behind the rewards would shift both offsets.
    treasury.SetRewards({{RewardKind::Resource, Wood, 7}, {RewardKind::Creatures, 3, 2}});
    MemoryStream written;
    ASSERT_TRUE(treasury.Save(written));
    MemoryStream stream = Exact(written);
    auto copy = t.CreateInstance({1, 1});
    uint8_t state = 0;
    ASSERT_TRUE(copy->Load(stream, state));
    EXPECT_EQ(static_cast<Treasury&>(*copy).Rewards(), treasury.Rewards());

    MemoryStream unknownKind = Exact(written);
    unknownKind.MutableData()[written.Size() - 9] = 12;  // the second item's kind
    EXPECT_FALSE(t.CreateInstance({1, 1})->Load(unknownKind, state));
    MemoryStream badCreature = Exact(written);
    badCreature.MutableData()[written.Size() - 8] = 45;  // the second item's creature
    EXPECT_FALSE(t.CreateInstance({1, 1})->Load(badCreature, state));
}

// ---- Travel gates.

struct GateWorld : SitesWorld {
    TravelGate& AddGate(uint8_t flags, uint8_t group, MapPoint at)
    {
        // Flags and group are fields of the template, so each gate needs its own.
        VisitableTemplate& t = Template(VisitableKind::TravelGate);
        t.fields.gateFlags = flags;
        t.fields.gateGroup = group;
        return Add<TravelGate>(t, at);
    }
};

TEST(TravelGate, GatesOfAGroupPairAndAThirdPairsWithTheFirst)
{
    GateWorld w;
    TravelGate& a = w.AddGate(TravelGate::TwoWayFlag, 3, {4, 4});
    TravelGate& other = w.AddGate(TravelGate::TwoWayFlag, 1, {4, 8});
    TravelGate& b = w.AddGate(TravelGate::TwoWayFlag, 3, {8, 4});
    TravelGate& c = w.AddGate(TravelGate::TwoWayFlag, 3, {8, 8});
    // Pairing looks at the gates already in the world, so it has to run after the last one is
    // added.
    PairTravelGates(w.world);
    ASSERT_EQ(w.world.TravelGates().size(), 4u);
    // Exits are indexes into the world's gate list, here a 0, other 1, b 2, c 3. First a and b
    // point at each other; then c pairs with a as well, so a's exit becomes 3 while b still leads
    // to 0. The gate of group 1 has no partner and keeps -1.
    EXPECT_EQ(a.Exit(), 3);
    EXPECT_EQ(b.Exit(), 0);
    EXPECT_EQ(c.Exit(), 0);
    EXPECT_EQ(other.Exit(), -1);
}

TEST(TravelGate, MovesTheHeroToItsPartnerAndRevealsAroundIt)
{
    GateWorld w;
    TravelGate& from = w.AddGate(TravelGate::EntranceFlag, 1, {5, 5});
    TravelGate& to = w.AddGate(0, 1, {13, 3});
    PairTravelGates(w.world);
    // A neighbour of the exit cell, hidden now, so that finding it uncovered later must be the
    // work of the journey.
    EXPECT_TRUE(w.red->Fog().IsCellHidden(14, 4));
    // Puts the hero on the gate without a walk, which would already trigger the visit.
    w.world.MoveHero({2, 2}, {5, 5});
    EXPECT_TRUE(from.Visit(*w.redHero, true));
    EXPECT_EQ(w.redHero->Position(), (MapPoint{13, 3}));
    EXPECT_EQ(w.world.ObjectAt(13, 3), w.redHero);
    // With the hero gone, the entrance must be the object on its cell again, and the exit must be
    // remembered under the hero.
    EXPECT_EQ(w.world.ObjectAt(5, 5), &from);
    EXPECT_EQ(w.redHero->ObjectUnder(), &to);
    ASSERT_EQ(w.feedback.teleports.size(), 1u);
    EXPECT_EQ(w.feedback.teleports[0].first, (MapPoint{5, 5}));
    EXPECT_FALSE(w.red->Fog().IsCellHidden(14, 4));

    // The exit gate moves nobody: it is one-way.
    to.Visit(*w.redHero, true);
    EXPECT_EQ(w.redHero->Position(), (MapPoint{13, 3}));
    EXPECT_NE(w.dialogs.messages.back().text.find("no longer appears to be functioning"), std::string::npos);
}

TEST(TravelGate, AHeroOnTheExitIsMetOrAttackedAndAnUnpairedGateIsBroken)
{
    GateWorld w;
    TravelGate& from = w.AddGate(TravelGate::TwoWayFlag, 1, {5, 5});
    w.AddGate(TravelGate::TwoWayFlag, 1, {11, 11});
    PairTravelGates(w.world);
    ASSERT_TRUE(w.world.MoveHero({12, 12}, {11, 11}));  // the blue hero stands on the exit
    from.Visit(*w.redHero, true);
    EXPECT_EQ(w.battles.started, std::vector<std::string>{"hero"});
    // No battle result is scripted, so the red hero stays where it was; the attack alone does not
    // carry it through.
    EXPECT_EQ(w.redHero->Position(), (MapPoint{2, 2}));

    ASSERT_TRUE(w.world.MoveHero({11, 11}, {13, 13}));
    // A second hero of the red kingdom takes the blue one's place on the exit, so the same visit
    // now ends in a meeting instead of a fight.
    w.PlaceHero(*w.red, {12, 12});
    ASSERT_TRUE(w.world.MoveHero({12, 12}, {11, 11}));
    from.Visit(*w.redHero, true);
    EXPECT_EQ(w.feedback.meetings, 1);

    TravelGate& lonely = w.AddGate(TravelGate::TwoWayFlag, 9, {7, 7});
    // Pairing is run again because the new gate came later; group 9 has only this one.
    PairTravelGates(w.world);
    EXPECT_EQ(lonely.Exit(), -1);
    lonely.Visit(*w.redHero, true);
    EXPECT_NE(w.dialogs.messages.back().text.find("no longer appears to be functioning"), std::string::npos);
    String info;
    // The text comes from the gate's flags and needs no hero, hence the null.
    EXPECT_TRUE(lonely.InfoText(nullptr, info));
    EXPECT_EQ(info, String(u"Two-Way"));
    EXPECT_FALSE(lonely.ShowsVisitedState());
}

TEST(TravelGate, NeverLandsOnAnythingButItsExit)
{
    GateWorld w;
    TravelGate& from = w.AddGate(TravelGate::TwoWayFlag, 1, {5, 5});
    TravelGate& to = w.AddGate(TravelGate::TwoWayFlag, 1, {10, 10});
    PairTravelGates(w.world);
    // A gate pointing at itself moves nobody.
    from.SetExit(0);
    from.Visit(*w.redHero, true);
    EXPECT_EQ(w.redHero->Position(), (MapPoint{2, 2}));
    from.SetExit(1);
    // Something else has come to stand on the exit cell.
    auto item = std::make_unique<TestOwnable>(MapPoint{10, 10});
    // The cell now shows this construction instead of the gate, so the exit can no longer be
    // entered.
    w.world.AddOwnableConstruction(std::move(item), false);
    from.Visit(*w.redHero, true);
    EXPECT_EQ(w.redHero->Position(), (MapPoint{2, 2}));
    EXPECT_TRUE(w.feedback.teleports.empty());
    (void)to;
}

}  // namespace

namespace {

// One walk per kind of this family: the hero walks onto the site from (2, 2) and the outcome is checked.
struct SiteWalk {
    const char* name;
    std::function<void(SitesWorld&)> place;
    std::function<void(SitesWorld&)> check;
};

TEST(SiteKinds, AHeroWalkingOntoEachSiteGetsWhatItGives)
{
    const std::vector<SiteWalk> cases = {
        {"dwelling",
         [](SitesWorld& w) {
             w.AddDwelling(6, 15);
             // Scripted before the walk, because the dwelling asks its question during the last
             // step.
             w.visitDialogs.answers = {DialogYes};
         },
         [](SitesWorld& w) { EXPECT_EQ(w.redHero->GetArmy().CountOf(6), 15); }},
        {"witch hut",
         [](SitesWorld& w) {
             w.Add<WitchHut>(w.Template(VisitableKind::WitchHut), {5, 5}).SetSkill(15);
         },
         [](SitesWorld& w) {
             EXPECT_EQ(w.redHero->Skills().LevelOf(15), 0);
             // The skill must also take effect: skill 15 at its first level adds 2 to the sight
             // bonus.
             EXPECT_EQ(w.redHero->GetStat(StatSightBonus), 2);
         }},
        {"shrine",
         [](SitesWorld& w) {
             w.Add<Shrine>(w.Template(VisitableKind::Shrine), {5, 5}).SetSpell(3);
         },
         [](SitesWorld& w) { EXPECT_TRUE(w.redHero->KnowsSpell(3)); }},
        {"treasury",
         [](SitesWorld& w) {
             // No guards are set, so the first visit pays the reward at once.
             w.Add<Treasury>(w.Template(VisitableKind::Treasury), {5, 5}).SetRewards({{RewardKind::Resource, Gems, 4}});
         },
         [](SitesWorld& w) { EXPECT_EQ(w.red->GetResource(Gems), 4); }},
    };
    for (const SiteWalk& c : cases) {
        SCOPED_TRACE(c.name);
        SitesWorld w;
        c.place(w);
        ASSERT_TRUE(w.Walk(*w.redHero, {5, 5}));
        // The hero ends on the site's own cell, which is why the gate, where it ends elsewhere,
        // has a separate test.
        EXPECT_EQ(w.redHero->Position(), (MapPoint{5, 5}));
        c.check(w);
    }
}

TEST(SiteKinds, AHeroWalkingIntoATravelGateComesOutAtItsPartner)
{
    GateWorld w;
    w.AddGate(TravelGate::TwoWayFlag, 2, {5, 5});
    TravelGate& exit = w.AddGate(TravelGate::TwoWayFlag, 2, {3, 12});
    PairTravelGates(w.world);
    ASSERT_TRUE(w.Walk(*w.redHero, {5, 5}));
    EXPECT_EQ(w.redHero->Position(), (MapPoint{3, 12}));
    EXPECT_EQ(w.redHero->ObjectUnder(), &exit);
    // The journey happens inside the last step of a walk. Movement and path must both be finished,
    // or the hero would go on from the new cell with steps planned for the old one.
    EXPECT_FALSE(w.redHero->IsMoving());
    EXPECT_TRUE(w.redHero->GetPath().IsEmpty());
}

}  // namespace
