#pragma once

// The simple visitable kinds: each overrides a few operations of the visitable construction (the reward,
// the visited test, the weekly reset, its saved state). The visit protocol, the guards and the texts are
// the base's; all kinds answer the one VisitableConstruction tag and are told apart by their template's
// kind.
//
// Sites that pay once per hero test their visited state in the reward itself, not only in the visit
// protocol: a site with a map message of its own, and every computer hero's visit, reach the reward
// without that test, and a repeated visit must not pay again. A visitor is noted once, however often it
// comes back.

#include "game/model/mapobjects/VisitableConstruction.h"

#include <cstdint>

class MemoryStream;

// Notes the id among the site's visitors unless it is there already.
void NoteVisitor(VisitableConstruction& site, uint16_t id);
// The modifier origin of the sites that mark a hero by their template (every site of one template counts
// as one): the template index with bit 31 set.
uint32_t TemplateOrigin(const VisitableTemplate& visitableTemplate);

// Kind 7: only the first-visit or visited text.
class PlainSite final : public VisitableConstruction {
public:
    PlainSite(const VisitableTemplate& t, MapPoint cell) : VisitableConstruction(t, cell, false) { }
    void Reward(Hero& hero, bool isActiveHuman) override;
};

// A site whose visit lasts the week: a new week forgets its visitors.
class WeeklyVisitSite : public VisitableConstruction {
public:
    using VisitableConstruction::VisitableConstruction;
    void NewWeek(const WeekInfo& week, int32_t unused) final;
};

// Kind 1: travel points now and a travel bonus until the week ends.
class Stables final : public WeeklyVisitSite {
public:
    static constexpr uint32_t Origin = 1;  // the kind number: one visit to any stables lasts the week
    Stables(const VisitableTemplate& t, MapPoint cell) : WeeklyVisitSite(t, cell, false) { }
    void Reward(Hero& hero, bool isActiveHuman) override;
    bool IsVisited(const Hero& hero) const override;
};

// Kind 2: 1000 experience, raised by the hero's experience percentage.
class ExperienceSite final : public VisitableConstruction {
public:
    ExperienceSite(const VisitableTemplate& t, MapPoint cell) : VisitableConstruction(t, cell, true) { }
    void Reward(Hero& hero, bool isActiveHuman) override;
};

// Kind 3: spell points up to a multiple of the hero's maximum, once a week.
class ManaSource final : public WeeklyVisitSite {
public:
    ManaSource(const VisitableTemplate& t, MapPoint cell) : WeeklyVisitSite(t, cell, false) { }
    void Reward(Hero& hero, bool isActiveHuman) override;
    bool IsVisited(const Hero& hero) const override;
};

// Kind 4: morale and luck until the hero's next battle.
class LuckMoraleSite final : public WeeklyVisitSite {
public:
    LuckMoraleSite(const VisitableTemplate& t, MapPoint cell) : WeeklyVisitSite(t, cell, true) { }
    void Reward(Hero& hero, bool isActiveHuman) override;
    bool IsVisited(const Hero& hero) const override;
};

// Kind 5: permanent gains of the four primary skills.
class PrimarySkillSite final : public VisitableConstruction {
public:
    PrimarySkillSite(const VisitableTemplate& t, MapPoint cell) : VisitableConstruction(t, cell, true) { }
    void Reward(Hero& hero, bool isActiveHuman) override;
};

// Kind 6: pieces of the puzzle map, once per player. The visitors are player colours.
class Obelisk final : public VisitableConstruction {
public:
    Obelisk(const VisitableTemplate& t, MapPoint cell) : VisitableConstruction(t, cell, false) { }
    void Reward(Hero& hero, bool isActiveHuman) override;
    bool IsVisited(const Hero& hero) const override;
};

// Kind 13: the key of its colour for the visitor's player.
class KeymasterTent final : public VisitableConstruction {
public:
    KeymasterTent(const VisitableTemplate& t, MapPoint cell) : VisitableConstruction(t, cell, false) { }
    void Reward(Hero& hero, bool isActiveHuman) override;
    bool IsVisited(const Hero& hero) const override;
};

// Kind 14: exactly the experience the hero's next level needs.
class LevelUpSite final : public VisitableConstruction {
public:
    LevelUpSite(const VisitableTemplate& t, MapPoint cell) : VisitableConstruction(t, cell, true) { }
    void Reward(Hero& hero, bool isActiveHuman) override;
};

// Kind 15: 3-6 of one resource other than gold, rolled anew each week.
class WeeklyResourceSite final : public VisitableConstruction {
public:
    WeeklyResourceSite(const VisitableTemplate& t, MapPoint cell) : VisitableConstruction(t, cell, true) { }
    void NewWeek(const WeekInfo& week, int32_t unused) override;
    void Reward(Hero& hero, bool isActiveHuman) override;
    bool IsVisited(const Hero& hero) const override
    {
        (void)hero;
        return m_taken != 0;
    }
    bool Save(MemoryStream& stream) const override;
    bool Load(MemoryStream& stream, uint8_t& state) override;

    void Roll();
    int32_t ResourceKind() const { return m_resourceKind; }
    int32_t Amount() const { return m_amount; }
    bool Taken() const { return m_taken != 0; }

private:
    int32_t m_resourceKind = 1;
    int32_t m_amount = 3;
    uint8_t m_taken = 0;
};

// Kind 16: the template's seven amounts, once a week.
class ResourceCache final : public VisitableConstruction {
public:
    ResourceCache(const VisitableTemplate& t, MapPoint cell) : VisitableConstruction(t, cell, true) { }
    void NewWeek(const WeekInfo& week, int32_t unused) override;
    void Reward(Hero& hero, bool isActiveHuman) override;
    bool IsVisited(const Hero& hero) const override
    {
        (void)hero;
        return m_taken != 0;
    }
    bool Save(MemoryStream& stream) const override;
    bool Load(MemoryStream& stream, uint8_t& state) override;

    bool Taken() const { return m_taken != 0; }

private:
    uint8_t m_taken = 0;
};
