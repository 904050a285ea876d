// The battle screen's smaller dialogs: the combat log (empty, opening at its newest line, a long line cut
// in the list and whole in its message), the surrender offer with the battle's price, the captured
// artifacts (one shown large, seven in a scrolling row, the ultimate artifact from its own record) and
// the spell target choice (four candidates at a time, one selection, Ok needing one, Cancel untouched).
#include <algorithm>
#include <string>
#include <vector>

#include "game/combat/view/CaptionButton.h"
#include "game/combat/view/SpellTargetDialog.h"
#include "game/dialogs/GameDialogs.h"
#include "game/dialogs/armies/SurrenderDialog.h"
#include "game/dialogs/info/CombatLogDialog.h"
#include "game/dialogs/visits/CapturedArtifactsDialog.h"
#include "game/media/TextComposer.h"
#include "game/media/TextStylePreset.h"
#include "game/media/UiText.h"
#include "game/model/heroes/ArtifactTemplate.h"
#include "game/widgets/ArtifactCell.h"
#include "game/widgets/GameScrollBar.h"
#include "tests/combat/view/BattleViewTestKit.h"
#include "vuvoz/gfx/Shade.h"
#include "vuvoz/ui/MessageDialog.h"
#include "vuvoz/ui/ScrollBar.h"
#include "vuvoz/ui/ViewDispatcher.h"

namespace {

using BattleDialogs = BattleKit;

// Taps the middle of a view, in screen coordinates, with the halves rounded down. A null view
// fails the assertion, which leaves only this helper and not the test that called it.
void TapCentre(Harness& h, const View* view)
{
    ASSERT_NE(view, nullptr);
    const Rect r = view->AbsoluteRect();
    h.Tap(r.x + r.w / 2, r.y + r.h / 2);
}

// ---- Combat log.

TEST_F(BattleDialogs, EmptyLogStillEndsWithOk)
{
    const std::vector<String> lines;
    // The dialog is given its lines as a vector; with none, the newest-line rule would put the top
    // at 0 - 9 = -9 for nine visible rows, so the checks below pin it to 0.
    CombatLogDialog dialog(&h.Dispatcher(), Red, lines);
    // Has to be queued before DoModal, which returns only once the dialog has ended: the checks
    // and the closing tap run while the dialog is up. The other tests here that run a dialog
    // follow the same order.
    h.After(2, [&] {
        EXPECT_EQ(dialog.List()->ItemCount(), 0);
        EXPECT_EQ(dialog.List()->TopIndex(), 0);
        Snapshot();
        TapCentre(h, dialog.List());  // nothing to activate
        EXPECT_EQ(dialog.Result(), DialogRunning);
        TapCentre(h, dialog.FindChild(DialogOk));
    });
    EXPECT_EQ(dialog.DoModal(), DialogOk);
}

TEST_F(BattleDialogs, LogOpensAtItsNewestLine)
{
    // Thirty lines against nine visible rows make the list scroll: 30 - 9 = 21 is the top index
    // that puts the last line, index 29, in the bottom row.
    std::vector<String> lines;
    for (int i = 1; i <= 30; ++i)
        lines.push_back(String::Format(u"#S0#FF99Line %d", i));
    CombatLogDialog dialog(&h.Dispatcher(), Blue, lines);
    h.After(2, [&] {
        CombatLogList* list = dialog.List();
        ASSERT_EQ(list->VisibleRows(), 9);
        EXPECT_EQ(list->TopIndex(), 21) << "line 30 is the last row shown";
        const auto* bar = static_cast<const GameScrollBar*>(dialog.FindChild(CombatLogDialog::ScrollBarId));
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->Position(), 21);
        EXPECT_TRUE(FramedIn(dialog.AbsoluteRect(), Blue));
        Snapshot();
        // The bottom row is line 30: tapping it twice opens it whole.
        const Rect r = list->AbsoluteRect();
        // Rows are 15 pixels high, so the ninth row starts 8 * 15 = 120 below the list's top and 7
        // more is its middle. With the top index at 21, that row holds item 21 + 8 = 29.
        const Point last{r.x + 20, r.y + 8 * 15 + 7};
        EXPECT_EQ(list->RowAt(last), 29);
        // Queued ahead of the two taps, so that it is already waiting when the second one opens
        // the message over the log.
        h.After(3, [&] {
            MessageDialog* whole = dynamic_cast<MessageDialog*>(h.Dispatcher().TopModal());
            ASSERT_NE(whole, nullptr);
            // The text is handed over with its style codes still in it, not stripped to the words.
            EXPECT_EQ(whole->Text().ToUtf8(), "#S0#FF99Line 30");
            EXPECT_EQ(whole->Title().ToUtf8(), "Combat Log");
            // The message has to go before the log can be used again: the Ok tap further down is
            // meant for the dialog beneath it.
            h.PostTap(10, 10);
        });
        h.Tap(last.x, last.y);
        h.Tap(last.x, last.y);
        // Opening and dismissing the message must not end the log itself.
        EXPECT_EQ(dialog.Result(), DialogRunning);
        TapCentre(h, dialog.FindChild(DialogOk));
    });
    EXPECT_EQ(dialog.DoModal(), DialogOk);
}

