/*
 * Loads the Twin Rivers scenario for screen tests, then finds red's heroes and taps views at their
 * centres. StartTwinRivers must succeed first, since the player and hero lookups read the loaded
 * world. Taps go out at once, or from a scheduled callback when a modal dialog has to be answered.
 */
#include "tests/screens/hero/HeroScreensKit.h"

#include "game/model/heroes/Hero.h"
#include "game/model/heroes/Player.h"
#include "game/model/program/Globals.h"
#include "game/model/world/ScenarioInfo.h"
#include "vuvoz/ui/Dialog.h"
#include "vuvoz/ui/ViewDispatcher.h"

bool TwinRiversGame::StartTwinRivers()
{
    // Red (the first slot) alone at the device: no turn notices between humans.
    if (!Start(u"twinrivers.zvm", StartPlayers::FirstAlone))
        return false;
    h.Step(2);
    return TheGame.CurrentView() == GameViewIndex::Adventure;
}

Player& TwinRiversGame::Red()
{
    return *GetWorld().FindPlayer(0);
}

Hero* TwinRiversGame::RedHero(const char16_t* name)
{
    Player& red = Red();
    for (int i = 0; i < red.HeroCount(); ++i)
        if (red.HeroAt(i)->GetName() == String(name))
            return red.HeroAt(i);
    return nullptr;
}

void TwinRiversGame::TapView(const View& view)
{
    const Point p = CentreOf(view);
    h.Tap(p.x, p.y);
}

void TwinRiversGame::AnswerNextDialog(int32_t buttonId)
{
    // Call this before the action that opens the dialog: the callback looks up the top modal only
    // when it runs. A failed assertion leaves just the callback, not the calling test.
    h.After(3, [this, buttonId] {
        View* dialog = h.Dispatcher().TopModal();
        ASSERT_NE(dialog, nullptr) << "no dialog is open";
        View* button = dialog->FindChild(buttonId);
        ASSERT_NE(button, nullptr) << "the dialog has no button " << buttonId;
        const Point p = CentreOf(*button);
        h.PostTap(p.x, p.y);
    });
}

void TwinRiversGame::Snapshot(const std::string& suffix)
{
    SnapshotTest(h, suffix);
}

View* ViewAt(View& root, Point point)
{
    View* view = &root;
    for (;;) {
        const Point origin = view->AbsoluteOrigin();
        // ChildAt takes a point relative to the view, so each level subtracts that view's origin:
        // with the origin at (100, 50), screen point (110, 60) becomes (10, 10).
        View* child = view->ChildAt(Point{point.x - origin.x, point.y - origin.y});
        // The root itself is returned when no child is hit, so the result is never null.
        if (child == nullptr)
            return view;
        view = child;
    }
}
