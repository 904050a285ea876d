#pragma once

// The spells a hero knows, in the order learnt, and the spells it has cast in battles (the spell book's
// extra tab). Each id is in each list once.

#include <cstdint>
#include <vector>

class Spell;

class SpellBook {
public:
    // False, with nothing added, for an id outside the table or one already known.
    bool AddSpell(int32_t id);
    bool AddRecentSpell(int32_t id);
    // AddSpell of every id of the list, in order.
    void Merge(const std::vector<uint16_t>& ids);
    // Empties the known spells.
    void Clear() { m_known.clear(); }
    bool Knows(int32_t id) const;

    int Count() const { return static_cast<int>(m_known.size()); }
    int RecentCount() const { return static_cast<int>(m_recent.size()); }
    const std::vector<uint16_t>& Known() const { return m_known; }
    const std::vector<uint16_t>& Recent() const { return m_recent; }
    // The spell object of the n-th id of each list; null outside the list.
    Spell* SpellAt(int n) const;
    Spell* RecentSpellAt(int n) const;

private:
    std::vector<uint16_t> m_known;
    std::vector<uint16_t> m_recent;
};
