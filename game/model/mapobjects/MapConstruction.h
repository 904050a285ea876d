#pragma once

// The base of the fixed buildings on the map: castles, capturable constructions and visitable
// constructions. Each covers its template's footprint in the World's object grid.
//
// Besides the visit, the base carries the few operations the kingdom and the hero run on any construction
// they hold or stand on; each kind overrides what applies to it and the defaults do nothing:
// the daily and weekly updates, the owner (capturable constructions and castles), the hero entering and
// leaving (castles), being selected (castles) and the buildings a castle has.

#include "game/model/mapobjects/MapObject.h"
#include "game/model/world/WeekInfo.h"

#include <cstdint>

class Hero;

inline constexpr int32_t NoOwner = -1;

class MapConstruction : public MapEntity {
    ZV_TYPED_OBJECT(MapConstruction)
public:
    explicit MapConstruction(MapPoint position) : MapEntity(position, false, true) { }

    // A hero arrives; true when the visit went on to its effect. The base does nothing (a castle keeps
    // this: the hero handles its arrival at a castle).
    virtual bool Visit(Hero& hero, bool isActiveHuman)
    {
        (void)hero;
        (void)isActiveHuman;
        return true;
    }
    virtual void NewDay() { }
    virtual void NewWeek(const WeekInfo& week, int32_t unused)
    {
        (void)week;
        (void)unused;
    }

    virtual int32_t Owner() const { return NoOwner; }
    virtual void SetOwner(int32_t colour) { (void)colour; }

    virtual void OnHeroEnter(Hero& hero) { (void)hero; }
    virtual void OnHeroLeave(Hero& hero) { (void)hero; }
    virtual void Select() { }
    virtual bool HasBuilding(int32_t building) const
    {
        (void)building;
        return false;
    }
    // How far its owner sees around it (capturable constructions and castles).
    virtual int32_t SightRadius() const { return 0; }
    // A castle's race (FactionId 0-5); -1 for the others.
    virtual int32_t Race() const { return -1; }
    // The template's footprint, as cell offsets from the position; the World marks these cells.
    virtual int FootprintCount() const { return 1; }
    virtual void FootprintCell(int index, int32_t& dx, int32_t& dy) const
    {
        (void)index;
        dx = 0;
        dy = 0;
    }
};
