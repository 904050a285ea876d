#pragma once

// The common half of every visitable construction: guards, a map message of its own, the list of those
// who have visited, its template, and the visit protocol all kinds share (the guards first, then the
// first-visit or already-visited text, then the kind's reward). The kinds override the reward, the
// visited test, the weekly hook and their saved state.

#include "game/model/armies/Army.h"
#include "game/model/mapobjects/MapConstruction.h"
#include "game/model/mapobjects/ObjectTemplate.h"
#include "vuvoz/base/String.h"

#include <cstdint>
#include <vector>

class MemoryStream;

class VisitableConstruction : public MapConstruction {
    ZV_TYPED_OBJECT(VisitableConstruction)
public:
    VisitableConstruction(const VisitableTemplate& visitableTemplate, MapPoint cell, bool ownText);

    // The visit protocol: true when the visit went on to the kind's reward; false when a battle was
    // started or offered, or an already-visited site only showed its text.
    bool Visit(Hero& hero, bool isActiveHuman) override;

    // The kind's effect; the base notes the hero as a visitor.
    virtual void Reward(Hero& hero, bool isActiveHuman);
    virtual bool IsVisited(const Hero& hero) const;
    // The base record: seven guard stacks, the message, the visitors, the state byte (1 when written by
    // the game). A kind with state of its own appends it behind.
    virtual bool Save(MemoryStream& stream) const;
    // The base record alone with the state byte given: a map's record is the base with state 0.
    bool SaveBase(MemoryStream& stream, uint8_t state) const;
    // Reads the base record; false when the stream ended inside it. `state` gets the state byte: 0 for a
    // scenario map, whose kinds then set their own defaults instead of reading them. A failed read leaves
    // the construction as it was.
    virtual bool Load(MemoryStream& stream, uint8_t& state);
    // An extra line for the information popup; false for none.
    virtual bool InfoText(const Hero* hero, String& out) const
    {
        (void)hero;
        (void)out;
        return false;
    }
    // Whether the popup shows "Visited" / "Not Visited".
    virtual bool ShowsVisitedState() const { return true; }

    int FootprintCount() const override;
    void FootprintCell(int index, int32_t& dx, int32_t& dy) const override;

    const VisitableTemplate& Template() const { return *m_template; }
    bool OwnText() const { return m_ownText; }
    Army& Guards() { return m_guards; }
    const Army& Guards() const { return m_guards; }
    const String& Message() const { return m_message; }
    void SetMessage(const String& message) { m_message = message; }
    const std::vector<uint16_t>& Visitors() const { return m_visitors; }
    void AddVisitor(uint16_t id) { m_visitors.push_back(id); }
    bool HasVisitor(uint16_t id) const;
    // The site's name: the UI text of its template's name.
    String Name() const;

    // The most visitors a record may list: more than any map could produce, and a bound on what a
    // damaged file can make the reader allocate.
    static constexpr uint32_t MaxVisitors = 4096;

protected:
    std::vector<uint16_t>& VisitorList() { return m_visitors; }

private:
    bool m_ownText;
    Army m_guards;
    String m_message;
    std::vector<uint16_t> m_visitors;
    const VisitableTemplate* m_template;
};

// Kind 0's factory: the base construction with the template and the cell; null when out of memory.
std::unique_ptr<VisitableConstruction> CreateVisitableInstance(const VisitableTemplate& visitableTemplate,
                                                               MapPoint cell);
