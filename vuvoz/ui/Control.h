#pragma once

// Control: a view that reports what the user did to a listener (not owned; null notifies nobody).
// The toolkit's controls implement the input logic; the game's widgets draw them.

#include "vuvoz/ui/CommandListener.h"
#include "vuvoz/ui/View.h"

class Control : public View {
public:
    Control(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, int32_t kind, int32_t id,
            uint32_t flags);

    CommandListener* Listener() const { return m_listener; }
    void SetListener(CommandListener* listener) { m_listener = listener; }

protected:
    // Tells the listener, if any. Callers notify last: the listener may delete this control.
    void Notify(int32_t code, int32_t value);

private:
    CommandListener* m_listener = nullptr;
};
