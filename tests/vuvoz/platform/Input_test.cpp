// The input ring, the key table and the pen transform.
#include <gtest/gtest.h>

#include <vector>

#include "device/Headless.h"
#include "vuvoz/platform/Input.h"

namespace {

// A device layout with the usual arrow codes and the three application keys on 0xC1-0xC3.
DeviceKeyCodes UsualKeys()
{
    DeviceKeyCodes keys;
    keys.up = 0x26;
    keys.down = 0x28;
    keys.left = 0x25;
    keys.right = 0x27;
    keys.a = 0xC1;
    keys.b = 0xC2;
    keys.c = 0xC3;
    keys.start = 0x86;
    return keys;
}

constexpr uint32_t InputLandscape = Input::FlagLandscape;
constexpr uint32_t LandscapeRotated = Input::FlagLandscape | Input::FlagRotation;

// An opened input on a 240 x 320 portrait device with the usual layout.
struct OpenInput {
    Input input;
    explicit OpenInput(uint32_t flags, int32_t w = 240, int32_t h = 320)
    {
        device::headless::Reset();
        EXPECT_TRUE(input.Open(w, h, flags));
        input.SetDefaultKeys(UsualKeys());
    }
};

std::vector<InputEvent> Drain(Input& input)
{
    std::vector<InputEvent> events;
    InputEvent e;
    while (input.Take(e))
        events.push_back(e);
    return events;
}

}  // namespace

struct DirectionCase {
    uint32_t flags;
    uint16_t deviceKey;
    int32_t logical;
};

class InputDirections : public ::testing::TestWithParam<DirectionCase> { };

TEST_P(InputDirections, DeviceKeysTurnWithThePicture)
{
    const DirectionCase& c = GetParam();
    OpenInput open(c.flags);
    EXPECT_EQ(open.input.MapKey(c.deviceKey), c.logical);
}

// In landscape with rotation clear the device's left, up, right and down keys mean up, right, down and
// left; with rotation set its right, down, left and up keys do.
INSTANTIATE_TEST_SUITE_P(Table, InputDirections,
                         ::testing::Values(DirectionCase{0, 0x26, KeyArrowUp}, DirectionCase{0, 0x27, KeyArrowRight},
                                           DirectionCase{0, 0x28, KeyArrowDown}, DirectionCase{0, 0x25, KeyArrowLeft},
                                           DirectionCase{InputLandscape, 0x25, KeyArrowUp},
                                           DirectionCase{InputLandscape, 0x26, KeyArrowRight},
                                           DirectionCase{InputLandscape, 0x27, KeyArrowDown},
                                           DirectionCase{InputLandscape, 0x28, KeyArrowLeft},
                                           DirectionCase{LandscapeRotated, 0x27, KeyArrowUp},
                                           DirectionCase{LandscapeRotated, 0x28, KeyArrowRight},
                                           DirectionCase{LandscapeRotated, 0x25, KeyArrowDown},
                                           DirectionCase{LandscapeRotated, 0x26, KeyArrowLeft}));

TEST(Input, DefaultKeyMapGivesEveryFixedCodeItsLogicalKey)
{
    OpenInput open(InputLandscape);
    struct {
        int32_t code;
        int32_t logical;
    } table[] = {
        {0x86, KeyAction},
        {0x0D, KeyAction},
        {0xC1, KeyA},
        {0xC2, KeyB},
        {0xC3, KeyC},
        {0xC4, KeyApp1},
        {0xC5, KeyApp2},
        {0xC6, KeyApp3},
        {0x79, KeyF10},
        {0x72, KeyF3},
        {0x73, KeyF4},
        {0x1B, KeyEscape},
        {0x70, KeyF1},
        {0x71, KeyF2},
        // The start key has no entry, and the code of logical key 15 cannot be matched.
        {0x99FF, -1},
        {0x41, -1},
    };
    for (const auto& row : table)
        EXPECT_EQ(open.input.MapKey(row.code), row.logical) << std::hex << row.code;
    EXPECT_EQ(open.input.KeyTableCount(), Input::KeyTableSize);
}

