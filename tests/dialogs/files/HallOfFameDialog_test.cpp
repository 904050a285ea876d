// The hall of fame over a scratch high-score file: ten empty rows without a file, a first victory creating
// the file with its entry highlighted, Reset with Yes leaving the four bytes of a zero count with the
// dialog still open, and No leaving the table.
#include "game/dialogs/files/HallOfFameDialog.h"

#include "tests/dialogs/DialogTestKit.h"
#include "tests/dialogs/files/ScenarioFiles.h"
#include "vuvoz/FileSystem.h"
#include "vuvoz/MessageDialog.h"
#include "vuvoz/ViewDispatcher.h"

namespace {

class HallOfFameTest : public DialogFixture {
protected:
    HallOfFameTest() : path(folder.Path("ZorVane.hsc")) {}

    void Tap(View& dialog, int32_t id)
    {
        const Rect r = dialog.FindChild(id)->AbsoluteRect();
        h.PostTap(r.x + r.w / 2, r.y + r.h / 2);
    }
    std::vector<uint8_t> FileBytes()
    {
        MemoryStream file;
        if (!ReadWholeFile(path, file))
            return {};
        return std::vector<uint8_t>(file.Data(), file.Data() + file.Size());
    }
    static HighScoreEntry Entry(int32_t score)
    {
        HighScoreEntry entry;
        entry.landName = String(u"Twin Rivers");
        entry.date = 212345678;
        entry.days = 41;
        entry.score = score;
        return entry;
    }

    String spare;
    ScratchFolder folder{spare};
    String path;
};

TEST_F(HallOfFameTest, WithoutAFileTenEmptyRows)
{
    HallOfFameDialog dialog(&h.Dispatcher(), path);
    EXPECT_TRUE(dialog.Table().Entries().empty());
    EXPECT_EQ(dialog.Highlight(), -1);
    h.After(2, [&] {
        Snapshot();
        Tap(dialog, DialogOk);
    });
    EXPECT_EQ(dialog.DoModal(), DialogOk);
    EXPECT_FALSE(FileSystem::FileExists(path)) << "looking writes nothing";
}

TEST_F(HallOfFameTest, AFirstVictoryCreatesTheFileHighlighted)
{
    HallOfFameEntry hall(h.Dispatcher());
    h.After(2, [&] {
        auto* dialog = dynamic_cast<HallOfFameDialog*>(h.Dispatcher().TopModal());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->Highlight(), 0);
        ASSERT_EQ(dialog->Table().Entries().size(), 1u);
        Snapshot();
        Tap(*dialog, DialogOk);
    });
    hall.EnterFinishedGame(path, Entry(180));
    HighScoreTable saved;
    ASSERT_TRUE(saved.Load(path));
    ASSERT_EQ(saved.Entries().size(), 1u);
    EXPECT_EQ(saved.Entries()[0].score, 180);
    EXPECT_EQ(saved.Entries()[0].landName, String(u"Twin Rivers"));
}

TEST_F(HallOfFameTest, ResetAsksAndYesEmptiesTheFileWhileTheDialogStays)
{
    {
        HallOfFameDialog filled(&h.Dispatcher(), path, Entry(300));
        EXPECT_EQ(filled.Highlight(), 0);
    }
    HallOfFameDialog dialog(&h.Dispatcher(), path);
    ASSERT_EQ(dialog.Table().Entries().size(), 1u);
    auto answer = [&](int32_t id) {
        auto* question = dynamic_cast<QuestionDialog*>(h.Dispatcher().TopModal());
        ASSERT_NE(question, nullptr);
        Tap(*question, id);
    };
    h.After(2, [&] { Tap(dialog, HallOfFameDialog::ResetId); });
    h.After(5, [&] { answer(DialogNo); });
    h.After(8, [&] {
        EXPECT_EQ(dialog.Table().Entries().size(), 1u) << "No keeps the table";
        Tap(dialog, HallOfFameDialog::ResetId);
    });
    h.After(11, [&] { answer(DialogYes); });
    h.After(14, [&] {
        EXPECT_TRUE(dialog.IsRunning());
        EXPECT_TRUE(dialog.Table().Entries().empty());
        EXPECT_EQ(FileBytes(), (std::vector<uint8_t>{0, 0, 0, 0}));
        Snapshot();
        Tap(dialog, DialogOk);
    });
    EXPECT_EQ(dialog.DoModal(), DialogOk);
}

}  // namespace
