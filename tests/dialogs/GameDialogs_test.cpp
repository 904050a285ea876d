// The dialogs object behind the model's seams: each call runs the game's dialog on the real frame loop,
// drawn with the installed look (frame in the player's colour, texts in the presets, the game's buttons).
#include <memory>
#include <string>

#include "game/dialogs/GameDialogs.h"
#include "game/dialogs/visits/WitchHutDialog.h"
#include "game/media/DrawingRoutines.h"
#include "game/media/SpriteManager.h"
#include "game/media/TextComposer.h"
#include "game/media/TextStylePreset.h"
#include "game/widgets/TextButton.h"
#include "tests/support/DialogTestKit.h"
#include "vuvoz/ui/MessageDialog.h"
#include "vuvoz/ui/ViewDispatcher.h"

namespace {

class GameDialogsTest : public DialogFixture {
protected:
    GameDialogsTest() : dialogs(h.Dispatcher()) { dialogs.Install(); }
    ~GameDialogsTest() override { dialogs.Uninstall(); }

    // Runs the check on the open dialog a few frames in, then taps at the point to close it.
    void WhenOpen(const std::function<void(View& dialog)>& check, Point close)
    {
        h.After(3, [this, check, close] {
            View* dialog = h.Dispatcher().TopModal();
            ASSERT_NE(dialog, nullptr);
            check(*dialog);
            Snapshot();
            h.PostTap(close.x, close.y);
        });
    }

    GameDialogs dialogs;
};

TEST_F(GameDialogsTest, InstallsIntoEverySeamAndLeavesThem)
{
    EXPECT_EQ(&Installed<ModelDialogs>(), static_cast<ModelDialogs*>(&dialogs));
    EXPECT_EQ(&Installed<VisitDialogs>(), static_cast<VisitDialogs*>(&dialogs));
    EXPECT_EQ(&Installed<SpellDialogs>(), static_cast<SpellDialogs*>(&dialogs));
    dialogs.Uninstall();
    EXPECT_NE(&Installed<ModelDialogs>(), static_cast<ModelDialogs*>(&dialogs));
    EXPECT_NE(&Installed<VisitDialogs>(), static_cast<VisitDialogs*>(&dialogs));
    EXPECT_NE(&Installed<SpellDialogs>(), static_cast<SpellDialogs*>(&dialogs));
}

TEST_F(GameDialogsTest, MessageShowsFrameTitleAndTextAndClosesOnATap)
{
    bool checked = false;
    WhenOpen(
        [&](View& dialog) {
            auto* message = dynamic_cast<MessageDialog*>(&dialog);
            ASSERT_NE(message, nullptr);
            const Rect rect = dialog.AbsoluteRect();
            // A short text: the narrowest width.
            EXPECT_EQ(rect.w, 130 + 32);
            EXPECT_TRUE(FramedIn(rect, 1));
            // The title in the Title preset's orange, the text in the Body preset's grey.
            EXPECT_GT(CountColour(rect, TextStylePreset::Title.draw.colour), 20);
            EXPECT_GT(CountColour(rect, TextStylePreset::Body.draw.colour), 20);
            checked = true;
        },
        Point{5, 5});
    Installed<ModelDialogs>().ShowMessage(1, String(u"Notice"), String(u"The well is dry."));
    EXPECT_TRUE(checked);
    EXPECT_EQ(h.Dispatcher().ModalCount(), 0u);
}

TEST_F(GameDialogsTest, SpriteMessageShowsTheSpriteUnderTheText)
{
    bool checked = false;
    WhenOpen(
        [&](View& dialog) {
            const Rect rect = dialog.AbsoluteRect();
            EXPECT_TRUE(FramedIn(rect, 4));
            EXPECT_GT(CountColour(rect, TextStylePreset::Body.draw.colour), 20);
            // The banner sprite centred 26 pixels above the content's bottom.
            const Rect body{rect.x + 16, rect.y + 16, rect.w - 32, rect.h - 32};
            const Size size = TheSpriteManager.GetSize(172);
            Surface reference = ReferenceSurface();
            const int32_t x = body.x + body.w / 2 - size.w / 2;
            const int32_t y = body.y + body.h - size.h - 26;
            DrawDialogBackground(reference, rect, 4, true);
            TheSpriteManager.Draw(172, reference, x - TheSpriteManager.GetAnchor(172).x,
                                  y - TheSpriteManager.GetAnchor(172).y);
            EXPECT_TRUE(SameRegion(reference, Rect{x, y, size.w, size.h}));
            checked = true;
        },
        Point{5, 5});
    Installed<VisitDialogs>().ShowSpriteMessage(4, String(), String(u"Purple player's turn."), 172);
    EXPECT_TRUE(checked);
}

TEST_F(GameDialogsTest, WitchHutRunsTheWitchHutDialogInThePlayersColour)
{
    bool checked = false;
    h.After(3, [&] {
        auto* hut = dynamic_cast<WitchHutDialog*>(h.Dispatcher().TopModal());
        ASSERT_NE(hut, nullptr);
        EXPECT_EQ(hut->FrameColour(), 5);
        EXPECT_NE(hut->Text().ToUtf8().find("Logistics"), std::string::npos);
        EXPECT_TRUE(FramedIn(hut->AbsoluteRect(), 5));
        const Rect ok = hut->FindChild(DialogOk)->AbsoluteRect();
        checked = true;
        h.PostTap(ok.x + 3, ok.y + 3);
    });
    Installed<VisitDialogs>().ShowWitchHut(16, 5);
    EXPECT_TRUE(checked);
    EXPECT_EQ(h.Dispatcher().ModalCount(), 0u);
}

// The toolkit's question builds the game's buttons through the look: Yes answers 2.
TEST_F(GameDialogsTest, QuestionsUseTheGamesTextButtons)
{
    h.After(3, [this] {
        View* dialog = h.Dispatcher().TopModal();
        ASSERT_NE(dialog, nullptr);
        ASSERT_EQ(dialog->ChildCount(), 2u);
        auto* yes = dynamic_cast<TextButton*>(dialog->FindChild(DialogYes));
        ASSERT_NE(yes, nullptr);
        EXPECT_EQ(yes->CaptionTextId(), 5);
        const Rect r = yes->AbsoluteRect();
        Snapshot();
        h.PostTap(r.x + r.w / 2, r.y + r.h / 2);
    });
    QuestionDialog question(&h.Dispatcher(), String(u"Dig"), String(u"Dig here?"), 0);
    EXPECT_EQ(question.DoModal(), DialogYes);
}

}  // namespace
