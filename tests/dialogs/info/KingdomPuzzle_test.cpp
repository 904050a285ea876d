// The kingdom overview (the daily income summed from the kingdom and its heroes, zero in the body colour,
// gains with "+" in the caption colour) and the puzzle map (pieces covered by the obelisks visited, the
// picture drawn around the artifact's cell, the fade of new pieces and the timers it leaves).
#include "game/dialogs/info/KingdomOverviewDialog.h"
#include "game/dialogs/info/MapPicturePainter.h"
#include "game/dialogs/info/PuzzleMapDialog.h"

#include "game/media/DrawingRoutines.h"
#include "game/media/TextStylePreset.h"
#include "game/model/heroes/Hero.h"
#include "game/model/world/PlayerVisibility.h"
#include "tests/support/DialogTestKit.h"
#include "tests/support/ModelTestSupport.h"
#include "vuvoz/gfx/Fill.h"
#include "vuvoz/gfx/Shade.h"
#include "vuvoz/ui/ViewDispatcher.h"

#include <numeric>

namespace {

TEST(KingdomIncome, KingdomBonusPlusEachHerosTwoTables)
{
    ModelWorld m;
    Player& player = m.AddPlayer(2);
    // Resource r gets 100 * r, a different value for each kind, so a mixed-up index shows. Gold
    // gets 0 and kind 6 gets 600.
    for (int r = 0; r < ResourceKindCount; ++r)
        player.KingdomBonus()[size_t(StatGoldIncome + r)] = 100 * r;
    std::array<int32_t, ResourceKindCount> alone{};
    for (int r = 0; r < ResourceKindCount; ++r)
        alone[size_t(r)] = 100 * r;
    EXPECT_EQ(DailyIncome(player), alone) << "a player without heroes: the kingdom bonus";

    Hero& first = m.PlaceHero(player, {2, 2});
    Hero& second = m.PlaceHero(player, {5, 5});
    // Only the first hero's base gold is fixed. Whatever base values PlaceHero gives otherwise are
    // read back in the expected sums instead of being assumed.
    first.BaseStats()[StatGoldIncome] = 250;
    first.OwnBonuses()[StatGoldIncome] = 50;
    second.OwnBonuses()[StatGoldIncome + 6] = 3;
    const std::array<int32_t, ResourceKindCount> income = DailyIncome(player);
    EXPECT_EQ(income[0],
              0 + first.BaseStats()[StatGoldIncome] + first.OwnBonuses()[StatGoldIncome] +
                  second.BaseStats()[StatGoldIncome] + second.OwnBonuses()[StatGoldIncome]);
    // The same sum with its known part worked out: kingdom 0, plus 250 and 50 from the first hero.
    EXPECT_EQ(income[0], 300 + second.BaseStats()[StatGoldIncome]);
    // 600 from the kingdom and 3 from the second hero's own bonuses make 603.
    EXPECT_EQ(income[6], 603 + first.BaseStats()[StatGoldIncome + 6] + second.BaseStats()[StatGoldIncome + 6]);
}

class KingdomDialogTest : public DialogFixture {
protected:
    // Counts the screen pixels of exactly this colour; the right and bottom edges of r are
    // excluded.
    int CountColour(const Rect& r, uint16_t colour)
    {
        int n = 0;
        for (int32_t y = r.y; y < r.y + r.h; ++y)
            for (int32_t x = r.x; x < r.x + r.w; ++x)
                n += h.Pixel(x, y) == colour;
        return n;
    }
    ModelWorld m;
};

TEST_F(KingdomDialogTest, ZeroInTheBodyColourGainsWithAPlusInTheCaptionColour)
{
    Player& player = m.AddPlayer(1);
    player.KingdomBonus()[StatGoldIncome] = 1000;  // gold: "+1000"
    player.KingdomBonus()[StatGoldIncome + 1] = 0;  // ore: "0"
    player.KingdomBonus()[StatGoldIncome + 4] = 2;  // gems: "+2"
    KingdomOverviewDialog dialog(&h.Dispatcher(), player);
    h.After(2, [&] {
        const Rect client{dialog.AbsoluteRect().x + 16, dialog.AbsoluteRect().y + 16, 180, 154};
        // The amounts of the first row start 60 pixels under the client's top, and the gems' row
        // lies 50 lower. Each cell is 40 x 14, so gold and ore touch but don't overlap.
        const int32_t line = client.y + 30 + 30;
        const Rect gold{client.x + 10, line, 40, 14};
        const Rect ore{client.x + 50, line, 40, 14};
        const Rect gems{client.x + 30, line + 50, 40, 14};
        EXPECT_GT(CountColour(gold, TextStylePreset::Caption.draw.colour), 0);
        // The absence of the other colour matters as much: it shows that the whole amount, sign
        // included, is drawn in one preset.
        EXPECT_EQ(CountColour(gold, TextStylePreset::Body.draw.colour), 0);
        EXPECT_GT(CountColour(ore, TextStylePreset::Body.draw.colour), 0);
        EXPECT_EQ(CountColour(ore, TextStylePreset::Caption.draw.colour), 0);
        EXPECT_GT(CountColour(gems, TextStylePreset::Caption.draw.colour), 0);
        Snapshot();
        h.PostTap(3, 3);
    });
    EXPECT_EQ(dialog.DoModal(), DialogOk);
    EXPECT_EQ(FormatNumber(1000, true), String(u"+1000"));
    EXPECT_EQ(FormatNumber(0, true), String(u"0"));
}

// Paints the requested picture in one colour and remembers what it was asked.
class FakePainter : public MapPicturePainter {
public:
    // Fills with plain white, so the colour the dialog makes of the picture can be worked out in
    // the test.
    void DrawPuzzlePicture(Surface& target, MapPoint cell) override
    {
        ++calls;
        mark = cell;
        size = target.GetSize();
        Fill(target, 0xFFFF, 255);
    }
    int calls = 0;
    MapPoint mark{};
    Size size{};
};

class PuzzleTest : public DialogFixture {
protected:
    // player is bound to an object inside m, so m has to stay declared before it.
    PuzzleTest() : player(m.AddPlayer(0))
    {
        // The installed painter is a global pointer to this fixture's member; the destructor
        // clears it so that it never outlives drawer.
        InstalledMapPicturePainter() = &drawer;
        m.world.ultimateCell = MapPoint{7, 3};
        // With 45 pieces, five obelisks make each visit worth nine.
        m.world.SetObeliskCount(5);
        // A known order, counted up and then reversed, so the highest piece numbers are uncovered
        // first.
        std::iota(player.PuzzleOrder().begin(), player.PuzzleOrder().end(), uint8_t{0});
        std::reverse(player.PuzzleOrder().begin(), player.PuzzleOrder().end());
    }
    ~PuzzleTest() override { InstalledMapPicturePainter() = nullptr; }