TEST_F(BattleDialogs, LongLineIsCutInTheListAndWholeInItsMessage)
{
    const String longLine(u"#S0#FEE7The Champions do 1234 damage. 56 Peasants perish, and the rest run for the hills.");
    const std::vector<String> lines{longLine};
    CombatLogDialog dialog(&h.Dispatcher(), Red, lines);
    h.After(2, [&] {
        const Rect r = dialog.List()->AbsoluteRect();
        // The expected cut is worked out with the composer itself, at the row's width less 4
        // pixels and in the small body style, so the test holds no cut text of its own.
        const String cut = TheTextComposer.TruncateToWidth(longLine, r.w - 4, TextStylePreset::SmallBody);
        // Guards the test's premise: if the sentence fitted the row, the checks that follow would
        // say nothing about cutting.
        ASSERT_LT(cut.Length(), longLine.Length());
        EXPECT_TRUE(cut.ToUtf8().ends_with("...")) << cut.ToUtf8();
        // The row shows the cut text: nothing is drawn past the row's right edge into the frame line.
        EXPECT_EQ(h.Pixel(r.x - 1, r.y + 7), 0x0000);
        // The column r.x + r.w is the first one outside the row, and 7 pixels down is the middle
        // of the first row, where a text running too far would overwrite the black line.
        EXPECT_EQ(h.Pixel(r.x + r.w, r.y + 7), 0x0000);
        Snapshot();
        h.After(3, [&] {
            MessageDialog* whole = dynamic_cast<MessageDialog*>(h.Dispatcher().TopModal());
            ASSERT_NE(whole, nullptr);
            EXPECT_EQ(whole->Text().ToUtf8(), longLine.ToUtf8());
            Snapshot("whole");
            h.PostTap(10, 10);
        });
        // The only line is in row 0, so 7 pixels below the list's top hits its middle.
        h.Tap(r.x + 20, r.y + 7);
        h.Tap(r.x + 20, r.y + 7);
        TapCentre(h, dialog.FindChild(DialogOk));
    });
    EXPECT_EQ(dialog.DoModal(), DialogOk);
}

