// The army strip on the real frame loop, in a test host with a garrison strip and a hero strip and in
// the make-room dialog: a table of drags (from, to, split toggle, the tint under the pen, whether the
// split dialog opened, the armies after) with the creatures of each type conserved on every row; the
// drag threshold, the cell pitch, taps and double taps, and strips or dialogs that go away mid-drag.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "device/Window.h"
#include "game/dialogs/GameDialogs.h"
#include "game/dialogs/armies/MakeRoomDialog.h"
#include "game/dialogs/armies/SplitStackDialog.h"
#include "game/dialogs/info/CreatureInfoDialog.h"
#include "game/media/DrawingRoutines.h"
#include "game/model/armies/Army.h"
#include "game/model/heroes/Hero.h"
#include "game/model/heroes/HeroTemplate.h"
#include "game/widgets/ArmyStrip.h"
#include "game/widgets/GameScrollBar.h"
#include "game/widgets/ToggleButton.h"
#include "tests/support/TestCreatures.h"
#include "tests/widgets/DragTestKit.h"
#include "vuvoz/ui/ViewDispatcher.h"

namespace {

// The tap tests also add this id to 861 to get the sprite they look for in the information dialog,
// so it picks out the portrait as well as the stack.
constexpr CreatureId Monk = 3;
// With a one-pixel gap between neighbours the cell pitch is 36, so seven cells make a strip 7 * 35
// + 6 = 251 pixels wide.
constexpr Size Cell{35, 35};

enum class Side {
    Garrison,
    Hero,
    Outside
};

// A place to press or release the pen. The cell number is ignored when the side is Outside, since
// that stands for one fixed point on the host.
struct Spot {
    Side side;
    int32_t cell;
};

// None is an expectation too: a row that says None fails if the split dialog opens at all.
enum class Split {
    None,
    ToTheRightEnd
};

// One drag with the armies before and after it. The stacks are listed from slot 0, and slots
// beyond the end of a list are taken as empty, so {{Archer, 3}} means archers in slot 0 and
// nothing else. Gaps in the middle must be written out with E.
struct DragRow {
    const char* name;
    std::vector<CreatureStack> garrison;  // by slot
    std::vector<CreatureStack> hero;
    Spot from;
    Spot to;
    bool toggle;
    Tint tint;
    Split split;  // the split dialog opens and its slider goes to the right end before Ok
    std::vector<CreatureStack> garrisonAfter;
    std::vector<CreatureStack> heroAfter;
};

// Relies on a new Army having no stacks, because slots past the end of the list are not written.
// The list must not be longer than the army has slots. For example {E, {Archer, 4}} leaves slot 0
// empty and puts four archers in slot 1.
Army ArmyOf(const std::vector<CreatureStack>& stacks)
{
    Army army;
    for (size_t i = 0; i < stacks.size(); ++i)
        army[static_cast<int>(i)] = stacks[i];
    return army;
}

// Adds up the two armies by creature type, without regard to slot or owner, so moves, swaps,
// merges and splits all leave the result the same. In the row SameCreatureMerges it gives 7
// archers and 2 pikemen both before (4 + 3 and 2) and after. Empty stacks are skipped so that they
// add no entries, which would make two equal armies compare as different.
std::map<CreatureId, int64_t> Census(const Army& a, const Army& b)
{
    std::map<CreatureId, int64_t> counts;
    for (const Army* army : {&a, &b})
        for (const CreatureStack& stack : army->slots)
            if (!stack.IsEmpty())
                counts[stack.type] += stack.count;
    return counts;
}

// Puts two strips and one split toggle on the host. The strips are bound to the armies by pointer,
// so a test writes straight into garrison or the hero's army and the strips work on the new
// contents. Listener ids are 100 for the toggle, 101 for the garrison and 102 for the hero.
class StripHost : public DialogFixture {
protected:
    StripHost() : hero(heroTemplate)
    {
        // Starts from an empty army whatever the hero was constructed with, so that a test's
        // stacks are the only ones there.
        hero.GetArmy().Clear();
        // Created before the strips because both take the pointer, so one toggle decides for
        // either strip whether a drag splits.
        toggle = host->AddNewChild<ToggleButton>(&h.Dispatcher(), &listener, Rect{280, 20, 20, 71}, 74, 100,
                                                 ViewVisibleEnabled, false);
        garrisonStrip = host->AddNewChild<ArmyStrip>(&h.Dispatcher(), &listener, Point{10, 20}, toggle, Cell, 101);
        heroStrip = host->AddNewChild<ArmyStrip>(&h.Dispatcher(), &listener, Point{10, 80}, toggle, Cell, 102);
        // Partnership is set in both directions, since the table has drags that start on either
        // strip and end on the other.
        garrisonStrip->AddPartner(heroStrip);
        heroStrip->AddPartner(garrisonStrip);
        // The garrison is bound without a hero and the other army with its hero. The table expects
        // the two to differ: the garrison's last stack may leave, the hero's last stack may not.
        garrisonStrip->SetArmy(&garrison, nullptr, true);
        heroStrip->SetArmy(&hero.GetArmy(), &hero, false);
        host->Invalidate();
        h.Step(1);
    }
    // Outside also yields the hero's strip, so callers deal with Outside first or pass a side that
    // is a real strip, as the source of a drag is.
    ArmyStrip* StripOf(Side side) { return side == Side::Garrison ? garrisonStrip : heroStrip; }
    Point CentreOf(const Spot& spot)
    {
        // A point to the right of both strips, which end at x = 261, and below the toggle, which
        // ends at y = 91.
        if (spot.side == Side::Outside)
            return Point{300, 200};
        // The rectangle is used directly as pen coordinates, so the strip's own position must not
        // be added to it again.
        const Rect r = StripOf(spot.side)->CellRect(spot.cell);
        return Point{r.x + r.w / 2, r.y + r.h / 2};
    }
    // Presses on the source, moves out of the threshold and to the target; the pen is still down.
    void DragTo(const Spot& from, const Spot& to)
    {
        const Point a = CentreOf(from);
        const Point b = CentreOf(to);
        h.PenDown(a.x, a.y);
        // Six pixels along one axis is the least that turns the press into a drag. Without this
        // step, a target close to the source could leave the press a tap.
        h.PenMove(a.x + 6, a.y);
        h.PenMove(b.x, b.y);
    }

