#pragma once

// A construction a player captures by visiting it with a hero, such as a mine: it may be guarded, belongs
// to at most one player and follows its owner in the World's bookkeeping (an owned one in its owner's
// list, an unowned one in the World's). The kind with a bonus table moves that table between the kingdoms
// of its old and new owner. Unowned constructions regrow their guards every week.

#include "game/model/armies/Army.h"
#include "game/model/mapobjects/MapConstruction.h"
#include "game/model/mapobjects/ObjectTemplate.h"

#include <cstdint>
#include <memory>
#include <vector>

class MemoryStream;

class OwnableConstruction : public MapConstruction {
    ZV_TYPED_OBJECT(OwnableConstruction)
public:
    OwnableConstruction(const OwnableTemplate& ownableTemplate, MapPoint cell);

    bool Visit(Hero& hero, bool isActiveHuman) override;
    void NewWeek(const WeekInfo& week, int32_t unused) override;
    int32_t Owner() const override { return m_owner; }
    // Stores the owner and runs the owner-change hook (bonus tables move); the lists are the caller's.
    void SetOwner(int32_t colour) override;
    int32_t SightRadius() const override { return m_template->sightRadius; }
    int FootprintCount() const override;
    void FootprintCell(int index, int32_t& dx, int32_t& dy) const override;

    // What a change of owner does beyond the owner field; nothing for the plain kind.
    virtual void OnOwnerChange(int32_t newOwner, int32_t oldOwner)
    {
        (void)newOwner;
        (void)oldOwner;
    }
    void CaptureMessage(Hero& hero, bool isActiveHuman);

    // u16 template index, u8 owner (0xFF none), position, seven guard stacks.
    bool Save(MemoryStream& stream) const { return Save(stream, m_owner); }
    // The same record naming another owner (a colour, or NoOwner): a map names the owner its reader
    // applies, where the kingdoms exist.
    bool Save(MemoryStream& stream, int32_t owner) const;

    const OwnableTemplate& Template() const { return *m_template; }
    Army& Guards() { return m_guards; }
    const Army& Guards() const { return m_guards; }

private:
    Army m_guards;
    const OwnableTemplate* m_template;
    int32_t m_owner = NoOwner;
};

// The kind whose owner's kingdom receives the template's bonus table (a mine's daily income).
class BonusOwnableConstruction final : public OwnableConstruction {
public:
    BonusOwnableConstruction(const OwnableTemplate& t, MapPoint cell) : OwnableConstruction(t, cell) { }
    void OnOwnerChange(int32_t newOwner, int32_t oldOwner) override;
};

// A record of a map or saved game: the template by index, the owner (set at once, so a bonus table
// reaches its owner), the position and the guards. Null, with the stream marked failed, for a short
// record, a template index past the list, an owner that is neither 0xFF nor a player colour 0-5, or a
// guard of no creature of the table. Filing it in the World is the caller's.
std::unique_ptr<OwnableConstruction> ReadOwnableRecord(MemoryStream& stream,
                                                       const std::vector<std::unique_ptr<OwnableTemplate>>& templates);
