// Timed events: when they are due, what they do to a player at its turn start, and their stored records.

#include "tests/support/ModelTestSupport.h"

#include "game/model/world/TimedEvent.h"
#include "tests/support/StreamTestSupport.h"
#include "vuvoz/io/MemoryStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Checks timed events in three stages: the rule for the days they fall on, their effect on a
// player's stock and dialogs, and their stored bytes. This builder supplies events to all three,
// its defaults giving one with no message and no gold. The middle tests put events in a world's
// list, then apply them directly or let turns reach them through the game hook in EventsGame. The
// record tests write to a memory stream and read back from its bytes, whole or damaged, expecting
// a refused read to leave the target untouched.
TimedEvent Event(uint32_t mask, uint32_t firstDay, uint32_t period, const char* message = "", int32_t gold = 0)
{
    TimedEvent event;
    event.message = String(message);
    event.playerMask = mask;
    event.firstDay = firstDay;
    event.periodIndex = period;
    event.amounts[Gold] = gold;
    return event;
}

TEST(TimedEvent, ABuiltEventFiresOnceForEveryPlayerOnDayOne)
{
    const TimedEvent event;
    // 63 has the six low bits set, one for each colour 0 to 5.
    EXPECT_EQ(event.playerMask, 63u);
    for (int32_t colour = 0; colour < 6; ++colour) {
        EXPECT_TRUE(event.IsDue(colour, 1));
        EXPECT_FALSE(event.IsDue(colour, 2));
    }
}

TEST(TimedEvent, IsDueOnItsFirstDayAndEveryPeriodAfter)
{
    struct Case {
        uint32_t mask;
        uint32_t firstDay;
        uint32_t period;
        int32_t colour;
        uint32_t day;
        bool due;
    };
    // The period is an index, not a number of days: 7 repeats after 7 days, but 8 after 14 (5 to
    // 19), 9 after 21 (5 to 26) and 10 after 28 (5 to 33). Index 0 fires once. Colours 32 and -1
    // are refused even with a full mask, as they have no bit in 32. In the last row a signed day
    // would be -2, before day 0, and the event would not be due.
    const Case cases[] = {
        {63, 3, 7, 0, 3, true},
        {63, 3, 7, 0, 10, true},
        {63, 3, 7, 0, 17, true},
        {63, 3, 7, 0, 9, false},
        {63, 3, 7, 0, 2, false},
        {63, 3, 0, 0, 3, true},
        {63, 3, 0, 0, 10, false},
        {1, 3, 0, 1, 3, false},
        {1, 3, 0, 0, 3, true},
        {63, 5, 1, 2, 6, true},
        {63, 5, 8, 2, 19, true},
        {63, 5, 8, 2, 18, false},
        {63, 5, 9, 2, 26, true},
        {63, 5, 10, 2, 33, true},
        {63, 5, 10, 2, 32, false},
        {32, 1, 1, 5, 9, true},
        {0xFFFFFFFF, 1, 1, 31, 2, true},
        {0xFFFFFFFF, 1, 1, 32, 2, false},
        {0xFFFFFFFF, 1, 1, -1, 2, false},
        {63, 4, 11, 0, 4, true},
        {63, 4, 11, 0, 15, false},  // no table entry: once
        {63, 4, 0xFFFFFFFF, 0, 8, false},
        {63, 0xFFFFFFFF, 1, 0, 0xFFFFFFFE, false},  // compared unsigned: never before its day
        {63, 0, 2, 0, 0xFFFFFFFE, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mask << " " << c.firstDay << " " << c.period << " colour " << c.colour
                                        << " day " << c.day);
        EXPECT_EQ(Event(c.mask, c.firstDay, c.period).IsDue(c.colour, c.day), c.due);
    }
}

// ---- Applying them.

class EventsGame : public FakeGame {
public:
    void ApplyTimedEvents(Player& player) override
    {
        FakeGame::ApplyTimedEvents(player);
        // Named with its class, this call skips virtual dispatch, so it can't come back to this
        // override.
        NullModelGame::ApplyTimedEvents(player);
    }
};

// Members are built in order and destroyed in reverse, so the scope must stay last: it is then
// gone before the hook object its services point to.
struct EventWorld : ModelWorld {
    EventWorld() : scope(Make()) { }
    ModelServices Make()
    {
        ModelServices services = Services();
        services.game = &events;
        return services;
    }
    EventsGame events;
    ScopedServices scope;
};

