#pragma once

// The two sites that teach: the witch hut a secondary skill, the shrine a spell. Both remember which
// players' heroes have been inside, so that the information popup names what they teach only to those
// players.

#include "game/model/mapobjects/VisitableConstruction.h"

#include <cstdint>
#include <vector>

class TeachingSite : public VisitableConstruction {
public:
    TeachingSite(const VisitableTemplate& t, MapPoint cell) : VisitableConstruction(t, cell, true) { }

    const std::vector<int32_t>& SeenBy() const { return m_seenBy; }
    bool WasSeenBy(int32_t colour) const;
    // Notes the colour once; a hero without an owner notes nothing.
    void NoteSeenBy(int32_t colour);

protected:
    // u8 n, then n colours; the reader refuses colours that are not player colours.
    void SaveSeenBy(MemoryStream& stream) const;
    bool LoadSeenBy(MemoryStream& stream);

private:
    std::vector<int32_t> m_seenBy;
};

// Kind 9: teaches one secondary skill at basic level.
class WitchHut final : public TeachingSite {
public:
    WitchHut(const VisitableTemplate& t, MapPoint cell) : TeachingSite(t, cell) { }

    void Reward(Hero& hero, bool isActiveHuman) override;
    bool Save(MemoryStream& stream) const override;
    bool Load(MemoryStream& stream, uint8_t& state) override;
    bool InfoText(const Hero* hero, String& out) const override;

    int32_t Skill() const { return m_skill; }
    void SetSkill(int32_t skill) { m_skill = skill; }
    // A skill for a scenario map's hut: any but Leadership and Necromancy.
    static int32_t RollSkill();

private:
    int32_t m_skill = -1;
};

// Kind 10: teaches one spell of the template's level to a hero wise enough for it, on every visit.
class Shrine final : public TeachingSite {
public:
    Shrine(const VisitableTemplate& t, MapPoint cell) : TeachingSite(t, cell) { }

    void Reward(Hero& hero, bool isActiveHuman) override;
    bool Save(MemoryStream& stream) const override;
    bool Load(MemoryStream& stream, uint8_t& state) override;
    bool InfoText(const Hero* hero, String& out) const override;

    int32_t Spell() const { return m_spell; }
    void SetSpell(int32_t spell) { m_spell = spell; }

private:
    int32_t m_spell = -1;
};

// One spell drawn among those whose level byte is `level` (0-4), or among all spells for -1; -1 when the
// spell table has none such.
int32_t DrawSpellOfLevel(int32_t level);
