/*
 * Checks how a map site answers visits and how its record is written and read. A small world with
 * a human and a computer player holds one site template; the visit tests place a site in it, call
 * Visit directly and then read the recorded dialogs, the battle counter and the visitor list.
 * Guards, a message of the site's own and an earlier visit each change the path a visit takes. The
 * record tests go through memory streams instead, loading into a fresh instance and comparing it
 * with its source or with the values it held before a refused load.
 */
#include "tests/support/ModelTestSupport.h"

#include "game/model/files/GameStreamRecords.h"
#include "game/model/mapobjects/VisitableConstruction.h"
#include "vuvoz/io/MemoryStream.h"

#include <gtest/gtest.h>

namespace {

struct SiteWorld : ModelWorld {
    SiteWorld()
    {
        site.nameTextId = 349;  // "Month": any text will do as the name
        site.firstVisitTextId = 350;
        site.alreadyVisitedTextId = 351;
        site.footprint = {{0, 0}};
        red = &AddPlayer(0);
        blue = &AddPlayer(1, Player::KindComputer);
        redHero = &PlaceHero(*red, {2, 2});
        blueHero = &PlaceHero(*blue, {4, 4}, Wizard);
        world.Begin(0, true);
    }
    VisitableConstruction& Add(bool guarded, const char16_t* message = nullptr)
    {
        auto made = site.CreateInstance({6, 6});
        // The reference is taken before the pointer moves into the world. The object itself stays
        // where it is, so tests may go on using the reference while the world owns the site.
        VisitableConstruction& added = *made;
        if (guarded)
            made->Guards().SetSlot(0, 3, 10);
        if (message)
            made->SetMessage(String(message));
        world.AddConstruction(std::move(made));
        return added;
    }
    VisitableTemplate site;
    Player* red = nullptr;
    Player* blue = nullptr;
    Hero* redHero = nullptr;
    Hero* blueHero = nullptr;
};

TEST(VisitableConstruction, AnswersOnlyItsOwnTag)
{
    SiteWorld w;
    VisitableConstruction& site = w.Add(false);
    // Going through the base pointer makes the answer depend on the object's own tag rather than
    // on the static type.
    TypedObject* object = &site;
    EXPECT_EQ(QueryAs<VisitableConstruction>(object), &site);
    EXPECT_EQ(QueryAs<Hero>(object), nullptr);
    EXPECT_EQ(QueryAs<VisitableConstruction>(static_cast<TypedObject*>(w.redHero)), nullptr);
}

TEST(VisitableConstruction, GuardedSiteFightsAComputerAtOnceAndAsksAHuman)
{
    SiteWorld w;
    VisitableConstruction& site = w.Add(true);
    // Visit returns false when guards stand in the way, whether or not a battle starts: the reward
    // does not come from this call.
    EXPECT_FALSE(site.Visit(*w.blueHero, false));
    EXPECT_EQ(w.game.siteBattles, 1);
    EXPECT_EQ(w.dialogs.guardQuestions, 0);

    w.dialogs.guardAnswers = {DialogNo};
    EXPECT_FALSE(site.Visit(*w.redHero, true));
    EXPECT_EQ(w.dialogs.guardQuestions, 1);
    EXPECT_EQ(w.game.siteBattles, 1);  // No leaves everything unchanged
    EXPECT_TRUE(site.Visitors().empty());

    w.dialogs.guardAnswers = {DialogYes};
    EXPECT_FALSE(site.Visit(*w.redHero, true));
    // One battle from the computer hero plus this one makes two. The visitor list stays empty
    // because starting the fight is not yet a visit.
    EXPECT_EQ(w.game.siteBattles, 2);
    EXPECT_TRUE(site.Visitors().empty());
}

TEST(VisitableConstruction, FirstVisitRewardsAndTheSecondShowsTheVisitedText)
{
    SiteWorld w;
    VisitableConstruction& site = w.Add(false);
    EXPECT_TRUE(site.Visit(*w.redHero, true));
    ASSERT_EQ(w.dialogs.messages.size(), 1u);
    EXPECT_EQ(w.dialogs.messages[0].title, "Month");
    // The fixture's text ids show through here: 349 gives the title "Month", 350 the first-visit
    // text "Week", and 351 the "Day" expected below.
    EXPECT_EQ(w.dialogs.messages[0].text, "Week");
    EXPECT_EQ(w.dialogs.messages[0].colour, 0);
    EXPECT_EQ(site.Visitors(), std::vector<uint16_t>{w.redHero->TemplateId()});

    EXPECT_FALSE(site.Visit(*w.redHero, true));
    ASSERT_EQ(w.dialogs.messages.size(), 2u);
    EXPECT_EQ(w.dialogs.messages[1].text, "Day");
    EXPECT_EQ(site.Visitors().size(), 1u);  // no second reward
}

TEST(VisitableConstruction, ComputerVisitsRewardWithoutTextsOrVisitedTest)
{
    SiteWorld w;
    VisitableConstruction& site = w.Add(false);
    EXPECT_TRUE(site.Visit(*w.blueHero, false));
    // The repeat also returns true, unlike a human's second visit, because the visited test is
    // skipped for the computer. Keeping the list free of duplicates therefore cannot rest on that
    // test.
    EXPECT_TRUE(site.Visit(*w.blueHero, false));
    EXPECT_TRUE(w.dialogs.messages.empty());
    EXPECT_EQ(site.Visitors().size(), 1u);  // a hero is listed once however often it visits
    EXPECT_TRUE(site.IsVisited(*w.blueHero));
    EXPECT_FALSE(site.IsVisited(*w.redHero));
}

TEST(VisitableConstruction, OwnMessageIsAlwaysShownThenRewards)
{
    SiteWorld w;
    VisitableConstruction& site = w.Add(false, u"A hermit greets you.");
    // With its own message the site skips the visited test, so both rounds return true and show
    // the same untitled text instead of switching to the already-visited one.
    for (int visit = 0; visit < 2; ++visit) {
        EXPECT_TRUE(site.Visit(*w.redHero, true));
        ASSERT_EQ(w.dialogs.messages.size(), static_cast<size_t>(visit + 1));
        EXPECT_EQ(w.dialogs.messages.back().title, "");
        EXPECT_EQ(w.dialogs.messages.back().text, "A hermit greets you.");
    }
    EXPECT_EQ(site.Visitors().size(), 1u);
}

TEST(VisitableConstruction, RecordRoundTripsAndEndsWithStateOne)
{
    SiteWorld w;
    VisitableConstruction& site = w.Add(true, u"msg");
    site.Guards().SetSlot(4, 12, 3);
    // The ids go in as 7 then 2, out of numeric order, so the comparison at the end also catches a
    // load or save that sorts them.
    site.AddVisitor(7);
    site.AddVisitor(2);
    MemoryStream stream;
    ASSERT_TRUE(site.Save(stream));
    EXPECT_EQ(stream.Data()[stream.Size() - 1], 1);

    auto copy = w.site.CreateInstance({1, 1});
    // Saving left the position at the end of the stream, so it must go back to the start before
    // loading.
    stream.Rewind();
    uint8_t state = 0;
    ASSERT_TRUE(copy->Load(stream, state));
    EXPECT_EQ(state, 1);
    EXPECT_EQ(copy->Guards(), site.Guards());
    EXPECT_EQ(copy->Message(), site.Message());
    EXPECT_EQ(copy->Visitors(), site.Visitors());
}

// Builds a record by hand in the order Load expects: guard slots, message, visitor count, visitor
// ids, state byte. The ids are 0, 1, 2 and so on up to the count.
MemoryStream MapRecord(const Army& guards, uint16_t visitors, uint8_t state)
{
    MemoryStream stream;
    for (const CreatureStack& stack : guards.slots)
        WriteCreatureStack(stream, stack);
    WriteString(stream, String());
    stream.WriteU16(visitors);
    for (uint16_t i = 0; i < visitors; ++i)
        stream.WriteU16(i);
    stream.WriteU8(state);
    stream.SetSize(stream.Position());
    // The bytes are copied into a stream of exactly their length. Copying through the raw pointer
    // leaves the read position at the start, so callers load without rewinding.
    MemoryStream exact(stream.Size());
    std::memcpy(exact.MutableData(), stream.Data(), stream.Size());
    exact.SetSize(stream.Size());
    return exact;
}

TEST(VisitableConstruction, MapRecordRollsEmptyGuardCountsAndKeepsEmptySlots)
{
    SiteWorld w;
    Army guards;
    guards.SetSlot(0, 0, 0);  // peasants, count 0: rolled
    guards.SetSlot(2, 23, 5);  // kept
    MemoryStream stream = MapRecord(guards, 0, 0);
    auto site = w.site.CreateInstance({1, 1});
    // Starts at a value the record does not hold, so the 0 checked below must have been read from
    // it.
    uint8_t state = 9;
    ASSERT_TRUE(site->Load(stream, state));
    EXPECT_EQ(state, 0);
    EXPECT_GE(site->Guards()[0].count, 50);
    EXPECT_LE(site->Guards()[0].count, 99);
    EXPECT_EQ(site->Guards()[2], (CreatureStack{23, 5}));
    EXPECT_TRUE(site->Guards()[1].IsEmpty());
    EXPECT_EQ(site->Guards()[1].count, 0);
}

TEST(VisitableConstruction, DamagedRecordsLeaveTheSiteAsItWas)
{
    SiteWorld w;
    Army badCreature;
    badCreature.SetSlot(0, 200, 4);
    Army negative;
    negative.SetSlot(0, 1, -5);
    struct Case {
        const char* what;
        MemoryStream stream;
    };
    std::vector<Case> cases;
    cases.push_back({"unknown creature", MapRecord(badCreature, 0, 1)});
    cases.push_back({"negative count", MapRecord(negative, 0, 1)});
    // The last three bytes are the state byte and the third visitor id. Without them the record
    // still announces three visitors but holds two.
    MemoryStream cut = MapRecord(Army{}, 3, 1);
    MemoryStream shortened(cut.Size() - 3);
    std::memcpy(shortened.MutableData(), cut.Data(), cut.Size() - 3);
    shortened.SetSize(cut.Size() - 3);
    cases.push_back({"cut in the visitors", std::move(shortened)});
    MemoryStream many = MapRecord(Army{}, 0, 1);
    MemoryStream hugeCount(many.Size());
    std::memcpy(hugeCount.MutableData(), many.Data(), many.Size());
    // With no visitors the record ends in a two-byte count and the state byte, so these two bytes
    // are the count. It becomes 65535 with a single byte left to read.
    hugeCount.MutableData()[many.Size() - 3] = 0xFF;
    hugeCount.MutableData()[many.Size() - 2] = 0xFF;
    cases.push_back({"visitor count beyond the data", std::move(hugeCount)});
    for (Case& c : cases) {
        auto site = w.site.CreateInstance({1, 1});
        // These values must survive the refused load. In the last two cases the guard part is
        // valid and empty, so storing it before the rest had been read would wipe slot 3.
        site->Guards().SetSlot(3, 5, 5);
        site->AddVisitor(42);
        uint8_t state = 7;
        EXPECT_FALSE(site->Load(c.stream, state)) << c.what;
        EXPECT_EQ(state, 7) << c.what;
        EXPECT_EQ(site->Guards()[3], (CreatureStack{5, 5})) << c.what;
        EXPECT_TRUE(site->Guards()[0].IsEmpty()) << c.what;
        EXPECT_EQ(site->Visitors(), std::vector<uint16_t>{42}) << c.what;
    }
}

}  // namespace
