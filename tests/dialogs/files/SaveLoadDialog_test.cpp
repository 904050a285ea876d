// The save and load dialog over a scratch save folder: eight rows whatever the folder holds, the panel of
// the selected slot, which slots can be confirmed in each mode, the overwrite question, and a quit seen by
// the question ending the dialog too.
#include "game/dialogs/files/SaveLoadDialog.h"

#include "device/Window.h"
#include "game/model/files/SaveSlots.h"
#include "game/model/program/Globals.h"
#include "tests/dialogs/files/ScenarioFiles.h"
#include "tests/support/DialogTestKit.h"
#include "vuvoz/ui/ViewDispatcher.h"

namespace {

// Integer halves round down, so a view 35 wide at x 100 is tapped at 117. The point lies inside
// any rectangle of at least one pixel each way.
Point Centre(const Rect& r)
{
    return Point{r.x + r.w / 2, r.y + r.h / 2};
}

// Rows count from 0 and files from 1: save01.zvs is row 0 and save04.zvs row 3, the two used
// slots. Rows 1 and 2 have files that must list as empty, and rows 4 to 7 have none. The files are
// in place before a test builds its dialog.
class SaveLoadDialogTest : public DialogFixture {
protected:
    SaveLoadDialogTest()
    {
        ScenarioInfo first = MakeScenario(u"Twin Rivers", 1, {0, 1, 2}, ScenarioInfo::KindSavedGame);
        // Fixed values rather than the clock's, since the load test takes its snapshot with this
        // slot selected.
        first.day = 29;
        first.saveTime = 212345678;
        saves.Write("save01.zvs", first);
        saves.Write("save04.zvs", MakeScenario(u"Autumn", 3, {1, 1}, ScenarioInfo::KindSavedGame));
        // Both files exist on disk and still count as empty slots: a slot is used only when its
        // header reads well.
        saves.WriteBytes("save02.zvs", {'G', 'M', 'A', 'X', 57, 0});
        saves.WriteBytes("save03.zvs", {'G', 'M', 'A', 'P', 56, 0});
    }

    // Rows are 15 high and 7 is the middle of one: row 4 covers 60 to 74 below the list's top and
    // is tapped at 67. Eight rows fill the list's height of 120.
    Point Row(SaveLoadDialog& dialog, int32_t row)
    {
        const Rect list = dialog.FindChild(SaveLoadDialog::ListId)->AbsoluteRect();
        return Point{list.x + 40, list.y + 15 * row + 7};
    }
    Point Button(SaveLoadDialog& dialog, int32_t id) { return Centre(dialog.FindChild(id)->AbsoluteRect()); }
    bool ConfirmEnabled(SaveLoadDialog& dialog) { return dialog.FindChild(DialogOk)->IsSelfEnabled(); }