TEST(ApplyTimedEvents, AddsAndTakesResourcesNeverBelowZeroAndShowsTheHumanTheMessage)
{
    EventWorld m;
    Player& red = m.AddPlayer(0);
    Player& blue = m.AddPlayer(1, Player::KindComputer);
    red.Resources()[Gold] = 100;
    red.Resources()[Ore] = 5;
    blue.Resources()[Gold] = 100;
    // Mask 3 is bits 0 and 1, so the levy falls on both red and blue.
    TimedEvent levy = Event(3, 4, 0, "The king's levy.", -300);
    levy.amounts[Ore] = 2;
    levy.amounts[Sulfur] = -1;
    TimedEvent gift = Event(1, 4, 0, "A gift.");  // nothing at all: still read
    m.world.timedEvents = {levy, Event(1, 5, 0, "Tomorrow.", 50), gift, Event(2, 4, 0, "Blue only.", 7)};
    m.world.SetDay(4);

    m.world.ApplyTimedEvents(red);
    EXPECT_EQ(red.GetResource(Gold), 0);
    EXPECT_EQ(red.GetResource(Ore), 7);
    EXPECT_EQ(red.GetResource(Sulfur), 0);
    ASSERT_EQ(m.dialogs.messages.size(), 2u);
    EXPECT_EQ(m.dialogs.messages[0].colour, 0);
    EXPECT_EQ(m.dialogs.messages[0].title, "");
    // Gold is icon 0x553, ore 0x554, sulfur 0x559.
    EXPECT_EQ(m.dialogs.messages[0].text, "The king's levy.\n\n#FFF0#I0553-300  #I05542  #I0559-1  ");
    // With no amounts to list, a single dash takes their place.
    EXPECT_EQ(m.dialogs.messages[1].text, "A gift.\n\n#FFF0-");

    // A computer player takes its share silently.
    m.world.ApplyTimedEvents(blue);
    // Events apply in list order and each stops at zero by itself: 100 - 300 gives 0, then 7 is
    // added. Summing first would give -193 and leave blue nothing.
    EXPECT_EQ(blue.GetResource(Gold), 107 - 100);
    EXPECT_EQ(blue.GetResource(Ore), 2);
    EXPECT_EQ(m.dialogs.messages.size(), 2u);
}

TEST(ApplyTimedEvents, AHugeGiftStopsAtTheTopOfTheStock)
{
    EventWorld m;
    Player& red = m.AddPlayer(0);
    red.Resources()[Gems] = 2000000000;
    TimedEvent event = Event(1, 1, 0);
    event.amounts[Gems] = 2000000000;
    m.world.timedEvents = {event};
    m.world.ApplyTimedEvents(red);
    // The sum, 4000000000, doesn't fit in int32_t, so the addition must saturate instead of
    // wrapping to a negative stock.
    EXPECT_EQ(red.GetResource(Gems), INT32_MAX);
}

TEST(ApplyTimedEvents, AResumedDayIsNotAppliedTwiceButTheNextMatchingDayIs)
{
    EventWorld m;
    Player& red = m.AddPlayer(0);
    m.PlaceHero(red, {2, 2});
    // Due on days 5, 12 and 19, so the resumed day itself matches.
    m.world.timedEvents = {Event(1, 5, 7, "Weekly.", 10)};
    m.world.SetDay(12);
    ASSERT_TRUE(m.world.Begin(0, true));  // a saved game resumed on day 12
    EXPECT_EQ(red.GetResource(Gold), 0);
    EXPECT_TRUE(m.dialogs.messages.empty());
    // With a single player each NextPlayer ends a day: seven calls lead from 12 to 19.
    for (int turn = 0; turn < 7; ++turn)
        m.world.NextPlayer();
    EXPECT_EQ(m.world.Day(), 19);
    EXPECT_EQ(red.GetResource(Gold), 10);
    ASSERT_EQ(m.dialogs.messages.size(), 1u);
    EXPECT_EQ(m.dialogs.messages[0].text, "Weekly.\n\n#FFF0#I055310  ");
}

TEST(ApplyTimedEvents, AFreshMapAppliesTheFirstDaysEventsAtTheFirstTurn)
{
    EventWorld m;
    Player& red = m.AddPlayer(0);
    m.world.timedEvents = {Event(63, 1, 0, "Welcome.", 500)};
    ASSERT_TRUE(m.world.Begin(-1, false));
    EXPECT_EQ(red.GetResource(Gold), 500);
    EXPECT_EQ(m.dialogs.messages.size(), 1u);
    EXPECT_EQ(m.dialogs.newWeekShown, 0);
}

// ---- Records.

TEST(TimedEventRecord, HasTheStoredLayout)
{
    TimedEvent event = Event(0x21, 0x0102, 8, "Hi", -2);
    event.amounts[Sulfur] = 0x01020304;
    MemoryStream out;
    ASSERT_TRUE(WriteTimedEvents(out, {event}));
    // Numbers are stored low byte first, which 0x0102 and 0x01020304 make visible. The message
    // length counts characters of two bytes each, so "Hi" has length 2 but takes four bytes.
    const std::vector<uint8_t> expected = {
        1,    0,  // count
        2,    0,    0,    0,    'H', 0, 'i', 0,  // message
        0x21, 0,    0,    0,  // player mask
        2,    1,    0,    0,  // first day
        8,    0,    0,    0,  // period index
        0xFE, 0xFF, 0xFF, 0xFF, 0,   0, 0,   0, 0, 0, 0, 0,  // gold, ore, wood
        0,    0,    0,    0,    0,   0, 0,   0, 0, 0, 0, 0,  // mercury, gems, crystal
        4,    3,    2,    1,  // sulfur
    };
    EXPECT_EQ(Bytes(out), expected);
}

