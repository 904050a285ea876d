// The scenario settings on a copy of a record: who starts human in a new game, flips that leave no human
// disabling Ok, a saved game shown but kept, races that step round, the open difficulty shown and written
// back as Normal, the choices written into the record on Ok and Cancel, a long name cut off at the end of
// its line and the Info of a long description or name kept within the screen, cut after a word with "...".
#include "game/dialogs/files/ScenarioSettingsDialog.h"

#include "game/dialogs/files/ScenarioRows.h"
#include "game/media/TextStylePreset.h"
#include "game/widgets/TextButton.h"
#include "game/widgets/TextLabel.h"
#include "tests/dialogs/files/ScenarioFiles.h"
#include "tests/support/DialogTestKit.h"
#include "vuvoz/ui/FramedDialog.h"
#include "vuvoz/ui/MessageDialog.h"
#include "vuvoz/ui/ViewDispatcher.h"

#include <string>
#include <string_view>

namespace {

class ScenarioSettingsTest : public DialogFixture {
protected:
    void Tap(View& view)
    {
        const Rect r = view.AbsoluteRect();
        h.PostTap(r.x + r.w / 2, r.y + r.h / 2);
    }
    void TapId(ScenarioSettingsDialog& dialog, int32_t id) { Tap(*dialog.FindChild(id)); }
};

TEST_F(ScenarioSettingsTest, NewGameStartsHumansByAllowedControl)
{
    struct Case {
        std::vector<int32_t> allowed;
        std::vector<int32_t> types;
        std::vector<bool> enabled;
        bool ok;
    };
    const Case cases[] = {
        {{1, 1, 1}, {2, 2, 2}, {false, false, false}, false},
        {{2, 2}, {1, 2}, {true, true}, true},
        {{1, 2, 0}, {2, 2, 1}, {false, true, false}, true},
        {{0, 0}, {1, 1}, {false, false}, true},
    };
    for (const Case& c : cases) {
        ScenarioInfo info = MakeScenario(u"Map", 0, c.allowed);
        ScenarioSettingsDialog dialog(&h.Dispatcher(), &info, false);
        h.After(2, [&] {
            ASSERT_EQ(dialog.TypeButtons().size(), c.allowed.size());
            for (size_t i = 0; i < c.allowed.size(); ++i) {
                EXPECT_EQ(dialog.TypeButtons()[i]->Type(), c.types[i]) << "slot " << i;
                EXPECT_EQ(dialog.TypeButtons()[i]->IsSelfEnabled(), c.enabled[i]) << "slot " << i;
            }
            EXPECT_EQ(dialog.OkButton()->IsSelfEnabled(), c.ok);
            EXPECT_TRUE(dialog.DifficultyBar()->IsSelfEnabled());
            TapId(dialog, DialogCancel);
        });
        EXPECT_EQ(dialog.DoModal(), DialogCancel);
        // Cancel too writes the choices into the copy.
        for (size_t i = 0; i < c.allowed.size(); ++i)
            EXPECT_EQ(info.slots[i].control, c.types[i]);
    }
}

TEST_F(ScenarioSettingsTest, FlippingTheLastHumanAwayDisablesOk)
{
    ScenarioInfo info = MakeScenario(u"Map", 1, {2, 2});
    ScenarioSettingsDialog dialog(&h.Dispatcher(), &info, false);
    h.After(2, [&] {
        // Slot columns are centred: two buttons 37 apart.
        const Rect client{dialog.AbsoluteRect().x + 16, dialog.AbsoluteRect().y + 16, 270, 169};
        EXPECT_EQ(dialog.TypeButtons()[0]->AbsoluteRect(), (Rect{client.x + 135 - 35, client.y + 105, 34, 34}));
        EXPECT_EQ(dialog.TypeButtons()[1]->AbsoluteRect(), (Rect{client.x + 135 + 2, client.y + 105, 34, 34}));
        Snapshot();
        Tap(*dialog.TypeButtons()[0]);
    });
    h.After(3, [&] {
        EXPECT_EQ(dialog.TypeButtons()[0]->Type(), 2);
        EXPECT_FALSE(dialog.OkButton()->IsSelfEnabled());
    });
    h.After(25, [&] { Tap(*dialog.TypeButtons()[0]); });  // well apart: a click, not a double click
    h.After(26, [&] {
        EXPECT_EQ(dialog.TypeButtons()[0]->Type(), 1);
        EXPECT_TRUE(dialog.OkButton()->IsSelfEnabled());
        Tap(*dialog.TypeButtons()[1]);
    });
    h.After(50, [&] { Tap(*dialog.OkButton()); });
    EXPECT_EQ(dialog.DoModal(), DialogOk);
    EXPECT_EQ(info.slots[0].control, 1);
    EXPECT_EQ(info.slots[1].control, 1);
}

TEST_F(ScenarioSettingsTest, SavedGameShowsItsChoicesAndKeepsThem)
{
    ScenarioInfo info = MakeScenario(u"Saved", 2, {2, 2, 1}, ScenarioInfo::KindSavedGame);
    info.slots[0].race = 6;
    info.slots[1].race = 3;
    info.slots[2].race = 6;
    info.slots[1].control = 1;
    info.difficulty = 3;
    ScenarioSettingsDialog dialog(&h.Dispatcher(), &info, true);
    h.After(2, [&] {
        EXPECT_FALSE(dialog.DifficultyBar()->IsSelfEnabled());
        EXPECT_EQ(dialog.DifficultyBar()->Selected(), 3);
        const int32_t types[] = {1, 1, 2};
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(dialog.TypeButtons()[i]->Type(), types[i]) << i;
            EXPECT_FALSE(dialog.TypeButtons()[i]->IsSelfEnabled()) << i;
        }
        EXPECT_TRUE(dialog.RaceButtons()[0]->IsSelfEnabled());
        EXPECT_FALSE(dialog.RaceButtons()[1]->IsSelfEnabled());
        EXPECT_TRUE(dialog.RaceButtons()[2]->IsSelfEnabled());
        Snapshot();
        // Taps on the disabled bar and type buttons change nothing.
        Tap(*dialog.TypeButtons()[0]);
        Tap(*dialog.DifficultyBar());
    });
    h.After(4, [&] { Tap(*dialog.OkButton()); });
    EXPECT_EQ(dialog.DoModal(), DialogOk);
    EXPECT_EQ(info.difficulty, 3);
    EXPECT_EQ(info.slots[0].control, 1);
    EXPECT_EQ(info.slots[2].control, 2);
}