    // As a member it is built before the constructor's body, so SaveFolder already names the
    // scratch folder when the files are written. Its destructor puts the old folder string back
    // and deletes the scratch folder.
    ScratchFolder saves{SaveFolder};
};

// Days count from 1, so the split works on day - 1. Day 60 has 59 days behind it: two months of 28
// leave 3, which is month 3, week 1, day 4.
TEST(SaveLoadDialogDate, MonthsOfFourWeeksOfSevenDays)
{
    struct Case {
        int32_t day;
        const char16_t* text;
    };
    // The cases sit on both sides of a week's end (7 and 8) and of a month's end (28 and 29).
    const Case cases[] = {{1, u"M:1 / W:1 / D:1"},  {7, u"M:1 / W:1 / D:7"},  {8, u"M:1 / W:2 / D:1"},
                          {28, u"M:1 / W:4 / D:7"}, {29, u"M:2 / W:1 / D:1"}, {60, u"M:3 / W:1 / D:4"}};
    for (const Case& c : cases)
        EXPECT_EQ(FormatGameDate(c.day), String(c.text)) << c.day;
}

TEST_F(SaveLoadDialogTest, LoadListsEightSlotsAndEmptySlotsCannotBeLoaded)
{
    // The second argument picks the mode: false loads, true saves.
    SaveLoadDialog dialog(&h.Dispatcher(), false);
    // Steps are queued before DoModal, which returns only once the dialog has ended. Each waits
    // its number of frames and captures the dialog by reference, so the dialog must outlive them.
    h.After(2, [&] {
        ASSERT_EQ(dialog.Slots().size(), 8u);
        EXPECT_NE(dialog.Slots()[0], nullptr);
        EXPECT_EQ(dialog.Slots()[1], nullptr) << "no GMAP magic";
        EXPECT_EQ(dialog.Slots()[2], nullptr) << "another header version";
        EXPECT_NE(dialog.Slots()[3], nullptr);
        EXPECT_EQ(dialog.Slots()[0]->isMap, 0);
        EXPECT_EQ(dialog.SelectedIndex(), -1);
        EXPECT_FALSE(ConfirmEnabled(dialog));
        // The list stands where the layout puts it: 22 below the client's top.
        EXPECT_EQ(dialog.FindChild(SaveLoadDialog::ListId)->AbsoluteRect(),
                  (Rect{dialog.AbsoluteRect().x + 16, dialog.AbsoluteRect().y + 16 + 22, 150, 120}));
        // A tap is only posted here. Its effect is read in a later step, when the dialog has had a
        // frame to handle it.
        h.PostTap(Row(dialog, 4).x, Row(dialog, 4).y);
    });
    h.After(3, [&] {
        EXPECT_EQ(dialog.SelectedIndex(), 4);
        EXPECT_FALSE(ConfirmEnabled(dialog)) << "an empty slot cannot be loaded";
        // A double tap on the empty row does nothing either.
        h.PostTap(Row(dialog, 4).x, Row(dialog, 4).y);
    });
    h.After(5, [&] {
        EXPECT_TRUE(dialog.IsRunning());
        h.PostTap(Row(dialog, 0).x, Row(dialog, 0).y);
    });
    // Row 0 was tapped once, so the slot is selected but not yet chosen, and Ok is what ends the
    // dialog.
    h.After(7, [&] {
        EXPECT_EQ(dialog.SelectedIndex(), 0);
        EXPECT_TRUE(ConfirmEnabled(dialog));
        Snapshot("-panel");
        h.PostTap(Button(dialog, DialogOk).x, Button(dialog, DialogOk).y);
    });
    EXPECT_EQ(dialog.DoModal(), DialogOk);
    ASSERT_NE(dialog.SelectedSlot(), nullptr);
    EXPECT_EQ(dialog.SelectedSlot()->name, String(u"Twin Rivers"));
    EXPECT_EQ(dialog.SelectedSlot()->filePath, saves.Path("save01.zvs"));
}

TEST_F(SaveLoadDialogTest, SavingAsksOnlyOverAUsedSlotAndNoKeepsTheDialog)
{
    {
        // An empty slot is confirmed at once.
        SaveLoadDialog dialog(&h.Dispatcher(), true);
        // Row 1 holds the file with the wrong magic. It lists as empty, so it can be saved over
        // without a question.
        h.After(2, [&] { h.PostTap(Row(dialog, 1).x, Row(dialog, 1).y); });
        h.After(3, [&] {
            EXPECT_TRUE(ConfirmEnabled(dialog));
            h.PostTap(Button(dialog, DialogOk).x, Button(dialog, DialogOk).y);
        });
        EXPECT_EQ(dialog.DoModal(), DialogOk);
        // Nothing is left on the modal stack, neither the dialog nor a question.
        EXPECT_EQ(h.Dispatcher().ModalCount(), 0u);
        EXPECT_EQ(dialog.SelectedSlotPath(), SaveSlotPath(SaveFolder, 1));
    }
    SaveLoadDialog dialog(&h.Dispatcher(), true);
    // Taps the answer button of whatever modal is on top. Were no question open, the top would be
    // the dialog itself, which the first check catches. The ASSERT macros return from the lambda
    // alone, so it must return void.
    auto answerQuestion = [&](int32_t answerId) {
        View* question = h.Dispatcher().TopModal();
        ASSERT_NE(question, &dialog) << "the overwrite question is open";
        ASSERT_NE(question->FindChild(answerId), nullptr);
        const Point p = Centre(question->FindChild(answerId)->AbsoluteRect());
        h.PostTap(p.x, p.y);
    };
    // Row 3 is save04.zvs, a used slot, so Ok has to ask this time.
    h.After(2, [&] { h.PostTap(Row(dialog, 3).x, Row(dialog, 3).y); });
    h.After(3, [&] { h.PostTap(Button(dialog, DialogOk).x, Button(dialog, DialogOk).y); });
    h.After(6, [&] {
        Snapshot("-question");
        answerQuestion(DialogNo);
    });
    h.After(9, [&] {
        EXPECT_EQ(h.Dispatcher().TopModal(), &dialog);
        EXPECT_TRUE(dialog.IsRunning()) << "No keeps the dialog";
        EXPECT_EQ(dialog.SelectedIndex(), 3) << "and its selection";
        // Ok on the same slot must ask again: a No is not remembered, and the step at frame 12
        // needs a second question to answer.
        h.PostTap(Button(dialog, DialogOk).x, Button(dialog, DialogOk).y);
    });
    h.After(12, [&] { answerQuestion(DialogYes); });
    EXPECT_EQ(dialog.DoModal(), DialogOk);
    EXPECT_EQ(dialog.SelectedSlotPath(), SaveSlotPath(SaveFolder, 3));
}

TEST_F(SaveLoadDialogTest, ARowTappedInTheFrameOfTheConfirmChangesNothing)
{
    SaveLoadDialog dialog(&h.Dispatcher(), true);
    h.After(2, [&] { h.PostTap(Row(dialog, 6).x, Row(dialog, 6).y); });
    // Both taps are queued in one step, Ok first, so the row's tap arrives when the choice is
    // already made. Had it still moved the selection, the index would be 0, or a question would
    // open that no step here answers.
    h.After(3, [&] {
        // Confirm the empty slot 7 and, in the same frame, tap the used slot 1 (which would have asked).
        h.PostTap(Button(dialog, DialogOk).x, Button(dialog, DialogOk).y);
        h.PostTap(Row(dialog, 0).x, Row(dialog, 0).y);
    });
    EXPECT_EQ(dialog.DoModal(), DialogOk);
    EXPECT_EQ(dialog.SelectedIndex(), 6);
    EXPECT_EQ(dialog.SelectedSlotPath(), SaveSlotPath(SaveFolder, 6));
}

TEST_F(SaveLoadDialogTest, AQuitWhileTheQuestionIsOpenEndsTheDialogToo)
{
    SaveLoadDialog dialog(&h.Dispatcher(), true);
    h.After(2, [&] { h.PostTap(Row(dialog, 0).x, Row(dialog, 0).y); });
    h.After(3, [&] { h.PostTap(Button(dialog, DialogOk).x, Button(dialog, DialogOk).y); });
    h.After(6, [&] {
        ASSERT_NE(h.Dispatcher().TopModal(), &dialog);
        // The quit is posted while the question's modal loop runs inside the dialog's, so both
        // loops have to end on one message.
        device::PostQuitMessage(0);
    });
    // DialogRunning means that no button gave a result; a caller can tell a quit from both Ok and
    // Cancel.
    EXPECT_EQ(dialog.DoModal(), DialogRunning);
    EXPECT_EQ(h.Dispatcher().ModalCount(), 0u);
}

// A name read from a file may be of any length: the row shows what fits in the name's space and nothing
// past it. The picture outside that space is the one a one-letter name gives.
TEST_F(SaveLoadDialogTest, ALongNameIsCutOffAtTheEndOfItsSpace)
{
    const std::u16string longName(300, u'W');
    // Writes save05.zvs anew before building the dialog, so each call lists the name it was given.
    // Size and slots stay the same, and any difference in the pixels comes from the name.
    auto pictureOutsideTheName = [&](const char16_t* name) {
        saves.Write("save05.zvs", MakeScenario(name, 2, {0, 1}, ScenarioInfo::KindSavedGame));
        SaveLoadDialog dialog(&h.Dispatcher(), false);
        std::vector<uint16_t> pixels;
        Rect space;
        h.After(2, [&] {
            const Rect list = dialog.FindChild(SaveLoadDialog::ListId)->AbsoluteRect();
            // Row 5, inside its outer bevel; the name stands between the size letter and the players.
            space = Rect{list.x + 1 + 20, list.y + 15 * 4 + 1, 150 - 2 - 20 - 25, 13};
            // Takes the strip to the right of the name's space, as far as the dialog's edge, which
            // is where an uncut name would run on.
            for (int32_t y = space.y; y < space.y + space.h; ++y)
                for (int32_t x = space.x + space.w; x < dialog.AbsoluteRect().x + dialog.AbsoluteRect().w; ++x)
                    pixels.push_back(h.Pixel(x, y));
            h.PostTap(Button(dialog, DialogCancel).x, Button(dialog, DialogCancel).y);
        });
        EXPECT_EQ(dialog.DoModal(), DialogCancel);
        // Only the drawing is cut: the record keeps all 300 units.
        EXPECT_EQ(dialog.Slots()[4]->name.Length(), std::u16string_view(name).size());
        return pixels;
    };
    const std::vector<uint16_t> shortName = pictureOutsideTheName(u"W");
    const std::vector<uint16_t> cutName = pictureOutsideTheName(longName.c_str());
    // Two empty pictures would compare equal and prove nothing.
    ASSERT_FALSE(shortName.empty());
    EXPECT_EQ(cutName, shortName);
}

TEST_F(SaveLoadDialogTest, CancelEndsWithOne)
{
    SaveLoadDialog dialog(&h.Dispatcher(), false);
    h.After(2, [&] { h.PostTap(Button(dialog, DialogCancel).x, Button(dialog, DialogCancel).y); });
    EXPECT_EQ(dialog.DoModal(), DialogCancel);
}

}  // namespace
