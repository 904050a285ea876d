#include "game/model/mapobjects/MapObject.h"

uint32_t MapEntity::NextSerial()
{
    // Serial 0 is never given, so a field holding 0 means "no object".
    static uint32_t next = 0;
    ++next;
    if (next == 0)
        ++next;
    return next;
}
