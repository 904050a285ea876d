/*
 * Gives a game screen its neutral behaviour, which a derived view overrides where it needs to:
 * commands are ignored, and each hook getter answers null, so a caller must test the pointer
 * before using it.
 */
#include "game/model/program/GameView.h"

GameView::GameView(ViewDispatcher* owner, GameViewIndex returnTo, bool keepAlive)
    : Screen(owner), m_returnTo(returnTo), m_keepAlive(keepAlive ? 1 : 0)
{ }

GameView::~GameView() = default;

bool GameView::Update(int32_t /*elapsed*/)
{
    return true;
}

void GameView::OnActivate(bool /*active*/)
{ }

void GameView::OnCommand(View* /*sender*/, int32_t /*code*/, int32_t /*value*/)
{ }

AdventureScreenHooks* GameView::AdventureHooks()
{
    return nullptr;
}

WorldOverviewHooks* GameView::OverviewHooks()
{
    return nullptr;
}

HeroScreenHooks* GameView::HeroHooks()
{
    return nullptr;
}

HeroMeetingHooks* GameView::MeetingHooks()
{
    return nullptr;
}

CastleScreenHooks* GameView::CastleHooks()
{
    return nullptr;
}
