// The split dialog on the real frame loop: the slider's range under each keep flag, Ok at either end of
// the slider, a stack dropped onto the same creature, and Cancel or a quit changing nothing.
#include <string>

#include "device/Window.h"

#include "game/dialogs/armies/SplitStackDialog.h"
#include "game/model/armies/Army.h"
#include "game/widgets/GameScrollBar.h"
#include "tests/support/DialogTestKit.h"
#include "tests/support/TestCreatures.h"
#include "vuvoz/ui/ViewDispatcher.h"

namespace {

// Runs the split dialog modally once per table row. A row gives two stacks, the keep flags, where
// to drive the slider and how to close. A callback queued before DoModal does the checks and taps
// from inside the dialog's loop, then ends it. The dialog writes into the test's own two stacks,
// which are compared with the expected ones once DoModal has returned.
enum class Slide {
    Stay,
    LeftEnd,
    RightEnd
};
enum class Close {
    Ok,
    Cancel,
    Quit
};

struct SplitRow {
    // Becomes the suffix of the gtest name, so each row needs a different one, without spaces or
    // punctuation.
    const char* name;
    CreatureStack source;
    CreatureStack target;
    // Bit 1 leaves a creature in the source and bit 2 gives the target one. Each takes a position
    // off the slider: ten creatures run 0..10 with 0, 0..9 with 1 or 2, and 0..8 with 3.
    int32_t keep;
    int32_t lastPosition;  // the slider runs 0 .. this
    Slide slide;
    Close close;
    CreatureStack sourceAfter;
    CreatureStack targetAfter;
};

class SplitTable : public DialogFixture, public ::testing::WithParamInterface<SplitRow> { };

TEST_P(SplitTable, SliderRangeAndTheSlotsWritten)
{
    const SplitRow& row = GetParam();
    // Copies, because the dialog writes its outcome into them while the row stays const.
    CreatureStack source = row.source;
    CreatureStack target = row.target;
    SplitStackDialog dialog(&h.Dispatcher(), 2, source, target, row.keep);
    // Queued first because DoModal blocks until the dialog closes.
    h.After(3, [&] {
        GameScrollBar* slider = dialog.Slider();
        ASSERT_NE(slider, nullptr);
        EXPECT_EQ(slider->Total() - slider->Page(), row.lastPosition);
        EXPECT_EQ(dialog.Total(), row.source.count + (row.target.IsEmpty() ? 0 : row.target.count));
        // The arrows step the slider one creature at a time, as a player would.
        const Rect bar = slider->AbsoluteRect();
        const Point arrow =
            row.slide == Slide::RightEnd ? Point{bar.x + bar.w - 5, bar.y + 7} : Point{bar.x + 5, bar.y + 7};
        // One tap more than there are creatures crosses the range from any start and also pushes
        // against the end: 5 onto 3 starts at 3, takes nine taps and must stop at 8.
        for (int i = 0; row.slide != Slide::Stay && i <= dialog.Total(); ++i)
            h.Tap(arrow.x, arrow.y);
        if (row.slide == Slide::RightEnd) {
            EXPECT_EQ(slider->Position(), row.lastPosition);
        } else if (row.slide == Slide::LeftEnd) {
            EXPECT_EQ(slider->Position(), 0);
        }
        h.Step(1);
        Snapshot();
        // No button is tapped on this path, so DoModal returns DialogRunning.
        if (row.close == Close::Quit) {
            device::PostQuitMessage(0);
            return;
        }
        const View* button = dialog.FindChild(row.close == Close::Ok ? DialogOk : DialogCancel);
        const Rect r = button->AbsoluteRect();
        h.PostTap(r.x + 5, r.y + 5);
    });
    const int32_t result = dialog.DoModal();
    EXPECT_EQ(result, row.close == Close::Ok ? DialogOk : row.close == Close::Cancel ? DialogCancel : DialogRunning);
    // The Cancel and Quit rows move the slider to the right end first, so these also prove that
    // moving it writes nothing by itself.
    EXPECT_EQ(source, row.sourceAfter);
    EXPECT_EQ(target, row.targetAfter);
}

// A slot that gives up its last creature must compare equal to this default stack.
const CreatureStack Empty{};

// With the target's keep bit, position 0 already stands for one creature there: in BothKept the
// right end is 8, which gives the target 9 and leaves the source 1.
INSTANTIATE_TEST_SUITE_P(
    Split, SplitTable,
    ::testing::Values(
        SplitRow{
            "TenOntoEmptyOkAtTheLeftEnd", {Pikeman, 10}, Empty, 0, 10, Slide::LeftEnd, Close::Ok, {Pikeman, 10}, Empty},
        SplitRow{"TenOntoEmptyOkAtTheRightEnd",
                 {Pikeman, 10},
                 Empty,
                 0,
                 10,
                 Slide::RightEnd,
                 Close::Ok,
                 Empty,
                 {Pikeman, 10}},
        SplitRow{"SourceKeepsOne", {Pikeman, 10}, Empty, 1, 9, Slide::RightEnd, Close::Ok, {Pikeman, 1}, {Pikeman, 9}},
        // The target must receive one: even Ok without touching the slider gives it one.
        SplitRow{
            "TargetGetsOneUntouched", {Pikeman, 10}, Empty, 2, 9, Slide::Stay, Close::Ok, {Pikeman, 9}, {Pikeman, 1}},
        SplitRow{"TargetGetsOneAtTheLeftEnd",
                 {Pikeman, 10},
                 Empty,
                 2,
                 9,
                 Slide::LeftEnd,
                 Close::Ok,
                 {Pikeman, 9},
                 {Pikeman, 1}},
        SplitRow{"BothKept", {Pikeman, 10}, Empty, 3, 8, Slide::RightEnd, Close::Ok, {Pikeman, 1}, {Pikeman, 9}},
        SplitRow{"SingleCreatureKept", {Pikeman, 1}, Empty, 1, 0, Slide::RightEnd, Close::Ok, {Pikeman, 1}, Empty},
        SplitRow{"FiveOntoThreeUntouched",
                 {Pikeman, 5},
                 {Pikeman, 3},
                 0,
                 8,
                 Slide::Stay,
                 Close::Ok,
                 {Pikeman, 5},
                 {Pikeman, 3}},
        SplitRow{"FiveOntoThreeAllToTheTarget",
                 {Pikeman, 5},
                 {Pikeman, 3},
                 0,
                 8,
                 Slide::RightEnd,
                 Close::Ok,
                 Empty,
                 {Pikeman, 8}},
        SplitRow{
            "FiveOntoThreeAllBack", {Pikeman, 5}, {Pikeman, 3}, 0, 8, Slide::LeftEnd, Close::Ok, {Pikeman, 8}, Empty},
        SplitRow{"CancelChangesNothing",
                 {Pikeman, 5},
                 {Pikeman, 3},
                 0,
                 8,
                 Slide::RightEnd,
                 Close::Cancel,
                 {Pikeman, 5},
                 {Pikeman, 3}},
        SplitRow{"QuitChangesNothing", {Pikeman, 5}, Empty, 0, 5, Slide::RightEnd, Close::Quit, {Pikeman, 5}, Empty}),
    [](const ::testing::TestParamInfo<SplitRow>& info) { return std::string(info.param.name); });

}  // namespace