TEST(TimedEventRecord, ListsRoundTrip)
{
    TimedEvent rich = Event(5, 9, 10, "Harvest", 1234);
    rich.amounts[Crystal] = -7;
    const std::vector<TimedEvent> events = {rich, TimedEvent{}, Event(63, 1, 1, "Daily")};
    MemoryStream out;
    ASSERT_TRUE(WriteTimedEvents(out, events));
    MemoryStream in;
    in.Attach(out.Data(), out.Size());
    // The old entry must vanish: a read replaces the list and doesn't append to it.
    std::vector<TimedEvent> read = {Event(1, 1, 1, "old")};
    ASSERT_TRUE(ReadTimedEvents(in, read));
    EXPECT_EQ(read, events);
    EXPECT_EQ(in.Remaining(), 0u);
    EXPECT_TRUE(in.Ok());

    MemoryStream empty;
    ASSERT_TRUE(WriteTimedEvents(empty, {}));
    EXPECT_EQ(empty.Size(), 2u);
}

TEST(TimedEventRecord, DamagedListsAreRefusedAndChangeNothing)
{
    MemoryStream out;
    ASSERT_TRUE(WriteTimedEvents(out, {Event(1, 2, 3, "Abc", 4), Event(5, 6, 7, "", 8)}));
    const std::vector<uint8_t> good = Bytes(out);
    // The copy is unchecked, so the offset plus the patch must stay inside the good image.
    auto patched = [&](size_t at, std::vector<uint8_t> bytes) {
        std::vector<uint8_t> copy = good;
        std::memcpy(copy.data() + at, bytes.data(), bytes.size());
        return copy;
    };
    std::vector<std::vector<uint8_t>> damaged;
    // Every proper prefix is tried, from no bytes at all to one byte short.
    for (size_t cut = 0; cut < good.size(); ++cut)
        damaged.emplace_back(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
    damaged.push_back(patched(0, {0xFF, 0xFF}));  // more records than bytes
    damaged.push_back(patched(0, {3, 0}));  // one record too many
    damaged.push_back(patched(2, {0xFF, 0xFF, 0xFF, 0x7F}));  // a message longer than the list
    // The offset skips the count (2), the message length (4), "Abc" (6), then mask and first day
    // (8), reaching byte 20, the first record's period index.
    damaged.push_back(patched(2 + 4 + 6 + 8, {11, 0, 0, 0}));  // period index without a table entry
    // Read as signed this index is negative and would pass a check for the upper bound alone.
    damaged.push_back(patched(2 + 4 + 6 + 8, {0, 0, 0, 0x80}));
    for (size_t i = 0; i < damaged.size(); ++i) {
        SCOPED_TRACE(i);
        MemoryStream in;
        in.Attach(damaged[i].data(), static_cast<uint32_t>(damaged[i].size()));
        // In some cases the first record is intact and the failure comes later, so records already
        // read must not reach the caller's list.
        std::vector<TimedEvent> events = {Event(9, 9, 9, "kept")};
        EXPECT_FALSE(ReadTimedEvents(in, events));
        EXPECT_TRUE(in.Failed());
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].message, String("kept"));
    }
}

TEST(TimedEventRecord, ASingleDamagedRecordLeavesTheEventAsItWas)
{
    MemoryStream out;
    // The writer accepts index 12; it is the reader that rejects a period without a table entry.
    ASSERT_TRUE(WriteTimedEvent(out, Event(1, 2, 12, "Bad period")));
    MemoryStream in;
    in.Attach(out.Data(), out.Size());
    TimedEvent event = Event(7, 7, 7, "kept");
    EXPECT_FALSE(ReadTimedEvent(in, event));
    EXPECT_TRUE(in.Failed());
    EXPECT_EQ(event, Event(7, 7, 7, "kept"));
}

TEST(TimedEventRecord, MoreEventsThanACountCanHoldAreNotWritten)
{
    // 65536 is one more than the two-byte count can hold; cut to 16 bits it would be stored as 0.
    std::vector<TimedEvent> events(0x10000);
    MemoryStream out;
    EXPECT_FALSE(WriteTimedEvents(out, events));
    EXPECT_TRUE(out.Failed());
    // The size is checked before the count goes out, so no partial list is left in the stream.
    EXPECT_EQ(out.Size(), 0u);
}

}  // namespace
