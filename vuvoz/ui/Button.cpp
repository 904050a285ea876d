/*
 * Turns pen events into a pressed bit and click notifications. Press, Release and Track share that
 * bit and invalidate the view. OnClick does not read it and keeps its own click time.
 */
#include "vuvoz/ui/Button.h"

#include "device/Clock.h"

Button::Button(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, int32_t id, uint32_t flags)
    : Control(owner, listener, rect, ViewKindButton, id, flags)
{ }

void Button::OnPenDown(Point)
{
    Press();
}
void Button::OnPenUp(Point)
{
    Release();
}
void Button::OnPenMove(Point point)
{
    Track(point);
}
void Button::OnPress()
{ }
void Button::OnRelease()
{ }

void Button::Press()
{
    m_state |= StatePressed;
    // OnPress may delete this button; the watch tells whether it can still be invalidated.
    ViewWatch self(this);
    OnPress();
    if (self.IsAlive()) {
        Invalidate();
    }
}

void Button::Release()
{
    if (!IsPressed()) {
        return;
    }
    m_state &= ~StatePressed;
    ViewWatch self(this);
    OnRelease();
    if (self.IsAlive()) {
        Invalidate();
    }
}

void Button::Track(Point point)
{
    // Only the bit changes here: neither hook runs.
    bool inside = RectContainsPoint(AbsoluteRect(), point);
    if (inside && !IsPressed()) {
        m_state |= StatePressed;
        Invalidate();
    } else if (!inside && IsPressed()) {
        m_state &= ~StatePressed;
        Invalidate();
    }
}

void Button::OnClick(Point)
{
    if (Listener() == nullptr || !IsEnabled()) {
        return;
    }
    uint32_t now = device::TickCount();
    // "Earlier than now" in wrap-around terms: a tick count that wrapped still measures a short gap.
    if (m_hasLastClick && now != m_lastClickTime && now - m_lastClickTime < DoubleClickMs) {
        // Clicks at 1000, 1300 and 1500 ms give click, double click, click. State is settled
        // before Notify, whose listener may delete the button.
        m_hasLastClick = false;
        m_lastClickTime = 0;
        Notify(NotifyDoubleClick, 0);
    } else {
        m_hasLastClick = true;
        m_lastClickTime = now;
        Notify(NotifyClick, 0);
    }
}
