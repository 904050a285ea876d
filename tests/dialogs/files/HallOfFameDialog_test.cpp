// The hall of fame over a scratch high-score file: ten empty rows without a file, a first victory creating
// the file with its entry highlighted, Reset with Yes leaving the four bytes of a zero count with the
// dialog still open, and No leaving the table; every entry of the file shown, each figure within its
// column however odd.
#include "game/dialogs/files/HallOfFameDialog.h"
#include "game/dialogs/files/HighScoreTable.h"

#include "tests/dialogs/files/ScenarioFiles.h"
#include "tests/support/DialogTestKit.h"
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

// The whole screen, read once the dialog has been painted.
std::vector<uint16_t> Screen(Harness& h)
{
    std::vector<uint16_t> pixels;
    for (int32_t y = 0; y < 240; ++y)
        for (int32_t x = 0; x < 320; ++x)
            pixels.push_back(h.Pixel(x, y));
    return pixels;
}

TEST_F(HallOfFameTest, EveryEntryOfTheFileIsShownInFileOrder)
{
    auto shown = [&](size_t entries) {
        HallOfFameDialog dialog(&h.Dispatcher(), path);
        std::vector<uint16_t> pixels;
        h.After(2, [&] {
            pixels = Screen(h);
            Tap(dialog, DialogOk);
        });
        EXPECT_EQ(dialog.DoModal(), DialogOk);
        EXPECT_EQ(dialog.Table().Entries().size(), entries);
        return pixels;
    };
    const std::vector<uint16_t> empty = shown(0);
    // Scores 900 and 500, won on days 7 and 9: more than a game of those days can score, kept all the same.
    HighScoreEntry first = Entry(900);
    first.days = 7;
    HighScoreEntry second = Entry(500);
    second.days = 9;
    HighScoreTable table;
    table.Insert(first);
    table.Insert(second);
    ASSERT_TRUE(table.Save(path));
    const std::vector<uint16_t> filled = shown(2);
    HallOfFameDialog dialog(&h.Dispatcher(), path);
    ASSERT_EQ(dialog.Table().Entries().size(), 2u);
    EXPECT_EQ(dialog.Table().Entries()[0].score, 900);
    EXPECT_EQ(dialog.Table().Entries()[1].score, 500);
    // Rows 0 and 1 show the entries instead of the dashes of an empty row; row 2 stays empty (its top rows
    // of pixels, which the row above may reach into, are left out).
    auto rowDiffers = [&](int32_t row) {
        const Size size = dialog.GetSize();
        const int32_t left = (320 - size.w) / 2 + 16, top = (240 - size.h) / 2 + 16 + 32 + 14 * row;
        int32_t changed = 0;
        for (int32_t y = top + 2; y < top + 14; ++y)
            for (int32_t x = left + 30; x < left + 280; ++x)
                if (filled[static_cast<size_t>(y * 320 + x)] != empty[static_cast<size_t>(y * 320 + x)])
                    ++changed;
        return changed;
    };
    EXPECT_GT(rowDiffers(0), 0);
    EXPECT_GT(rowDiffers(1), 0);
    EXPECT_EQ(rowDiffers(2), 0);
}

// Figures no game makes are drawn held within their columns: a negative day as 0, a score and a land's
// name wider than their columns cut to them. Beside an entry that differs only in the name and the score,
// nothing differs outside those two cells.
TEST_F(HallOfFameTest, OddFiguresAreDrawnWithinTheirColumns)
{
    auto shown = [&](const std::vector<uint8_t>& bytes) {
        EXPECT_TRUE(ReplaceWholeFile(path, bytes.data(), static_cast<uint32_t>(bytes.size())));
        HallOfFameDialog dialog(&h.Dispatcher(), path);
        std::vector<uint16_t> pixels;
        h.After(2, [&] {
            Snapshot();
            pixels = Screen(h);
            Tap(dialog, DialogOk);
        });
        EXPECT_EQ(dialog.DoModal(), DialogOk);
        EXPECT_EQ(dialog.Table().Entries().size(), 1u);
        return pixels;
    };
    auto file = [](const std::u16string& name, uint32_t days, uint32_t score) {
        std::vector<uint8_t> bytes;
        auto u32 = [&](uint32_t v) {
            for (int i = 0; i < 4; ++i)
                bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
        };
        u32(1);
        u32(static_cast<uint32_t>(name.size()));
        for (char16_t c : name) {
            bytes.push_back(static_cast<uint8_t>(c));
            bytes.push_back(static_cast<uint8_t>(c >> 8));
        }
        u32(212345678);
        u32(days);
        u32(score);
        return bytes;
    };
    const std::vector<uint16_t> plain = shown(file(u"", 0, 0));
    const std::vector<uint16_t> odd = shown(file(std::u16string(256, u'W'), uint32_t(-3), 0x7FFFFFFF));
    HallOfFameDialog dialog(&h.Dispatcher(), path);
    const Size size = dialog.GetSize();
    const int32_t left = (320 - size.w) / 2 + 16, top = (240 - size.h) / 2 + 16 + 32;
    const Rect land{left + 30, top, 120, 14}, score{left + 240, top, 40, 14};
    auto inside = [](const Rect& r, int32_t x, int32_t y) {
        return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
    };
    int32_t changedInLand = 0, changedInScore = 0, changedElsewhere = 0;
    for (int32_t y = 0; y < 240; ++y)
        for (int32_t x = 0; x < 320; ++x) {
            if (odd[static_cast<size_t>(y * 320 + x)] == plain[static_cast<size_t>(y * 320 + x)])
                continue;
            int32_t& counter = inside(land, x, y) ? changedInLand
                : inside(score, x, y)             ? changedInScore
                                                  : changedElsewhere;
            ++counter;
        }
    EXPECT_GT(changedInLand, 0) << "the name is drawn";
    EXPECT_GT(changedInScore, 0) << "the score is drawn";
    EXPECT_EQ(changedElsewhere, 0) << "nothing runs out of its column, and the day shows as 0";
}

}  // namespace
