#pragma once
// TwoStateButton: the common part of the toggle and the check box. The button listens to itself through
// an inner listener; a single click flips the state and tells the caller's (outer) listener code 3 with
// the new state, then every notification of the button goes on to the outer listener as it came, the
// value chosen by the class. A double click (a second click within 500 ms) is only passed on, so two
// quick taps flip once; a disabled button sends nothing at all (the toolkit drops its clicks).

#include "vuvoz/ui/Button.h"

class TwoStateButton : public Button {
public:
    TwoStateButton(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, int32_t id, uint32_t flags,
                   bool initialState);

    bool IsOn() const { return m_on != 0; }
    // Stores the state without a redraw; with notify the outer listener hears code 3 once.
    void SetState(bool on, bool notify);
    CommandListener* OuterListener() const { return m_outer; }

protected:
    // The value the outer listener gets with a passed-on notification.
    virtual int32_t ForwardedValue(int32_t received) const = 0;

private:
    class InnerListener : public CommandListener {
    public:
        explicit InnerListener(TwoStateButton& button) : m_button(button) { }
        void OnCommand(View* sender, int32_t code, int32_t value) override;

    private:
        TwoStateButton& m_button;
    };

    InnerListener m_inner{*this};
    CommandListener* m_outer;
    uint8_t m_on;
};