TEST(Input, FirstApplicationKeyTakesTheFirstCodeNotUsedByTheDeviceKeys)
{
    OpenInput open(InputLandscape);
    DeviceKeyCodes keys = UsualKeys();
    keys.a = 0xC1;
    keys.b = 0x30;
    keys.c = 0x31;
    open.input.SetDefaultKeys(keys);
    EXPECT_EQ(open.input.MapKey(0xC2), KeyApp1);
    EXPECT_EQ(open.input.MapKey(0xC1), KeyA);

    keys.b = 0xC2;
    keys.c = 0xC3;
    open.input.SetDefaultKeys(keys);
    EXPECT_EQ(open.input.MapKey(0xC4), KeyApp1);
}

TEST(Input, HeldKeyGivesOneDownAndOneUp)
{
    OpenInput open(InputLandscape);
    for (int i = 0; i < 5; ++i)
        open.input.OnKeyDown(0xC1);
    open.input.OnKeyUp(0xC1);
    open.input.OnKeyUp(0xC1);  // a release without its press gives nothing
    open.input.OnKeyUp(0xC5);
    auto events = Drain(open.input);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, InputKeyDown);
    EXPECT_EQ(events[0].key, KeyA);
    EXPECT_EQ(events[1].type, InputKeyUp);
    EXPECT_EQ(events[1].key, KeyA);
    EXPECT_FALSE(open.input.IsHeld(KeyA));
}

struct PenCase {
    uint32_t flags;
    int32_t px, py;
    int16_t lx, ly;
};

class InputPen : public ::testing::TestWithParam<PenCase> { };

TEST_P(InputPen, PhysicalPointsBecomeLogical)
{
    const PenCase& c = GetParam();
    OpenInput open(c.flags);
    open.input.OnPenDown(c.px, c.py);
    auto events = Drain(open.input);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, InputPenDown);
    EXPECT_EQ(events[0].pen.x, c.lx);
    EXPECT_EQ(events[0].pen.y, c.ly);
}

// The logical top-left is the physical bottom-left with rotation clear and the physical top-right with
// it set; in portrait nothing turns.
INSTANTIATE_TEST_SUITE_P(
    Rotations, InputPen,
    ::testing::Values(PenCase{InputLandscape, 0, 319, 0, 0}, PenCase{InputLandscape, 239, 0, 319, 239},
                      PenCase{InputLandscape, 100, 200, 119, 100}, PenCase{LandscapeRotated, 239, 0, 0, 0},
                      PenCase{LandscapeRotated, 0, 319, 319, 239}, PenCase{LandscapeRotated, 100, 200, 200, 139},
                      PenCase{0, 17, 300, 17, 300}));

TEST(Input, DragMergesPenMovesSoTheRingNeverFills)
{
    OpenInput open(InputLandscape);
    open.input.OnPenDown(0, 319);
    for (int i = 0; i < 200; ++i)
        open.input.OnPenMove(i % 240, 300);
    open.input.OnPenUp(10, 300);
    auto events = Drain(open.input);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].type, InputPenDown);
    EXPECT_EQ(events[1].type, InputPenMove);
    EXPECT_EQ(events[1].pen.x, 319 - 300);
    EXPECT_EQ(events[1].pen.y, 199 % 240);
    EXPECT_EQ(events[2].type, InputPenUp);
}

TEST(Input, FullRingKeepsTheOldestAndDropsTheNewest)
{
    OpenInput open(InputLandscape);
    // 40 taps are 80 events: the first 32 taps fit, the rest are dropped.
    for (int i = 0; i < 40; ++i) {
        open.input.OnPenDown(i, 319);
        open.input.OnPenUp(i, 319);
    }
    EXPECT_EQ(open.input.Count(), Input::RingSize);
    auto events = Drain(open.input);
    ASSERT_EQ(events.size(), Input::RingSize);
    for (uint32_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].type, i % 2 == 0 ? InputPenDown : InputPenUp);
        EXPECT_EQ(events[i].pen.y, static_cast<int16_t>(i / 2));
    }
    EXPECT_FALSE(open.input.IsPenDown());

    // Once drained the ring takes events again.
    open.input.OnKeyDown(0xC1);
    EXPECT_EQ(open.input.Count(), 1u);
}

