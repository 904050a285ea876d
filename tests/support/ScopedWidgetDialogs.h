#pragma once
// The game's dialogs behind the widgets' seam, installed for the life of the object; dialogs installed over
// them meanwhile are left in place.

#include "game/dialogs/GameWidgetDialogs.h"

class ScopedWidgetDialogs {
public:
    ScopedWidgetDialogs() { SetWidgetDialogs(&m_dialogs); }
    ~ScopedWidgetDialogs()
    {
        if (InstalledWidgetDialogs() == &m_dialogs)
            SetWidgetDialogs(nullptr);
    }
    ScopedWidgetDialogs(const ScopedWidgetDialogs&) = delete;
    ScopedWidgetDialogs& operator=(const ScopedWidgetDialogs&) = delete;

private:
    GameWidgetDialogs m_dialogs;
};