// The title has its rows to itself (no line of the list's black frame runs through them beside its
// letters), and the scroll bar runs beside the list from its top to its bottom, the list's frame line
// between them.
TEST_F(BattleDialogs, TheTitleStandsClearAndTheBarRunsBesideTheList)
{
    std::vector<String> lines;
    for (int i = 1; i <= 30; ++i)
        lines.push_back(String::Format(u"#S0#FF99Line %d", i));
    CombatLogDialog dialog(&h.Dispatcher(), Red, lines);
    h.After(2, [&] {
        const Rect frame = dialog.AbsoluteRect();
        const Rect c = dialog.GetClientRect();
        // The client rect is relative to the dialog, so the dialog's screen position is added
        // before any pixel is read.
        const Rect client{frame.x + c.x, frame.y + c.y, c.w, c.h};
        const Rect title{client.x, client.y, client.w, 15};
        const uint16_t frameLine = 0x0000;

        // The bounds start inside out, left past the title's right end and right before its left
        // end. The first title pixel sets both; if none is found, left stays greater than right
        // and the assertion below fails.
        int32_t left = title.x + title.w, right = title.x - 1;
        for (int32_t y = title.y; y < title.y + title.h; ++y)
            for (int32_t x = title.x; x < title.x + title.w; ++x)
                if (h.Pixel(x, y) == TextStylePreset::Title.draw.colour) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        ASSERT_LE(left, right) << "the title is not drawn in its rows";
        // Counts black pixels in the title's rows but outside the letters. One column to the left
        // and two to the right of them are left out: letters from 100 to 160 leave x up to 98 and
        // from 163 on to be counted.
        int besideTheTitle = 0;
        for (int32_t y = title.y; y < title.y + title.h; ++y)
            for (int32_t x = title.x; x < title.x + title.w; ++x)
                if ((x < left - 1 || x > right + 2) && h.Pixel(x, y) == frameLine)
                    ++besideTheTitle;
        EXPECT_EQ(besideTheTitle, 0) << "a frame line runs through the title's rows";

        const Rect list = dialog.List()->AbsoluteRect();
        const Rect bar = dialog.FindChild(CombatLogDialog::ScrollBarId)->AbsoluteRect();
        EXPECT_EQ(list.x, client.x + 5);
        // The list's width leaves exactly one column for the frame line before the bar. In a
        // client 200 wide the list covers 5 to 178, the line is at 179 and the bar covers 180 to
        // 194, with 5 columns free after it as there are before the list.
        EXPECT_EQ(list.w, client.w - 26);
        // Nine rows of 15 pixels, so no row is cut in half.
        EXPECT_EQ(list.h, 135);
        EXPECT_EQ(bar, (Rect{client.x + client.w - 20, client.y + 20, 15, 135}));
        EXPECT_EQ(list.y, bar.y);
        // The list starts 20 below the client's top, which puts its frame line at 19, clear of the
        // title's rows 0 to 14.
        EXPECT_GE(list.y - 1, title.y + title.h) << "the list's frame line is in the title's rows";

        // In the picture: the list's frame line along its top, and down its right side beside the bar.
        int topLine = 0, sideLine = 0;
        // Runs from one column before the list to one after it, both corners included, hence the
        // list's width plus 2 in the check.
        for (int32_t x = list.x - 1; x <= list.x + list.w; ++x)
            topLine += h.Pixel(x, list.y - 1) == frameLine ? 1 : 0;
        for (int32_t y = list.y; y < list.y + list.h; ++y)
            sideLine += h.Pixel(list.x + list.w, y) == frameLine ? 1 : 0;
        EXPECT_EQ(topLine, list.w + 2);
        EXPECT_EQ(sideLine, list.h);
        EXPECT_EQ(bar.x, list.x + list.w + 1);
        // The bar's arrows stand at the list's top and at its bottom.
        const int32_t arrow = ScrollBar::ArrowSize;
        // Only an arrow-high strip at each end of the list is searched, so an arrow drawn
        // elsewhere along the bar does not count.
        EXPECT_EQ(CountSprite(Rect{bar.x, list.y, bar.w, arrow}, 80), 1) << "no up arrow at the list's top";
        EXPECT_EQ(CountSprite(Rect{bar.x, list.y + list.h - arrow, bar.w, arrow}, 81), 1)
            << "no down arrow at the list's bottom";
        Snapshot();
        TapCentre(h, dialog.FindChild(DialogOk));
    });
    EXPECT_EQ(dialog.DoModal(), DialogOk);
}

// ---- Surrender.