TEST(Input, DroppedEventsLeaveKeysAndPenAsTheViewsKnowThem)
{
    OpenInput open(InputLandscape);
    open.input.OnKeyDown(0xC1);  // A held, its press queued
    for (int i = 0; i < 63; ++i)
        open.input.OnKeyDown(0x41);  // unmapped: nothing queued
    EXPECT_EQ(open.input.Count(), 1u);
    // Fill the ring behind the press: 31 taps and Escape.
    for (int i = 0; i < 31; ++i) {
        open.input.OnPenDown(i, 319);
        open.input.OnPenUp(i, 319);
    }
    open.input.OnKeyDown(0x1B);
    EXPECT_EQ(open.input.Count(), Input::RingSize);
    open.input.OnKeyDown(0xC2);  // dropped: B must not count as held
    open.input.OnKeyUp(0xC1);  // dropped: A stays held, its release still owed
    EXPECT_FALSE(open.input.IsHeld(KeyB));
    EXPECT_TRUE(open.input.IsHeld(KeyA));
    Drain(open.input);
    open.input.OnKeyUp(0x1B);
    EXPECT_EQ(Drain(open.input).size(), 1u);

    open.input.OnKeyUp(0xC2);  // B's release without a delivered press gives nothing
    EXPECT_TRUE(open.input.IsEmpty());
    open.input.ReleaseAll();
    auto events = Drain(open.input);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, InputKeyUp);
    EXPECT_EQ(events[0].key, KeyA);
}

TEST(Input, ReleaseAllEndsTheStrokeAndEveryHeldKey)
{
    OpenInput open(InputLandscape);
    open.input.OnPenDown(0, 319);
    open.input.OnPenMove(5, 300);
    open.input.OnKeyDown(0xC1);
    open.input.OnKeyDown(0x1B);
    Drain(open.input);

    open.input.ReleaseAll();
    auto events = Drain(open.input);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].type, InputPenUp);
    EXPECT_EQ(events[0].pen.x, 319 - 300);
    EXPECT_EQ(events[0].pen.y, 5);
    EXPECT_EQ(events[1].type, InputKeyUp);
    EXPECT_EQ(events[1].key, KeyA);
    EXPECT_EQ(events[2].type, InputKeyUp);
    EXPECT_EQ(events[2].key, KeyEscape);
    EXPECT_FALSE(open.input.IsPenDown());

    // The window's own release after the focus came back adds nothing.
    open.input.OnPenUp(5, 300);
    open.input.OnKeyUp(0xC1);
    EXPECT_TRUE(open.input.IsEmpty());
}

TEST(Input, PenDownWhileAStrokeIsOpenReleasesItFirst)
{
    OpenInput open(InputLandscape);
    open.input.OnPenDown(0, 319);
    open.input.OnPenDown(10, 300);
    auto events = Drain(open.input);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].type, InputPenDown);
    EXPECT_EQ(events[1].type, InputPenUp);
    EXPECT_EQ(events[1].pen.x, 0);
    EXPECT_EQ(events[2].type, InputPenDown);
    EXPECT_EQ(events[2].pen.x, 19);
}

TEST(Input, CloseEmptiesTheRing)
{
    OpenInput open(InputLandscape);
    open.input.OnKeyDown(0xC1);
    open.input.OnPenDown(1, 2);
    open.input.Close();
    EXPECT_TRUE(open.input.IsEmpty());
    InputEvent e;
    EXPECT_FALSE(open.input.Take(e));
    open.input.Close();  // a second close is harmless
    EXPECT_FALSE(open.input.IsOpen());
}

// A key still down when the input closes must not stay held into the next opening, where its next
// press would be taken for a repeat and dropped.
TEST(Input, AKeyHeldAtCloseIsPressedAgainAfterReopening)
{
    OpenInput open(InputLandscape);
    open.input.OnKeyDown(0xC1);
    open.input.Close();
    EXPECT_FALSE(open.input.IsHeld(KeyA));
    ASSERT_TRUE(open.input.Open(240, 320, InputLandscape));
    open.input.OnKeyDown(0xC1);
    InputEvent e;
    ASSERT_TRUE(open.input.Take(e));
    EXPECT_EQ(e.type, InputKeyDown);
    EXPECT_EQ(e.key, KeyA);
    EXPECT_TRUE(open.input.IsHeld(KeyA));
}

TEST(Input, ClearKeysForgetsHeldKeys)
{
    OpenInput open(InputLandscape);
    open.input.OnKeyDown(0xC1);
    Drain(open.input);
    open.input.ClearKeys();
    EXPECT_FALSE(open.input.IsHeld(KeyA));
    open.input.OnKeyDown(0xC1);
    EXPECT_EQ(open.input.Count(), 1u);
}