    // The screen pixel one in from the top-left of piece p's cover.
    uint16_t PieceCorner(PuzzleMapDialog& dialog, int32_t p)
    {
        // Nine pieces to a row, 28 pixels apart, inside a one pixel frame. Piece 13 is column 4,
        // row 1, so its pixel is f.x + 114, f.y + 30.
        const Rect f = dialog.PictureFrame();
        return h.Pixel(f.x + 1 + 28 * (p % 9) + 1, f.y + 1 + 28 * (p / 9) + 1);
    }

    ModelWorld m{16, 16};
    Player& player;
    FakePainter drawer;
};

TEST_F(PuzzleTest, FromTheMenuNothingFadesAndTheUnvisitedPiecesStayCovered)
{
    player.SetObelisksVisited(0);
    PuzzleMapDialog dialog(&h.Dispatcher(), player, 0);
    h.After(2, [&] {
        EXPECT_EQ(drawer.calls, 1);
        EXPECT_EQ(drawer.mark, (MapPoint{7, 3}));
        EXPECT_EQ(drawer.size, (Size{502, 278}));
        EXPECT_EQ(dialog.FadeAlpha(), 0);
        // With no new pieces there is nothing to fade, so no timer may be started.
        EXPECT_EQ(h.Dispatcher().TimerCount(), 0u);
        // The picture is the drawn area shrunk and greyed: white becomes the dim grey of its green.
        Surface white(Size{1, 1});
        // The expected shade comes from running one white pixel through the same GreyRect, not
        // from a fixed number.
        Fill(white, 0xFFFF, 255);
        GreyRect(white, white.Bounds());
        EXPECT_EQ(dialog.MapImage().At(100, 60), white.At(0, 0));
        // All 45 pieces covered: every cover's corner shows the piece, not the picture.
        const uint16_t cover = PieceCorner(dialog, 0);
        // The first corner must differ from the picture's colour; the loop then holds the other
        // corners to that same cover colour.
        EXPECT_NE(cover, white.At(0, 0));
        for (int32_t p = 0; p < 45; ++p)
            EXPECT_EQ(PieceCorner(dialog, p), cover) << p;
        Snapshot();
        h.PostTap(3, 3);
    });
    EXPECT_EQ(dialog.DoModal(), DialogOk);
}

TEST_F(PuzzleTest, TheLastPiecesFadeOutOverTheirTimers)
{
    player.SetObelisksVisited(4);
    // The fifth of five obelisks: the revealed pieces go from 36 to 45, and the call returns the 9
    // new ones, which the dialog is to fade.
    const int32_t revealed = VisitObelisk(player);
    ASSERT_EQ(RevealedPuzzlePieces(player), 45);
    ASSERT_EQ(revealed, 9);
    PuzzleMapDialog dialog(&h.Dispatcher(), player, revealed);
    std::vector<int> alphas;
    uint32_t start = 0;
    h.After(1, [&] {
        // A start other than 0 tells the frame callback that the opening state has been checked
        // and it may close the dialog.
        start = h.Frame();
        EXPECT_EQ(dialog.FadeAlpha(), 255);
        EXPECT_EQ(h.Dispatcher().TimerCount(), 1u);
        Snapshot("-start");
    });
    h.OnEveryFrame([&](uint32_t) {
        // Records only changes of the alpha. The empty test comes first because back() on an empty
        // vector is undefined.
        if (alphas.empty() || alphas.back() != dialog.FadeAlpha())
            alphas.push_back(dialog.FadeAlpha());
        // Closes only when the fade is at 0 and its timer is gone; resetting start keeps the tap
        // from being posted twice.
        if (dialog.IsRunning() && dialog.FadeAlpha() == 0 && h.Dispatcher().TimerCount() == 0 && start != 0) {
            start = 0;
            h.PostTap(3, 3);
        }
    });
    EXPECT_EQ(dialog.DoModal(), DialogOk);
    // The callback holds references to locals of this test, while the harness belongs to the
    // fixture and lives longer.
    h.OnEveryFrame(nullptr);
    // Steps of 32 from 255 down to 31; the last step would give -1 and ends at 0.
    EXPECT_EQ(alphas, (std::vector<int>{255, 223, 191, 159, 127, 95, 63, 31, 0}));
}

TEST_F(PuzzleTest, ClosingMidFadeLeavesNoTimer)
{
    player.SetObelisksVisited(2);
    const int32_t revealed = VisitObelisk(player);
    ASSERT_EQ(revealed, 9);
    PuzzleMapDialog dialog(&h.Dispatcher(), player, revealed);
    // Chosen to fall inside the fade: the alpha is strictly between its ends and the timer is
    // still pending when the tap comes.
    h.After(22, [&] {
        EXPECT_LT(dialog.FadeAlpha(), 255);
        EXPECT_GT(dialog.FadeAlpha(), 0);
        EXPECT_EQ(h.Dispatcher().TimerCount(), 1u);
        // Pieces 0-26 uncovered (the order is reversed: 44 down to 18); 0-17 still covered.
        h.PostTap(3, 3);
    });
    EXPECT_EQ(dialog.DoModal(), DialogOk);
    // Closing has to stop the timer itself, as the fade never reached the end where it would have
    // stopped.
    EXPECT_EQ(h.Dispatcher().TimerCount(), 0u);
}

}  // namespace
