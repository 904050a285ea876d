/*
 * Fills the screen with a map view, to which the centring calls are passed on, and keeps a list of
 * timed text lines that AddMessage extends and Update ages and drops.
 */
#include "game/screens/AdventureScreen.h"

#include <algorithm>

#include "game/screens/MapView.h"

AdventureScreen::AdventureScreen(ViewDispatcher* owner)
    : GameView(owner, GameViewMainMenu, true),
      m_mapView(AddNewChild<MapView>(owner, Rect{0, 0, GetRect().w, GetRect().h}))
{
}

AdventureScreen::~AdventureScreen() = default;

bool AdventureScreen::Update(int32_t elapsed)
{
    // The count taken before the erase shows whether a line expired, so frames without a change
    // request no redraw.
    const size_t before = m_messages.size();
    for (Message& message : m_messages)
        message.remaining -= std::max<int32_t>(elapsed, 0);
    std::erase_if(m_messages, [](const Message& message) { return message.remaining <= 0; });
    if (m_messages.size() != before)
        Invalidate();
    return true;
}

void AdventureScreen::AddMessage(const String& text)
{
    m_messages.push_back({text, MessageLifetime});
    Invalidate();
}

MapPoint AdventureScreen::MapCenterCell() const { return m_mapView->CenterCell(); }

void AdventureScreen::CenterMapOn(MapPoint cell, Point offset) { m_mapView->CenterOnCell(cell, offset); }
