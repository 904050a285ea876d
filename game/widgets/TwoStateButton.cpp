/*
 * Keeps the on/off state and puts an inner listener between the button and the caller's. The inner
 * listener flips the state before it reports a click, so the outer one already finds the new value
 * in IsOn.
 */
#include "game/widgets/TwoStateButton.h"

TwoStateButton::TwoStateButton(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, int32_t id,
                               uint32_t flags, bool initialState)
    : Button(owner, nullptr, rect, id, flags), m_outer(listener), m_on(initialState ? 1 : 0)
{
    // The inner listener is a member and not yet built when the base constructor runs, so it is
    // attached only here.
    SetListener(&m_inner);
}

void TwoStateButton::SetState(bool on, bool notify)
{
    m_on = on ? 1 : 0;
    if (notify && m_outer != nullptr)
        m_outer->OnCommand(this, NotifyToggleChanged, m_on);
}

void TwoStateButton::InnerListener::OnCommand(View*, int32_t code, int32_t value)
{
    TwoStateButton& button = m_button;
    // The outer listener may delete the button (a dialog closing on the flip): stop once it is gone.
    ViewWatch watch(&button);
    if (code == NotifyClick) {
        button.m_on = button.m_on != 0 ? 0 : 1;
        if (button.m_outer != nullptr)
            button.m_outer->OnCommand(&button, NotifyToggleChanged, button.m_on);
        if (!watch.IsAlive())
            return;
    }
    if (button.m_outer != nullptr)
        button.m_outer->OnCommand(&button, code, button.ForwardedValue(value));
}