    // Must stay declared before hero: members are built in declaration order, and the hero is
    // constructed from this template.
    HeroTemplate heroTemplate;
    Hero hero;
    Army garrison;
    ToggleButton* toggle = nullptr;
    ArmyStrip* garrisonStrip = nullptr;
    ArmyStrip* heroStrip = nullptr;
};

class ArmyDrags : public StripHost, public ::testing::WithParamInterface<DragRow> { };

TEST_P(ArmyDrags, MoveWhatTheRulesAllowAndConserveCreatures)
{
    // The fixture has already bound the strips to these two armies, so the row's stacks are
    // assigned into the existing objects; replacing the objects would leave the strips pointing
    // elsewhere.
    const DragRow& row = GetParam();
    garrison = ArmyOf(row.garrison);
    hero.GetArmy() = ArmyOf(row.hero);
    const auto before = Census(garrison, hero.GetArmy());
    toggle->SetState(row.toggle, false);
    host->Invalidate();
    h.Step(1);

    DragTo(row.from, row.to);
    // The source strip holds the item while the pen is down. It is gone after the release, so
    // everything that reads it comes before PenUp and the pointer is not used below that.
    const ArmyDragItem* item = StripOf(row.from.side)->DragItem();
    ASSERT_NE(item, nullptr);
    const CreatureStack dragged = item->stack;
    EXPECT_EQ(h.Dispatcher().Overlay(), item) << "the dragged stack is what the pen carries";
    // The lambda draws the dragged stack plainly for the rectangle that the item covers, which
    // gives the helper something to tell the tint from. It needs the same type and count as the
    // item, or the pictures would differ for reasons other than tint.
    const Tint tint = TintUnderPen(h, *host, item->ItemRect(), [&](Surface& s, const Rect& r) {
        DrawArmyCell(s, r, dragged.type, dragged.count, 2);
    });
    EXPECT_EQ(TintName(tint), TintName(row.tint));
    Snapshot();

    // The handler is installed before the pen goes up, because the drop itself opens the split
    // dialog. From then on the dialog is worked by frame callbacks while it is the top modal.
    bool splitOpened = false;
    h.OnEveryFrame([&](uint32_t) {
        auto* split = dynamic_cast<SplitStackDialog*>(h.Dispatcher().TopModal());
        // The handler runs on every frame while the dialog is open, so the flag keeps the taps
        // below from being scheduled a second time.
        if (split == nullptr || splitOpened)
            return;
        splitOpened = true;
        // The pointer is captured by value because the handler's local variable no longer exists
        // two frames later, when this runs. The references reach the test body, which is still
        // waiting at that point.
        h.After(2, [&, split] {
            const Rect bar = split->Slider()->AbsoluteRect();
            // Taps the right end of the slider one time more than Total(), so it reaches the end
            // wherever it started. One such tap moves one creature, as the split test of the
            // make-room dialog shows; taps at the end must change nothing.
            for (int i = 0; i <= split->Total(); ++i)
                h.Tap(bar.x + bar.w - 5, bar.y + 7);
            const Rect ok = split->FindChild(DialogOk)->AbsoluteRect();
            h.PostTap(ok.x + 5, ok.y + 5);
        });
    });
    const Point end = CentreOf(row.to);
    h.PenUp(end.x, end.y);
    h.Step(2);
    // The handler refers to splitOpened, a local of this test, so it has to be removed before the
    // test returns and further frames can run.
    h.OnEveryFrame(nullptr);

    // Checks both ways: the dialog opened where the row asks for it and stayed away where the row
    // says None.
    EXPECT_EQ(splitOpened, row.split != Split::None);
    EXPECT_EQ(garrison, ArmyOf(row.garrisonAfter));
    EXPECT_EQ(hero.GetArmy(), ArmyOf(row.heroAfter));
    // This also guards the table itself. A row whose expected armies lose or gain a creature fails
    // here even when the two comparisons above agree with it.
    EXPECT_EQ(Census(garrison, hero.GetArmy()), before);
    // The toggle is one-shot, and the drag is over.
    EXPECT_FALSE(toggle->IsOn());
    // The release must clear the item in the source strip and the hover in both strips, including
    // for refused drops and for drops outside.
    EXPECT_EQ(StripOf(row.from.side)->DragItem(), nullptr);
    EXPECT_EQ(garrisonStrip->HoveringItem(), nullptr);
    EXPECT_EQ(heroStrip->HoveringItem(), nullptr);
    // Drags send no taps.
    for (const Heard& heard : listener.heard)
        EXPECT_EQ(heard.id, 100) << "only the toggle speaks";
}

// An empty stack, used to skip slots: {E, E, E, E, {Archer, 3}} puts the archers in slot 4.
const CreatureStack E{};

// The rows follow one rule for the hero: an army with stacks must keep one. His only stack may not
// move to an empty garrison cell or merge into a garrison stack, but it may swap, since he gets
// one back. With a second stack he may merge 3 archers into 4 to make 7. A split of his only stack
// leaves one creature behind, so from 3 archers at most 2 go: onto 2 archers that gives 4, with 1
// left. Splitting onto another creature is refused.
INSTANTIATE_TEST_SUITE_P(ArmyStrip, ArmyDrags,
                         ::testing::Values(DragRow{"HeroSingleStackToAnEmptyGarrisonCell",
                                                   {{Pikeman, 5}},
                                                   {{Archer, 3}},
                                                   {Side::Hero, 0},
                                                   {Side::Garrison, 3},
                                                   false,
                                                   Tint::Red,
                                                   Split::None,
                                                   {{Pikeman, 5}},
                                                   {{Archer, 3}}},
                                           DragRow{"HeroSingleStackOntoTheSameCreature",
                                                   {{Archer, 4}},
                                                   {{Archer, 3}},
                                                   {Side::Hero, 0},
                                                   {Side::Garrison, 0},
                                                   false,
                                                   Tint::Red,
                                                   Split::None,
                                                   {{Archer, 4}},
                                                   {{Archer, 3}}},
                                           DragRow{"HeroSingleStackSwapsWithAnotherCreature",
                                                   {{Pikeman, 5}},
                                                   {{Archer, 3}},
                                                   {Side::Hero, 0},
                                                   {Side::Garrison, 0},
                                                   false,
                                                   Tint::Green,
                                                   Split::None,
                                                   {{Archer, 3}},
                                                   {{Pikeman, 5}}},
                                           DragRow{"HeroSingleStackMovesWithinItsStrip",
                                                   {},
                                                   {{Archer, 3}},
                                                   {Side::Hero, 0},
                                                   {Side::Hero, 4},
                                                   false,
                                                   Tint::Green,
                                                   Split::None,
                                                   {},
                                                   {E, E, E, E, {Archer, 3}}},
                                           DragRow{"GarrisonLastStackGoesAnywhere",
                                                   {{Pikeman, 5}},
                                                   {{Archer, 3}},
                                                   {Side::Garrison, 0},
                                                   {Side::Hero, 2},
                                                   false,
                                                   Tint::Green,
                                                   Split::None,
                                                   {},
                                                   {{Archer, 3}, E, {Pikeman, 5}}},
                                           DragRow{"SameCreatureMerges",
                                                   {E, {Archer, 4}},
                                                   {{Archer, 3}, {Pikeman, 2}},
                                                   {Side::Hero, 0},
                                                   {Side::Garrison, 1},
                                                   false,
                                                   Tint::Green,
                                                   Split::None,
                                                   {E, {Archer, 7}},
                                                   {E, {Pikeman, 2}}},
                                           DragRow{"DropOnItsOwnCellMovesNothing",
                                                   {},
                                                   {{Archer, 3}, {Monk, 1}},
                                                   {Side::Hero, 1},
                                                   {Side::Hero, 1},
                                                   false,
                                                   Tint::Green,
                                                   Split::None,
                                                   {},
                                                   {{Archer, 3}, {Monk, 1}}},
                                           DragRow{"DropOutsideEveryStrip",
                                                   {},
                                                   {{Archer, 3}, {Monk, 1}},
                                                   {Side::Hero, 0},
                                                   {Side::Outside, 0},
                                                   false,
                                                   Tint::Red,
                                                   Split::None,
                                                   {},
                                                   {{Archer, 3}, {Monk, 1}}},
                                           DragRow{"SplitOntoAnotherCreatureRefused",
                                                   {{Pikeman, 5}},
                                                   {{Archer, 3}, {Monk, 1}},
                                                   {Side::Hero, 0},
                                                   {Side::Garrison, 0},
                                                   true,
                                                   Tint::Red,
                                                   Split::None,
                                                   {{Pikeman, 5}},
                                                   {{Archer, 3}, {Monk, 1}}},
                                           DragRow{"SplitOntoAnEmptyCellOpensTheDialog",
                                                   {{Pikeman, 5}},
                                                   {{Archer, 3}, {Monk, 1}},
                                                   {Side::Hero, 0},
                                                   {Side::Garrison, 3},
                                                   true,
                                                   Tint::Green,
                                                   Split::ToTheRightEnd,
                                                   {{Pikeman, 5}, E, E, {Archer, 3}},
                                                   {E, {Monk, 1}}},
                                           // The hero's only stack split off: it keeps one.
                                           DragRow{"SplitTheHerosOnlyStackKeepsOne",
                                                   {},
                                                   {{Archer, 3}},
                                                   {Side::Hero, 0},
                                                   {Side::Garrison, 2},
                                                   true,
                                                   Tint::Green,
                                                   Split::ToTheRightEnd,
                                                   {E, E, {Archer, 2}},
                                                   {{Archer, 1}}},
                                           DragRow{"SplitOntoTheSameCreatureInTheHerosOnlyStack",
                                                   {{Archer, 2}},
                                                   {{Archer, 3}},
                                                   {Side::Hero, 0},
                                                   {Side::Garrison, 0},
                                                   true,
                                                   Tint::Green,
                                                   Split::ToTheRightEnd,
                                                   {{Archer, 4}},
                                                   {{Archer, 1}}}),
                         [](const ::testing::TestParamInfo<DragRow>& info) { return std::string(info.param.name); });

using ArmyStripInput = StripHost;

// Five pixels from the pen-down point is still a tap; six starts a drag.
TEST_F(ArmyStripInput, SixPixelsStartADragFiveDoNot)
{
    hero.GetArmy().SetSlot(0, Archer, 3);
    hero.GetArmy().SetSlot(1, Monk, 1);
    const Point a = CentreOf({Side::Hero, 0});
    h.PenDown(a.x, a.y);
    // Five pixels on both axes is about seven in a straight line and is still a tap, so the
    // threshold applies to each axis separately and not to the distance.
    h.PenMove(a.x + 5, a.y - 5);
    EXPECT_EQ(heroStrip->DragItem(), nullptr);
    EXPECT_EQ(heroStrip->PressedCell(), 0);
    // The six pixels count from the point of pen-down. From the previous position the pen has
    // moved one pixel across and five down, which would not be enough.
    h.PenMove(a.x + 6, a.y);
    EXPECT_NE(heroStrip->DragItem(), nullptr);
    // Once the drag starts the press is over, so the release does not count as a tap on cell 0.
    EXPECT_EQ(heroStrip->PressedCell(), -1);
    // The pen is still over the source cell, because the centre of a 35-pixel cell lies 17 pixels
    // from its edges. The drag ends where it began.
    h.PenUp(a.x + 6, a.y);
    EXPECT_EQ(heroStrip->DragItem(), nullptr);
}

// The one-pixel gap right of a cell belongs to it, and every pixel of cell 6 to cell 6.
TEST_F(ArmyStripInput, CellPitchAndTaps)
{
    // Fills the seven cells with one creature each, because a tap on an empty cell is not reported
    // and the tap below needs a stack to land on.
    for (int slot = 0; slot < 7; ++slot)
        hero.GetArmy().SetSlot(slot, slot, 1);
    const Rect strip = heroStrip->AbsoluteRect();
    EXPECT_EQ(strip.w, 7 * 35 + 6);
    // Cell 3 covers the offsets 108 to 142, so 143 is the gap to its right. The next pixel, 4 * 36
    // = 144, is the first of cell 4.
    EXPECT_EQ(heroStrip->CellAt(Point{strip.x + 3 * 36 + 35, strip.y + 5}), 3);
    EXPECT_EQ(heroStrip->CellAt(Point{strip.x + 4 * 36, strip.y + 5}), 4);
    // No gap follows the last cell: its offsets run from 6 * 36 = 216 to 250, and 250 is the last
    // pixel of the strip.
    EXPECT_EQ(heroStrip->CellAt(Point{strip.x + strip.w - 1, strip.y + 5}), 6);
    EXPECT_EQ(heroStrip->CellAt(Point{strip.x + 6 * 36, strip.y + 5}), 6);
    h.Tap(strip.x + 3 * 36 + 35, strip.y + 5);
    // The tap in the gap is reported as cell 3, so hit-testing and taps agree. The fields are the
    // strip's id, 0 for a single tap, and the cell.
    EXPECT_EQ(listener.heard, (std::vector<Heard>{{102, 0, 3}}));
}

TEST_F(ArmyStripInput, EmptyCellSendsNothing)
{
    hero.GetArmy().SetSlot(0, Archer, 3);
    const Point empty = CentreOf({Side::Hero, 1});
    h.Tap(empty.x, empty.y);
    // The second tap comes quickly enough to make a double tap on a stack. On an empty cell it
    // must neither reach the listener nor open an information dialog.
    h.Tap(empty.x, empty.y);
    EXPECT_TRUE(listener.heard.empty());
    EXPECT_EQ(h.Dispatcher().TopModal(), nullptr);
}

// Taps in quick succession (each a frame after the last, well within 500 ms) on the hero's stacks in
// cells 0 and 2; Pause lets 20 frames (over 600 ms) go by. The strip keeps one last-click time for all its
// cells: a second tap within 500 ms on any stack is a double tap on the stack tapped second, and opens its
// information.
constexpr int32_t Pause = -1;

// The middle number of each heard entry is 0 for a single tap and 1 for a double tap; the last is
// the cell. A double tap is expected to add both a heard entry and an opened dialog.
struct TapRow {
    const char* name;
    std::vector<int32_t> cells;
    std::vector<Heard> heard;
    std::vector<CreatureId> opened;  // the creature of each information dialog, in order
};

class ArmyStripTaps : public StripHost, public ::testing::WithParamInterface<TapRow> { };

TEST_P(ArmyStripTaps, ASecondTapWithin500msOnAnyStackIsADoubleTap)
{
    const TapRow& row = GetParam();
    hero.GetArmy().SetSlot(0, Archer, 3);
    hero.GetArmy().SetSlot(2, Monk, 2);
    std::vector<CreatureId> opened;
    int infoFrames = 0;
    h.OnEveryFrame([&](uint32_t) {
        auto* info = dynamic_cast<CreatureInfoDialog*>(h.Dispatcher().TopModal());
        // Read on the dialog's second frame, once it has been painted: the portrait of the stack it shows.
        if (info != nullptr && ++infoFrames == 2) {
            // Starts the count again for the next dialog, since the row with four taps opens two
            // of them.
            infoFrames = 0;
            // NoCreature records a dialog that shows neither portrait, so the row fails on the
            // comparison instead of losing the entry.
            opened.push_back(CountSprite(info->AbsoluteRect(), 861 + Monk) > 0         ? Monk
                                 : CountSprite(info->AbsoluteRect(), 861 + Archer) > 0 ? Archer
                                                                                       : NoCreature);
            // Ended directly and not by the pen, so that closing the dialog adds no tap to the
            // sequence under test.
            info->EndDialog(DialogOk);
        }
    });
    for (const int32_t cell : row.cells) {
        if (cell == Pause) {
            h.Step(20);
            continue;
        }
        const Point p = CentreOf({Side::Hero, cell});
        h.Tap(p.x, p.y);
    }
    h.Step(2);
    h.OnEveryFrame(nullptr);
    EXPECT_EQ(listener.heard, row.heard);
    EXPECT_EQ(opened, row.opened);
}

// A double tap uses up the last-click time. With cells 0, 2, 2 the second tap is the double one
// and the third counts as single again, although it follows just as quickly; a fourth tap then
// pairs with the third. The first two rows show that the dialog belongs to the stack tapped
// second, whichever that is.
INSTANTIATE_TEST_SUITE_P(
    ArmyStrip, ArmyStripTaps,
    ::testing::Values(
        TapRow{"TheSecondStackOpens", {0, 2}, {{102, 0, 0}, {102, 1, 2}}, {Monk}},
        TapRow{"TheFirstStackOpensAfterTheSecond", {2, 0}, {{102, 0, 2}, {102, 1, 0}}, {Archer}},
        TapRow{"OneStackTappedTwiceOpens", {2, 2}, {{102, 0, 2}, {102, 1, 2}}, {Monk}},
        TapRow{"AThirdTapStartsAgain", {0, 2, 2}, {{102, 0, 0}, {102, 1, 2}, {102, 0, 2}}, {Monk}},
        TapRow{"AFourthTapIsADoubleTapAgain",
               {0, 2, 0, 2},
               {{102, 0, 0}, {102, 1, 2}, {102, 0, 0}, {102, 1, 2}},
               {Monk, Monk}},
        TapRow{"TapsApartAreSingleTaps", {0, Pause, 2, Pause, 2}, {{102, 0, 0}, {102, 0, 2}, {102, 0, 2}}, {}}),
    [](const ::testing::TestParamInfo<TapRow>& info) { return std::string(info.param.name); });

// A strip that goes away mid-drag takes its item off the dispatcher; the next frames paint without it
// (under AddressSanitizer a freed item drawn would be reported).
TEST_F(ArmyStripInput, StripGoneMidDragClearsTheOverlay)
{
    hero.GetArmy().SetSlot(0, Archer, 3);
    // With a second stack the hero may give up the archers, so the drag below hovers over a target
    // that would accept them.
    hero.GetArmy().SetSlot(1, Monk, 1);
    DragTo({Side::Hero, 0}, {Side::Garrison, 2});
    ASSERT_NE(heroStrip->DragItem(), nullptr);
    ASSERT_NE(garrisonStrip->HoveringItem(), nullptr);
    // Deletion is deferred, but the partner strip is checked before another frame runs. The hover
    // must therefore be cleared by the time these calls return, not when the next frame is
    // painted.
    h.Dispatcher().DeleteLater(host->RemoveChild(heroStrip));
    heroStrip = nullptr;
    // Painting a freed item now would be reported by AddressSanitizer.
    EXPECT_EQ(garrisonStrip->HoveringItem(), nullptr);
    host->Invalidate();
    h.Step(2);
    h.PenUp(100, 100);
    h.Step(1);
    // The army changes when a stack is dropped, not when it is picked up, so losing the strip in
    // between leaves the archers in their slot.
    EXPECT_EQ(hero.GetArmy()[0], (CreatureStack{Archer, 3}));
}

// ---- The make-room dialog.

class MakeRoom : public DialogFixture {
protected:
    MakeRoom() : hero(heroTemplate)
    {
        // Fills the seven slots with the types 10 to 16 in counts of 1 to 7, so slot 3 holds four
        // of type 13. No slot is free and no type matches the newcomers, so there is nowhere for
        // them to go until a test makes room.
        for (int slot = 0; slot < 7; ++slot)
            hero.GetArmy().SetSlot(slot, 10 + slot, slot + 1);
    }
    Point CellCentre(ArmyStrip* strip, int32_t cell)
    {
        const Rect r = strip->CellRect(cell);
        return Point{r.x + r.w / 2, r.y + r.h / 2};
    }
    // A complete drag with its release, unlike DragTo above, which leaves the pen down. The first
    // move of 8 pixels is past the threshold of six.
    void Drag(ArmyStrip* from, int32_t fromCell, ArmyStrip* to, int32_t toCell)
    {
        const Point a = CellCentre(from, fromCell);
        const Point b = CellCentre(to, toCell);
        h.PenDown(a.x, a.y);
        h.PenMove(a.x + 8, a.y);
        h.PenMove(b.x, b.y);
        h.PenUp(b.x, b.y);
    }
    HeroTemplate heroTemplate;
    Hero hero;
};

TEST_F(MakeRoom, AHeroStackMadeRoomForTheNewcomers)
{
    const CreatureStack genies{39, 2};
    MakeRoomDialog dialog(&h.Dispatcher(), hero, genies);
    EXPECT_EQ(dialog.Message().ToUtf8().find("Make room for the "), 0u);
    // Queued before DoModal, which does not return until the dialog ends; the steps run from
    // inside its loop on the third frame.
    h.After(3, [&] {
        const Rect client = dialog.GetClientRect();
        // The two strips are 36 pixels apart, a cell and a one-pixel gap. The toggle spans both,
        // 35 + 1 + 35 = 71 high, and stands one pixel past their right edge at 5 + 251 + 1 = 257.
        EXPECT_EQ(dialog.GroupStrip()->GetRect().Origin(), (Point{client.x + 5, client.y + 20}));
        EXPECT_EQ(dialog.HeroStrip()->GetRect().Origin(), (Point{client.x + 5, client.y + 56}));
        EXPECT_EQ(dialog.SplitToggle()->GetRect(), (Rect{client.x + 257, client.y + 20, 20, 71}));
        Snapshot("-open");
        // The hero's stack of slot 3 goes to an empty cell of the newcomers, the genies into its place.
        Drag(dialog.HeroStrip(), 3, dialog.GroupStrip(), 4);
        // Comes second because slot 3 has to be empty first. Dropped on a filled slot, the genies
        // would swap with the stack there and it would end in cell 0 of the newcomers, not in cell
        // 4.
        Drag(dialog.GroupStrip(), 0, dialog.HeroStrip(), 3);
        h.Step(1);
        Snapshot("-arranged");
        // Taps elsewhere do nothing.
        h.Tap(dialog.AbsoluteRect().x + 20, dialog.AbsoluteRect().y + 10);
        EXPECT_EQ(dialog.Result(), DialogRunning);
        const Rect ok = dialog.FindChild(DialogOk)->AbsoluteRect();
        h.PostTap(ok.x + 5, ok.y + 5);
    });
    EXPECT_EQ(dialog.DoModal(), DialogOk);
    EXPECT_EQ(hero.GetArmy()[3], genies);
    // The stack that was in slot 3 of the hero, type 10 + 3 with 3 + 1 creatures. The group can
    // still be read here because the dialog has ended but the object is alive.
    EXPECT_EQ(dialog.Group()[4], (CreatureStack{13, 4}));
}

TEST_F(MakeRoom, OkAtOnceThroughTheSeamDropsTheNewcomers)
{
    const Army before = hero.GetArmy();
    // Installs the dialogs behind the interface that the model calls, so the dialog is opened as
    // the game would open it and the test has to find it as the top modal.
    GameDialogs dialogs(h.Dispatcher());
    dialogs.Install();
    h.After(3, [&] {
        auto* dialog = dynamic_cast<MakeRoomDialog*>(h.Dispatcher().TopModal());
        ASSERT_NE(dialog, nullptr);
        const Rect ok = dialog->FindChild(DialogOk)->AbsoluteRect();
        h.PostTap(ok.x + 5, ok.y + 5);
    });
    Installed<ModelDialogs>().MakeRoom(hero, CreatureStack{39, 2});
    dialogs.Uninstall();
    // The full army is exactly as it was: pressing Ok with the newcomers still in their own strip
    // gives the hero nothing and takes nothing from him.
    EXPECT_EQ(hero.GetArmy(), before);
    EXPECT_EQ(h.Dispatcher().ModalCount(), 0u);
}

TEST_F(MakeRoom, SplitToggleOpensTheSplitDialogOnceAndSwitchesOff)
{
    MakeRoomDialog dialog(&h.Dispatcher(), hero, CreatureStack{39, 4});
    bool split = false;
    h.After(3, [&] {
        const Rect toggle = dialog.SplitToggle()->AbsoluteRect();
        h.Tap(toggle.x + 5, toggle.y + 5);
        EXPECT_TRUE(dialog.SplitToggle()->IsOn());
        // Installed after the toggle is on and before the drag, since the drop opens the split
        // dialog. The flag lets the slider and Ok be worked once.
        h.OnEveryFrame([&](uint32_t) {
            if (auto* splitDialog = dynamic_cast<SplitStackDialog*>(h.Dispatcher().TopModal()); splitDialog && !split) {
                split = true;
                h.After(2, [&, splitDialog] {
                    const Rect bar = splitDialog->Slider()->AbsoluteRect();
                    // A single tap at the right end moves one creature across, so the four genies
                    // end as three in cell 0 and one in cell 1.
                    h.Tap(bar.x + bar.w - 5, bar.y + 7);
                    const Rect ok = splitDialog->FindChild(DialogOk)->AbsoluteRect();
                    h.PostTap(ok.x + 5, ok.y + 5);
                });
            }
        });
        // Genies onto the newcomers' own empty cell: split one off.
        Drag(dialog.GroupStrip(), 0, dialog.GroupStrip(), 1);
        h.Step(3);
        // Taken off before Ok is posted, because the handler refers to locals of this test.
        h.OnEveryFrame(nullptr);
        EXPECT_FALSE(dialog.SplitToggle()->IsOn());
        const Rect ok = dialog.FindChild(DialogOk)->AbsoluteRect();
        h.PostTap(ok.x + 5, ok.y + 5);
    });
    EXPECT_EQ(dialog.DoModal(), DialogOk);
    EXPECT_TRUE(split);
    EXPECT_EQ(dialog.Group()[0], (CreatureStack{39, 3}));
    EXPECT_EQ(dialog.Group()[1], (CreatureStack{39, 1}));
}

// The window closed mid-drag: the dialog ends (the loop around it goes on), its strips go with it and
// the overlay with them; the frames after paint without a freed item.
TEST_F(MakeRoom, WindowClosedMidDragEndsTheDialogCleanly)
{
    int32_t result = 0;
    {
        MakeRoomDialog dialog(&h.Dispatcher(), hero, CreatureStack{39, 2});
        h.After(3, [&] {
            const Point a = CellCentre(dialog.GroupStrip(), 0);
            h.PenDown(a.x, a.y);
            h.PenMove(a.x + 10, a.y + 30);
            EXPECT_NE(dialog.GroupStrip()->DragItem(), nullptr);
            // Ends the modal loop without any button being pressed, which is why DoModal returns
            // DialogRunning and not DialogOk.
            device::PostQuitMessage(0);
        });
        result = dialog.DoModal();
    }
    EXPECT_EQ(result, DialogRunning);
    host->Invalidate();
    h.Step(3);
    h.PenUp(10, 10);
    h.Step(1);
    // The unfinished drag left the hero's army alone; slot 0 still has the single creature the
    // fixture gave it.
    EXPECT_EQ(hero.GetArmy()[0], (CreatureStack{10, 1}));
}

}  // namespace