TEST_F(BattleDialogs, SurrenderOffersTheBattlesPrice)
{
    // The fixture's heroes vector keeps owning the hero, so the reference outlives both dialogs.
    Hero& enemy = MakeHero(u"Morgana");
    // A fresh dialog for each button: DoModal has to return the id of the one tapped, and the
    // price has to read the same after either answer.
    for (const int32_t answer : {DialogOk, DialogCancel}) {
        SurrenderDialog dialog(&h.Dispatcher(), enemy, 1750);
        h.After(2, [&] {
            EXPECT_TRUE(FramedIn(dialog.AbsoluteRect(), -1));
            // The enemy's portrait in its sunken bevel, top left of the body.
            const Rect r = dialog.AbsoluteRect();
            const Rect client = dialog.GetClientRect();
            // The portrait lies 5 pixels into the client area and 1 more for the bevel's line,
            // again moved from dialog to screen coordinates.
            const Point portrait{r.x + client.x + 5 + 1, r.y + client.y + 5 + 1};
            EXPECT_EQ(CountSprite(Rect{portrait.x, portrait.y, 48, 48}, enemy.Template().portraitSpriteId), 1);
            Snapshot(answer == DialogOk ? "ok" : "cancel");
            TapCentre(h, dialog.FindChild(answer));
        });
        EXPECT_EQ(dialog.DoModal(), answer);
        EXPECT_EQ(dialog.Price(), 1750);
    }
    // Checks the wording and the place of the price in the offer's text by itself, apart from what
    // the dialog draws.
    EXPECT_EQ(String::Format(UiText(SurrenderDialog::SurrenderOfferText), 1750).ToUtf8(),
              "I will accept your surrender and grant you and your army safe passage for the price of 1750 gold.");
}

// ---- Captured artifacts.

class CapturedArtifacts : public BattleKit {
protected:
    // Uses positions in the template list as artifact ids. A database with fewer than n templates
    // gives a shorter list, which is why the test with seven artifacts checks the size first.
    std::vector<uint16_t> FirstArtifacts(size_t n)
    {
        std::vector<uint16_t> ids;
        for (size_t i = 0; i < database.artifacts.templates.size() && ids.size() < n; ++i)
            ids.push_back(static_cast<uint16_t>(i));
        return ids;
    }
};

TEST_F(CapturedArtifacts, OneArtifactLarge)
{
    Hero& hero = MakeHero(u"Attila");
    // Puts the hero into the red kingdom, matching the red frame expected below. The hero is still
    // used after pop_back has dropped the fixture's pointer, so from here on the World has to be
    // its owner.
    world.AddHero(heroes.back(), *world.FindPlayer(Red), MapPoint{2, 2}, 0, false);
    heroes.pop_back();
    // One ordinary artifact and the ultimate one go through the same checks, each in a dialog of
    // its own.
    for (const uint16_t id : {FirstArtifacts(1).front(), UltimateArtifactId}) {
        SCOPED_TRACE(id);
        const std::vector<uint16_t> ids{id};
        const ArtifactTemplate* artifact = database.artifacts.Find(id);
        ASSERT_NE(artifact, nullptr);
        CapturedArtifactsDialog dialog(&h.Dispatcher(), hero, ids);
        EXPECT_EQ(dialog.Message().ToUtf8(), "You have captured an enemy artifact!");
        EXPECT_EQ(dialog.Row(), nullptr);
        // A single artifact gets a content width of 200; the dialog with a row, in the next test,
        // is 250 wide.
        EXPECT_EQ(dialog.GetContentSize().w, 200);
        h.After(2, [&] {
            EXPECT_EQ(dialog.Row(), nullptr) << "no row for one artifact";
            EXPECT_TRUE(FramedIn(dialog.AbsoluteRect(), Red));
            const Rect r = dialog.AbsoluteRect();
            EXPECT_EQ(dialog.SingleTemplate(), artifact);
            // The sprite is looked for on the screen only for the ordinary artifact; for the
            // ultimate one the template and the picture are checked.
            if (id != UltimateArtifactId) {
                EXPECT_EQ(CountSprite(r, artifact->spriteId), 1);
            }
            Snapshot(id == UltimateArtifactId ? "ultimate" : "one");
            TapCentre(h, dialog.FindChild(DialogOk));
        });
        EXPECT_EQ(dialog.DoModal(), DialogOk);
    }
}

