/*
 * Turns a view index into a newly built screen that the caller owns, or null for an index outside
 * the switch.
 */
#include "game/screens/ScreenFactory.h"

#include <new>
#include <utility>

#include "game/combat/view/BattleView.h"
#include "game/screens/adventure/AdventureScreen.h"
#include "game/screens/castle/CastleScreen.h"
#include "game/screens/hero/HeroMeetingScreen.h"
#include "game/screens/hero/HeroScreen.h"
#include "game/screens/hero/WorldOverviewScreen.h"
#include "game/screens/menu/MainMenuScreen.h"

namespace {

// A failed allocation of the view gives an empty pointer, so callers see null here just as for an
// unknown index. The nothrow form covers only the object itself: memory its constructor asks for
// can still throw.
template <class T, class... Args>
std::unique_ptr<GameView> Make(Args&&... args)
{
    return std::unique_ptr<GameView>(new (std::nothrow) T(std::forward<Args>(args)...));
}

}  // namespace

std::unique_ptr<GameView> ScreenFactory::CreateView(GameViewIndex index, ViewDispatcher& owner, GameViewIndex returnTo)
{
    switch (index) {
    case GameViewIndex::MainMenu:
        return Make<MainMenuScreen>(&owner);
    case GameViewIndex::Adventure:
        return Make<AdventureScreen>(&owner);
    case GameViewIndex::Battle:
        return Make<BattleView>(&owner);
    case GameViewIndex::Castle:
        return Make<CastleScreen>(&owner);
    // Only this case uses returnTo; the other screens are built without it.
    case GameViewIndex::Hero:
        return Make<HeroScreen>(&owner, returnTo);
    case GameViewIndex::HeroMeeting:
        return Make<HeroMeetingScreen>(&owner);
    case GameViewIndex::WorldOverview:
        return Make<WorldOverviewScreen>(&owner);
    default:
        return nullptr;
    }
}
