// The hall of fame over a scratch high-score file: ten empty rows without a file, a first victory creating
// the file with its entry highlighted, Reset with Yes leaving the four bytes of a zero count with the
// dialog still open, and No leaving the table; an entry no won game can make is not drawn.
#include "game/dialogs/files/HallOfFameDialog.h"
#include "game/dialogs/files/HighScoreTable.h"

#include "tests/dialogs/DialogTestKit.h"
#include "tests/dialogs/files/ScenarioFiles.h"
#include "vuvoz/io/FileStream.h"
#include "vuvoz/io/FileSystem.h"
#include "vuvoz/ui/MessageDialog.h"
#include "vuvoz/ui/ViewDispatcher.h"

namespace {

class HallOfFameTest : public DialogFixture {
protected:
    HallOfFameTest() : path(folder.Path("ZorVane.hsc")) { }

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
        HallOfFameDialog filled(&h.Dispatcher(), path, Entry(260));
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

TEST_F(HallOfFameTest, AnEntryNoWonGameCanMakeIsNotDrawn)
{
    auto shown = [&] {
        HallOfFameDialog dialog(&h.Dispatcher(), path);
        std::vector<uint16_t> pixels;
        h.After(2, [&] {
            for (int32_t y = 0; y < 240; ++y)
                for (int32_t x = 0; x < 320; ++x)
                    pixels.push_back(h.Pixel(x, y));
            Tap(dialog, DialogOk);
        });
        EXPECT_EQ(dialog.DoModal(), DialogOk);
        EXPECT_EQ(dialog.Table().Entries().size(), 1u);
        return pixels;
    };
    HighScoreTable good;
    good.Insert(Entry(180));
    ASSERT_TRUE(good.Save(path));
    const std::vector<uint16_t> alone = shown();

    // The same entry followed by one won on day -3 with a score of 2147483647.
    std::vector<uint8_t> bytes = FileBytes();
    bytes[0] = 2;
    const uint8_t odd[] = {1, 0, 0, 0, 'X', 0, 7, 0, 0, 0, 0xFD, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F};
    bytes.insert(bytes.end(), std::begin(odd), std::end(odd));
    ASSERT_TRUE(WriteWholeFile(path, bytes.data(), static_cast<uint32_t>(bytes.size())));
    EXPECT_EQ(shown(), alone);
}

}  // namespace