TEST_F(CapturedArtifacts, SevenArtifactsInAScrollingRow)
{
    Hero& hero = MakeHero(u"Attila");
    std::vector<uint16_t> ids = FirstArtifacts(6);
    ASSERT_EQ(ids.size(), 6u);
    // Added last, the ultimate artifact has index 6, just past the six cells the row shows at
    // first.
    ids.push_back(UltimateArtifactId);
    CapturedArtifactsDialog dialog(&h.Dispatcher(), hero, ids);
    EXPECT_EQ(dialog.Message().ToUtf8(), "You have captured 7 enemy artifacts!");
    EXPECT_EQ(dialog.GetContentSize().w, 250);
    h.After(2, [&] {
        ArtifactRow* row = dialog.Row();
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->GetRect().x, 20);
        for (int32_t cell = 0; cell < 6; ++cell)
            EXPECT_EQ(row->ArtifactInCell(cell), ids[static_cast<size_t>(cell)]);
        Snapshot();
        // The forward button brings the seventh, the ultimate artifact, into the last cell.
        TapCentre(h, row->FindChild(ArtifactCellLayout::ForwardButtonId));
        EXPECT_EQ(row->FirstIndex(), 1);
        // With the first index at 1, the last cell shows ids[1 + 5], the seventh entry.
        EXPECT_EQ(row->ArtifactInCell(5), UltimateArtifactId);
        TapCentre(h, dialog.FindChild(DialogOk));
    });
    EXPECT_EQ(dialog.DoModal(), DialogOk);
}

TEST_F(CapturedArtifacts, TheDialogsObjectAnnouncesOnlyWhatWasTaken)
{
    Hero& hero = MakeHero(u"Attila");
    GameDialogs dialogs(h.Dispatcher());
    // A modal dialog would run frames while it is up, so an unchanged frame count shows that the
    // call returned at once.
    const uint32_t before = h.Frame();
    dialogs.ShowCapturedArtifacts(hero, {});
    EXPECT_EQ(h.Frame(), before) << "no dialog ran for an empty list";
    const std::vector<uint16_t> ids = FirstArtifacts(2);
    // Set inside the callback, so the test fails if no dialog opened and the checks in there were
    // never reached.
    bool shown = false;
    h.After(2, [&] {
        // ShowCapturedArtifacts makes the dialog itself, so the test can reach it only as the top
        // modal; the cast gives null if some other dialog is there.
        auto* dialog = dynamic_cast<CapturedArtifactsDialog*>(h.Dispatcher().TopModal());
        ASSERT_NE(dialog, nullptr);
        shown = true;
        EXPECT_EQ(dialog->Message().ToUtf8(), "You have captured 2 enemy artifacts!");
        TapCentre(h, dialog->FindChild(DialogOk));
    });
    dialogs.ShowCapturedArtifacts(hero, ids);
    EXPECT_TRUE(shown);
}

// ---- Spell target.

class SpellTargets : public BattleKit {
protected:
    void SetUp() override
    {
        // The base set-up comes first, since it loads the media and makes sure of the object
        // database that the sides are built from.
        BattleKit::SetUp();
        MakeSides(Plays::Hero, Red, Plays::Guards, -1);
        for (int i = 0; i < 6; ++i)
            DefenderArmy()[i] = CreatureStack{i, 10 + i};
        AttackerArmy()[0] = CreatureStack{0, 5};
        // Comes after the armies are filled and before the candidates are collected: the battle
        // builds its units from the armies, and the candidates point at those units.
        SetupBattle();
        for (size_t i = 0; i < 6; ++i) {
            // Candidates and captions are parallel lists: entry i of one belongs to entry i of the
            // other.
            candidates.push_back(&battle.DefenderArmy()[i]);
            captions.push_back(String::Format(u"%d", 10 + static_cast<int>(i)));
        }
    }
    // Gives the indexes of the candidates whose buttons are visible. Scrolling changes which
    // buttons show, not their places in the list, so the result reads directly as the window in
    // view.
    std::vector<int32_t> Shown(const SpellTargetDialog& dialog)
    {
        std::vector<int32_t> shown;
        for (size_t i = 0; i < dialog.Buttons().size(); ++i)
            if (dialog.Buttons()[i]->IsVisible())
                shown.push_back(static_cast<int32_t>(i));
        return shown;
    }
    std::vector<BattleUnit*> candidates;
    std::vector<String> captions;
};