TEST_F(ScenarioSettingsTest, SevenTapsBringAnOpenRaceBack)
{
    ScenarioInfo info = MakeScenario(u"Map", 0, {0, 1});
    info.slots[0].race = 6;
    info.slots[1].race = 2;
    ScenarioSettingsDialog dialog(&h.Dispatcher(), &info, false);
    std::vector<int32_t> seen;
    for (int tap = 0; tap < 7; ++tap) {
        // Taps 2 frames apart: quick ones arrive as double clicks and step the race as well.
        h.After(2 + 2 * tap, [&] {
            Tap(*dialog.RaceButtons()[0]);
            Tap(*dialog.RaceButtons()[1]);
        });
        h.After(3 + 2 * tap, [&] { seen.push_back(dialog.RaceButtons()[0]->Race()); });
    }
    h.After(20, [&] {
        EXPECT_EQ(dialog.RaceButtons()[1]->Race(), 2) << "a race the map sets does not move";
        Tap(*dialog.OkButton());
    });
    EXPECT_EQ(dialog.DoModal(), DialogOk);
    EXPECT_EQ(seen, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(info.slots[0].race, 6);
}

TEST_F(ScenarioSettingsTest, AnOpenDifficultyIsShownAndWrittenBackAsNormal)
{
    ScenarioInfo info = MakeScenario(u"Map", 0, {0});
    ASSERT_EQ(info.difficulty, -1);
    ScenarioSettingsDialog dialog(&h.Dispatcher(), &info, false);
    h.After(2, [&] {
        EXPECT_EQ(dialog.DifficultyBar()->Selected(), 1);
        EXPECT_EQ(dialog.DifficultyLabel()->Text(), String(u"#FCCCDifficulty Level: #FFF0Normal"));
        TapId(dialog, DialogCancel);
    });
    EXPECT_EQ(dialog.DoModal(), DialogCancel);
    EXPECT_EQ(info.difficulty, 1);

    // Choosing another cell relabels at once and is written on Ok.
    ScenarioSettingsDialog again(&h.Dispatcher(), &info, false);
    h.After(2, [&] {
        const Rect bar = again.DifficultyBar()->AbsoluteRect();
        h.PostTap(bar.x + bar.w * 9 / 10, bar.y + bar.h / 2);
    });
    h.After(3, [&] {
        EXPECT_EQ(again.DifficultyBar()->Selected(), 4);
        EXPECT_EQ(again.DifficultyLabel()->Text(), FormatDifficulty(4));
        Tap(*again.OkButton());
    });
    EXPECT_EQ(again.DoModal(), DialogOk);
    EXPECT_EQ(info.difficulty, 4);
}

// A name read from a file may be of any length: it is cut off where its line ends, as the lists cut it,
// and nothing of it reaches the frame or the screen beyond. Beside its line the picture is the one a
// one-letter name gives; along the line the cut name reaches its end.
TEST_F(ScenarioSettingsTest, ALongNameIsCutOffAtTheEndOfItsLine)
{
    const std::u16string longName(300, u'W');
    struct Picture {
        std::vector<uint16_t> beside;  // every pixel of the screen but the name's line
        std::vector<uint16_t> lineEnd;  // the last quarter of the line
    };
    auto picture = [&](const char16_t* name, const std::string& snapshot) {
        ScenarioInfo info = MakeScenario(name, 0, {2, 2});
        ScenarioSettingsDialog dialog(&h.Dispatcher(), &info, false);
        Picture seen;
        h.After(2, [&] {
            const Rect line = Rect{dialog.AbsoluteRect()}.Deflate(FramedDialog::FrameMargin);
            const Surface& screen = h.BackBuffer();
            for (int32_t y = 0; y < screen.Height(); ++y) {
                for (int32_t x = 0; x < screen.Width(); ++x) {
                    const bool onLine = y >= line.y && y < line.y + 15 && x >= line.x && x < line.x + line.w;
                    if (!onLine)
                        seen.beside.push_back(h.Pixel(x, y));
                    else if (x >= line.x + line.w * 3 / 4)
                        seen.lineEnd.push_back(h.Pixel(x, y));
                }
            }
            if (!snapshot.empty())
                Snapshot(snapshot);
            TapId(dialog, DialogCancel);
        });
        EXPECT_EQ(dialog.DoModal(), DialogCancel);
        EXPECT_EQ(info.name.Length(), std::u16string_view(name).size());  // the record keeps the whole name
        return seen;
    };
    const Picture shortName = picture(u"W", "");
    const Picture cutName = picture(longName.c_str(), "long-name");
    ASSERT_FALSE(shortName.beside.empty());
    EXPECT_EQ(cutName.beside, shortName.beside);
    EXPECT_NE(cutName.lineEnd, shortName.lineEnd);
}

// Words "word1 word2 ..." up to count, each told apart from the others.
std::u16string NumberedWords(const char16_t* word, int count)
{
    std::u16string words;
    for (int i = 1; i <= count; ++i) {
        words += word;
        for (char ch : std::to_string(i))
            words += char16_t(ch);
        words += u' ';
    }
    return words;
}

bool IsWordBreak(char16_t unit)
{
    return unit == u' ' || unit == u'\n';
}

// A cut text: the whole, or a start of it cut after a word ("..." follows the word's last letter, and the
// whole goes on with a break there) or, for a single word too long for its room, inside it.
void ExpectCutAfterAWord(const String& shown, const String& whole, const char* what)
{
    if (shown == whole)
        return;
    const String mark(u"...");
    ASSERT_GT(shown.Length(), mark.Length()) << what;
    ASSERT_EQ(shown.Right(mark.Length()), mark) << what << " is cut with a mark";
    const uint32_t kept = shown.Length() - mark.Length();
    ASSERT_LT(kept, whole.Length()) << what;
    EXPECT_EQ(shown.Left(kept), whole.Left(kept)) << what;
    const bool oneWord = std::u16string_view(whole.Chars(), kept).find_first_of(u" \n") == std::u16string_view::npos;
    if (!oneWord) {
        EXPECT_FALSE(IsWordBreak(whole[kept - 1])) << what << " ends with a word";
        EXPECT_TRUE(IsWordBreak(whole[kept])) << what << " is cut at the end of a word, not inside it";
    }
}

// The map's Info keeps within the screen however long its description and its name: the name takes at
// most two lines, cut after a word with "..." beyond them; the description is cut after a word with "..."
// so that the box, its author line included, fits, and is not cut shorter than it must be; a description
// that fits is shown whole. The Info button shows that title and text in a box within the screen.
TEST_F(ScenarioSettingsTest, TheInfoOfALongDescriptionOrNameKeepsItsAuthorWithinTheScreen)
{
    const int32_t screenHeight = h.Dispatcher().ScreenHeight();
    const int32_t room = screenHeight - FramedDialog::ScreenGap;
    auto boxHeight = [&](const String& title, const String& text) {
        MessageDialog box(&h.Dispatcher(), title, text,
                          MessageDialogStyle{-1, &TextStylePreset::Caption, &TextStylePreset::SmallBody});
        return box.GetContentSize().h + 2 * FramedDialog::FrameMargin;
    };
    const String authorLine(u"\n\nAuthor: Someone");
    const std::u16string description = NumberedWords(u"word", 400);
    const std::u16string longName = NumberedWords(u"name", 60);
    const std::u16string oneLongWord(300, u'W');
    struct Row {
        const char* what;
        const char16_t* name;
        const char16_t* description;
        bool nameCut, descriptionCut;
    };
    const Row rows[] = {
        {"a short description", u"Map", u"A short one.", false, false},
        {"a long description", u"Map", description.c_str(), false, true},
        {"a long name of words", longName.c_str(), description.c_str(), true, true},
        {"a long name of one word", oneLongWord.c_str(), description.c_str(), true, true},
        {"a long name and a short description", oneLongWord.c_str(), u"A short one.", true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ScenarioInfo info = MakeScenario(row.name, 0, {2, 2});
        info.author = String(u"Someone");
        info.description = String(row.description);
        const ScenarioInfoBox box = FitScenarioInfo(info, screenHeight);
        EXPECT_LE(boxHeight(box.title, box.text), room);
        EXPECT_EQ(box.title != info.name, row.nameCut);
        ExpectCutAfterAWord(box.title, info.name, "the name");
        ASSERT_GT(box.text.Length(), authorLine.Length());
        ASSERT_EQ(box.text.Right(authorLine.Length()), authorLine) << "the author line is kept";
        const String shown = box.text.Left(box.text.Length() - authorLine.Length());
        EXPECT_EQ(shown != info.description, row.descriptionCut);
        ExpectCutAfterAWord(shown, info.description, "the description");
        if (row.descriptionCut) {
            EXPECT_GT(shown.Length(), 40u) << "the name leaves room for the description";
            // Not cut shorter than it must be: the next word as well would not fit.
            const uint32_t kept = shown.Length() - 3;
            uint32_t next = kept + 1;
            while (next < info.description.Length() && !IsWordBreak(info.description[next]))
                ++next;
            EXPECT_GT(boxHeight(box.title, info.description.Left(next) + u"..." + authorLine), room);
        }

        ScenarioSettingsDialog dialog(&h.Dispatcher(), &info, false);
        h.After(2, [&] { TapId(dialog, ScenarioSettingsDialog::InfoId); });
        h.After(5, [&] {
            auto* shownBox = dynamic_cast<MessageDialog*>(h.Dispatcher().TopModal());
            ASSERT_NE(shownBox, nullptr);
            EXPECT_EQ(shownBox->Title(), box.title);
            EXPECT_EQ(shownBox->Text(), box.text);
            const Rect onScreen = shownBox->AbsoluteRect();
            EXPECT_GE(onScreen.y, 0);
            EXPECT_LE(onScreen.y + onScreen.h, screenHeight);
            EXPECT_EQ(shownBox->GetContentSize().h + 2 * FramedDialog::FrameMargin, onScreen.h);  // nothing cut off
            Snapshot(std::string("info-") + std::to_string(&row - rows));
            h.PostTap(onScreen.x + onScreen.w / 2, onScreen.y + onScreen.h / 2);
        });
        h.After(8, [&] {
            EXPECT_EQ(h.Dispatcher().TopModal(), &dialog);
            TapId(dialog, DialogCancel);
        });
        EXPECT_EQ(dialog.DoModal(), DialogCancel);
    }
}

}  // namespace
