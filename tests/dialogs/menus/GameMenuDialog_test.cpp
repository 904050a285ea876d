// The system menu: each button, a double tap included, ends it once with its id; in a battle "Save game"
// is disabled and cannot be pressed; a tap beside the buttons does nothing.
#include "game/dialogs/menus/GameMenuDialog.h"

#include "tests/support/DialogTestKit.h"
#include "vuvoz/ui/ViewDispatcher.h"

namespace {

class GameMenuTest : public DialogFixture {
protected:
    Point Centre(View& dialog, int32_t id)
    {
        const Rect r = dialog.FindChild(id)->AbsoluteRect();
        return Point{r.x + r.w / 2, r.y + r.h / 2};
    }
};

TEST_F(GameMenuTest, EveryButtonEndsItOnceWithItsId)
{
    for (int32_t id : {GameMenuSave, GameMenuLoad, GameMenuExitToMainMenu, GameMenuQuit, GameMenuReturnToGame}) {
        for (bool doubleTap : {false, true}) {
            GameMenuDialog menu(&h.Dispatcher(), false);
            h.After(2, [&] {
                EXPECT_TRUE(menu.FindChild(id)->IsSelfEnabled());
                if (id == GameMenuSave && !doubleTap)
                    Snapshot();
                const Point p = Centre(menu, id);
                h.PostTap(p.x, p.y);
                if (doubleTap)
                    h.PostTap(p.x, p.y);
            });
            EXPECT_EQ(menu.DoModal(), id) << id;
            EXPECT_EQ(h.Dispatcher().ModalCount(), 0u);
        }
    }
}

TEST_F(GameMenuTest, InBattleSavingIsDisabledAndTapsBesideTheButtonsDoNothing)
{
    GameMenuDialog menu(&h.Dispatcher(), true);
    h.After(2, [&] {
        // The layout: five buttons as wide as the content, the last set apart.
        const Rect client{menu.AbsoluteRect().x + 16, menu.AbsoluteRect().y + 16, 120, 125};
        EXPECT_EQ(menu.FindChild(GameMenuReturnToGame)->AbsoluteRect(), (Rect{client.x, client.y + 106, 120, 21}));
        EXPECT_FALSE(menu.FindChild(GameMenuSave)->IsSelfEnabled());
        Snapshot();
        const Point save = Centre(menu, GameMenuSave);
        h.PostTap(save.x, save.y);
    });
    h.After(4, [&] {
        // Between "Quit" and "Return to Game", and outside the dialog.
        const Rect quit = menu.FindChild(GameMenuQuit)->AbsoluteRect();
        h.PostTap(quit.x + 10, quit.y + quit.h + 5);
        h.PostTap(2, 2);
    });
    h.After(6, [&] {
        EXPECT_TRUE(menu.IsRunning());
        const Point back = Centre(menu, GameMenuReturnToGame);
        h.PostTap(back.x, back.y);
    });
    EXPECT_EQ(menu.DoModal(), GameMenuReturnToGame);
}

}  // namespace
