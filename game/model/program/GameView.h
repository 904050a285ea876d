#pragma once

// GameView: the base of the seven screens the Game switches between (main menu, adventure map, battle,
// castle, hero screen, hero meeting, world overview). A full-screen Screen that also listens to its own
// controls, with the index of the view it returns to when it closes and a keep-alive flag.
//
// The Game owns every game view and alone decides which one is the dispatcher's main view. A view that
// wants to leave calls Game::SwitchView or Game::ReturnToView from its own handlers; the Game frees it
// only after that handler has returned.

#include <cstddef>
#include <cstdint>

#include "vuvoz/ui/CommandListener.h"
#include "vuvoz/ui/Screen.h"

class AdventureScreenHooks;
class CastleScreenHooks;
class HeroMeetingHooks;
class HeroScreenHooks;
class WorldOverviewHooks;

enum class GameViewIndex : int32_t {
    None = -1,
    MainMenu = 0,
    Adventure = 1,
    Battle = 2,
    Castle = 3,
    Hero = 4,
    HeroMeeting = 5,
    WorldOverview = 6,
};

inline constexpr int32_t GameViewCount = 7;

// The views in the order of their indexes: n from 0 to GameViewCount - 1.
constexpr GameViewIndex NthGameView(int32_t n)
{
    return static_cast<GameViewIndex>(n);
}

// A view's place in a table with one entry a view; the index names a view (not None).
constexpr size_t GameViewSlot(GameViewIndex index)
{
    return static_cast<size_t>(index);
}

class GameView : public Screen, public CommandListener {
public:
    // returnTo: the view it goes back to (GameViewIndex::None for none); keepAlive: the view survives being
    // left for any view but the main menu (the adventure screen).
    GameView(ViewDispatcher* owner, GameViewIndex returnTo, bool keepAlive);
    ~GameView() override;

    // Advances the view by the frame's time (16.16 seconds); true when the World may advance in this
    // frame (the Game asks only while the adventure map is shown).
    virtual bool Update(int32_t elapsed);
    // The view becomes (true) or stops being (false) the current view.
    virtual void OnActivate(bool active);

    // A view without controls hears nothing.
    void OnCommand(View* sender, int32_t code, int32_t value) override;

    GameViewIndex ReturnTo() const { return m_returnTo; }
    void SetReturnTo(GameViewIndex index) { m_returnTo = index; }
    bool KeepAlive() const { return m_keepAlive != 0; }

    // The views the Game calls beyond the base: the adventure screen (its message line and map) and
    // the world overview (its chosen cell). Every other view answers null.
    virtual AdventureScreenHooks* AdventureHooks();
    virtual WorldOverviewHooks* OverviewHooks();
    // The hero screen, the meeting screen and the castle screen, for what they show.
    virtual HeroScreenHooks* HeroHooks();
    virtual HeroMeetingHooks* MeetingHooks();
    virtual CastleScreenHooks* CastleHooks();

private:
    GameViewIndex m_returnTo;
    uint8_t m_keepAlive;
};
