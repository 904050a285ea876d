#pragma once

// The adventure screen: the map view and the screen's message bar. It is the one game view that stays
// alive while other views are shown (until the main menu), so its map position and messages survive
// them; it returns to the main menu. Its panels and commands join it with the adventure screen's code.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/model/program/GameView.h"
#include "game/model/program/GameViewHooks.h"
#include "vuvoz/String.h"

class MapView;

class AdventureScreen : public GameView, public AdventureScreenHooks {
public:
    // How long a message line stays, in 16.16 seconds.
    static constexpr int32_t MessageLifetime = 4 << 16;

    explicit AdventureScreen(ViewDispatcher* owner);
    ~AdventureScreen() override;

    // Ages the message lines; the World may always advance.
    bool Update(int32_t elapsed) override;
    AdventureScreenHooks* AdventureHooks() override { return this; }

    void AddMessage(const String& text) override;
    MapPoint MapCenterCell() const override;
    void CenterMapOn(MapPoint cell, Point offset) override;

    MapView& Map() const { return *m_mapView; }
    // The message lines still shown, oldest first.
    size_t MessageCount() const { return m_messages.size(); }
    const String& MessageAt(size_t index) const { return m_messages[index].text; }

private:
    struct Message {
        String text;
        int32_t remaining;  // 16.16 seconds
    };

    MapView* m_mapView;
    std::vector<Message> m_messages;
};
