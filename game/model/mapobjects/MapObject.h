#pragma once

// The bases of everything that stands on the adventure map besides the terrain. `MapObject` is what
// occupies one cell and can disappear (heroes, items, guards, events); `MapConstruction` (its own header)
// is a fixed building covering a footprint. Both answer the type query of TypedObject with a tag of their
// own, and each class answers only its own tag, never a base's: a hero answers the Hero tag and not the
// MapObject one, so code that must know what a map object is asks for each concrete tag in turn.
//
// Both share a small root, `MapEntity`, which is what the World's object grid holds: position, the
// movable byte, whether it is a construction, and a serial number. The serial is given at creation and
// never reused while the program runs; sorted sets of objects (the visible-object sets) key them by it,
// never by their address, so their order does not depend on the allocator or the build.

#include "game/model/program/TypedObject.h"

#include <cstdint>

struct MapPoint {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const MapPoint&) const = default;
};

inline constexpr MapPoint InvalidMapPoint{32767, 32767};

class MapEntity : public TypedObject {
public:
    MapEntity(MapPoint position, bool movable, bool construction)
        : m_position(position), m_movable(movable ? 1 : 0), m_construction(construction), m_serial(NextSerial())
    { }
    MapEntity(const MapEntity&) = delete;
    MapEntity& operator=(const MapEntity&) = delete;

    MapPoint Position() const { return m_position; }
    void SetPosition(MapPoint position) { m_position = position; }
    bool IsMovable() const { return m_movable != 0; }
    bool IsConstruction() const { return m_construction; }
    uint32_t Serial() const { return m_serial; }

private:
    friend class ObjectGrid;
    static uint32_t NextSerial();

    MapPoint m_position;
    uint8_t m_movable;
    bool m_construction;
    // The object grid's last slot for the object, in bytes the layout leaves free: the grid trusts it only
    // while its own table names the object there, so a slot of another grid or of a grid since cleared
    // is never taken for this one's.
    uint16_t m_gridSlot = 0;
    uint32_t m_serial;
};

class MapObject : public MapEntity {
    ZV_TYPED_OBJECT(MapObject)
public:
    explicit MapObject(MapPoint position, bool movable = true) : MapEntity(position, movable, false) { }
};
