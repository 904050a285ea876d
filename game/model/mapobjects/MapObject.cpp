#include "game/model/mapobjects/MapObject.h"

static_assert(sizeof(MapEntity) == sizeof(void*) + 16, "the grid slot lies in bytes the layout leaves free");

uint32_t MapEntity::NextSerial()
{
    // Serial 0 is never given, so a field holding 0 means "no object".
    static uint32_t next = 0;
    ++next;
    if (next == 0)
        ++next;
    return next;
}
