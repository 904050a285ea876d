/*
 * Looks up templates in a game object database by their properties, using linear scans that return
 * the first match in database order. Nothing is copied or cached: the pointers handed out lead
 * into the database, which must outlive both the catalogue and those pointers. A failed search
 * gives null, -1 or 0, depending on the lookup.
 */
#pragma once
// The templates of the sample object database that the sample maps place, found by what they are, so the
// maps follow the database's indexes.

#include "game/model/files/GameObjectDatabase.h"
#include "game/model/mapobjects/ObjectTemplate.h"

#include <cstddef>
#include <cstdint>

// The templates the maps place, found by what they are.
class TemplateCatalogue {
public:
    explicit TemplateCatalogue(const GameObjectDatabase& db) : m_db(db) { }

    const VisitableTemplate* Visitable(VisitableKind kind, int nth = 0) const
    {
        // The countdown runs only for templates of the right kind, because && stops before it
        // otherwise. With nth = 1 the first match compares 1 and leaves 0, and the second match is
        // returned.
        for (const auto& t : m_db.visitableTemplates)
            if (t && t->kind == kind && nth-- == 0)
                return t.get();
        return nullptr;
    }
    const VisitableTemplate* Gate(uint8_t group) const
    {
        for (const auto& t : m_db.visitableTemplates)
            if (t && t->kind == VisitableKind::TravelGate && t->fields.gateGroup == group &&
                (t->fields.gateFlags & 0x02) != 0)
                return t.get();
        return nullptr;
    }
    const CastleTemplate* Castle(uint32_t race, uint32_t size) const
    {
        for (const auto& t : m_db.castleTemplates)
            if (t && t->race == race && t->size == size)
                return t.get();
        return nullptr;
    }
    const OwnableTemplate* Ownable(size_t index) const
    {
        return index < m_db.ownableTemplates.size() ? m_db.ownableTemplates[index].get() : nullptr;
    }
    // The first avatar whose footprint has at least `cells` cells.
    int Decoration(size_t cells) const
    {
        // Takes the first footprint that is large enough, not the closest fit, so the order of the
        // avatars decides.
        for (int i = 0; i < m_db.avatars.Count(); ++i)
            if (m_db.avatars.avatars[static_cast<size_t>(i)].footprint.size() >= cells)
                return i;
        return -1;
    }
    const VisitableTemplate* DwellingOf(CreatureId creature) const
    {
        for (const auto& t : m_db.visitableTemplates)
            if (t && t->kind == VisitableKind::Dwelling && t->fields.creature == creature)
                return t.get();
        return nullptr;
    }
    const HeroTemplate* HeroOfClass(uint32_t heroClass, int nth = 0) const
    {
        for (const HeroTemplate& h : m_db.heroTemplates)
            if (h.heroClass == heroClass && nth-- == 0)
                return &h;
        return nullptr;
    }
    uint16_t ArtifactOfLevel(uint32_t level) const
    {
        // Index 0 is also the answer when no artifact has this level, so the result alone does not
        // prove a match.
        for (int i = 0; i < m_db.artifacts.Count(); ++i)
            if (m_db.artifacts.templates[static_cast<size_t>(i)]->level == level)
                return static_cast<uint16_t>(i);
        return 0;
    }

private:
    const GameObjectDatabase& m_db;
};
