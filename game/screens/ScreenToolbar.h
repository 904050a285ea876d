#pragma once
// ScreenToolbar: the bar along the foot of a full screen. Its own buttons sit from the left, the exit
// button (30 x 20) at the right edge, and a band of the background tile under a bevel fills the room
// between them.

#include <cstdint>

#include "vuvoz/ui/View.h"

class CommandListener;

class ScreenToolbar : public View {
public:
    // Where the band lies: from bandLeft to bandRightInset short of the bar's right edge, one row down
    // and 20 high; blackened: the bar is cleared to black first (below and between the buttons).
    struct Band {
        int32_t left = 0;
        int32_t rightInset = 0;
        bool blackened = false;
    };

    ScreenToolbar(ViewDispatcher* owner, const Rect& rect, int32_t id, Band band);
    void Draw() override;

protected:
    // The exit button at the right edge; the listener hears it with the id.
    void AddExitButton(CommandListener* listener, int32_t exitId);

private:
    Band m_band;
};