TEST_F(SpellTargets, FourShownAtATimeAndOneSelected)
{
    // No candidate has the index -7, so any write to the variable shows.
    int32_t chosen = -7;
    SpellTargetDialog dialog(&h.Dispatcher(), candidates, captions, Red, &chosen);
    h.After(2, [&] {
        EXPECT_EQ(Shown(dialog), (std::vector<int32_t>{0, 1, 2, 3}));
        const Rect r = dialog.AbsoluteRect();
        const Rect c = dialog.GetClientRect();
        const Rect first = dialog.Buttons()[0]->AbsoluteRect();
        EXPECT_EQ(first, (Rect{r.x + c.x + c.w / 2 - 65, r.y + c.y + c.h - 81, 30, 30}));
        // The first defender stack holds creature 0, so that is the portrait expected in the first
        // button.
        EXPECT_TRUE(PortraitInCell(first, 0));
        Snapshot();
        // Ok with nothing selected does nothing.
        TapCentre(h, dialog.OkButton());
        EXPECT_EQ(dialog.Result(), DialogRunning);
        // One step right shows 1-4.
        TapCentre(h, dialog.ScrollBar()->ForwardArrow());
        EXPECT_EQ(dialog.ScrollBar()->Position(), 1);
        EXPECT_EQ(Shown(dialog), (std::vector<int32_t>{1, 2, 3, 4}));
        // The cells stay where they are and the buttons move through them: after one step,
        // candidate 1 stands exactly where candidate 0 was.
        EXPECT_EQ(dialog.Buttons()[1]->AbsoluteRect(), first);
        // A second candidate takes the selection from the first.
        TapCentre(h, dialog.Buttons()[1]);
        EXPECT_TRUE(dialog.Buttons()[1]->IsSelected());
        TapCentre(h, dialog.Buttons()[3]);
        EXPECT_FALSE(dialog.Buttons()[1]->IsSelected());
        EXPECT_TRUE(dialog.Buttons()[3]->IsSelected());
        Snapshot("selected");
        h.Step(20);  // past the double-tap time of the first Ok, so this tap is a click
        TapCentre(h, dialog.OkButton());
    });
    EXPECT_EQ(dialog.DoModal(), DialogOk);
    // The result is the index in the candidate list and not the cell on the screen: with the bar
    // at 1, candidate 3 was tapped in the third cell, index 2.
    EXPECT_EQ(chosen, 3);
}

TEST_F(SpellTargets, TapBesideTheButtonsClearsAndCancelLeavesTheChoiceAlone)
{
    int32_t chosen = -7;
    SpellTargetDialog dialog(&h.Dispatcher(), candidates, captions, Red, &chosen);
    h.After(2, [&] {
        TapCentre(h, dialog.Buttons()[2]);
        EXPECT_TRUE(dialog.Buttons()[2]->IsSelected());
        const Rect r = dialog.AbsoluteRect();
        h.Tap(r.x + 20, r.y + 20);  // the dialog itself, no button
        EXPECT_FALSE(dialog.Buttons()[2]->IsSelected());
        EXPECT_EQ(dialog.Result(), DialogRunning) << "a pen up on the dialog ends nothing";
        // Selects again, so that Cancel is tapped with a candidate chosen; otherwise the unchanged
        // result would prove little.
        TapCentre(h, dialog.Buttons()[2]);
        TapCentre(h, dialog.CancelButton());
    });
    EXPECT_EQ(dialog.DoModal(), DialogCancel);
    EXPECT_EQ(chosen, -7);
}

TEST_F(SpellTargets, AnEmptyCellIsDrawnDarkWithoutPortrait)
{
    // The host screen is the button's parent, so the test keeps only a plain pointer to it.
    CaptionButton* button =
        host->AddNewChild<CaptionButton>(&h.Dispatcher(), nullptr, Point{40, 40}, 0, nullptr, String(u"N/A"));
    button->Invalidate();
    h.Step(1);
    // Builds the expected cell by hand on a reference surface. The bevel goes on after the
    // darkening, for in the other order its lines would be darkened too.
    Surface reference = ReferenceSurface();
    DarkenRect75(reference, Rect{40, 40, 30, 30});
    DrawBevel(reference, Rect{40, 40, 30, 30}, 0);
    EXPECT_TRUE(SameRegion(reference, Rect{40, 40, 30, 30}));
}

}  // namespace
