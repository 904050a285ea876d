/*
 * Hands a control's notifications to its listener as OnCommand calls, with the control itself as
 * the sender.
 */
#include "vuvoz/ui/Control.h"

Control::Control(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, int32_t kind, int32_t id,
                 uint32_t flags)
    : View(owner, rect, kind, id, flags), m_listener(listener)
{ }

void Control::Notify(int32_t code, int32_t value)
{
    if (m_listener != nullptr) {
        m_listener->OnCommand(this, code, value);
    }
}
