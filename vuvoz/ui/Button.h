#pragma once

// Button: a push button. The pen down presses it, dragging off and back un-presses and re-presses it,
// and a release inside clicks it: the listener gets NotifyClick, or NotifyDoubleClick for a click less
// than 500 ms after the previous one (a third quick click is a plain click again). Disabled buttons, or
// buttons under a disabled ancestor, notify nothing. The game's buttons draw it.

#include "vuvoz/ui/Control.h"

class Button : public Control {
public:
    static constexpr uint32_t StatePressed = 1;
    static constexpr uint32_t DoubleClickMs = 500;

    Button(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, int32_t id, uint32_t flags);

    bool IsPressed() const { return (m_state & StatePressed) != 0; }
    uint32_t State() const { return m_state; }

    // Pen routing.
    void OnPenDown(Point point) override;
    void OnPenUp(Point point) override;
    void OnClick(Point point) override;
    void OnPenMove(Point point) override;

    void Press();
    void Release();
    void Track(Point point);

    // Hooks of the game's buttons (a press sound, a face change).
    virtual void OnPress();
    virtual void OnRelease();

private:
    uint32_t m_state = 0;
    uint32_t m_lastClickTime = 0;
    bool m_hasLastClick = false;
};
