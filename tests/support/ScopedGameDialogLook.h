#pragma once
// The game's look of the framed dialogs, installed for the life of the object; a look installed over it
// meanwhile is left in place.

#include "game/widgets/GameDialogLook.h"
#include "vuvoz/ui/FramedDialogLook.h"

class ScopedGameDialogLook {
public:
    ScopedGameDialogLook() { SetFramedDialogLook(&m_look); }
    ~ScopedGameDialogLook()
    {
        if (GetFramedDialogLook() == &m_look)
            SetFramedDialogLook(nullptr);
    }
    ScopedGameDialogLook(const ScopedGameDialogLook&) = delete;
    ScopedGameDialogLook& operator=(const ScopedGameDialogLook&) = delete;

private:
    GameDialogLook m_look;
};
