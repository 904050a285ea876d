/*
 * Keeps a hero's two spell lists as 16-bit ids and resolves a position in either to the shared
 * spell object.
 */
#include "game/model/spells/SpellBook.h"

#include "game/model/spells/Spell.h"

#include <algorithm>

namespace {

bool AddOnce(std::vector<uint16_t>& list, int32_t id)
{
    // The range check comes first because the cast keeps only 16 bits: 65537 would otherwise pass
    // as id 1.
    if (!IsSpellId(id) || std::find(list.begin(), list.end(), static_cast<uint16_t>(id)) != list.end())
        return false;
    list.push_back(static_cast<uint16_t>(id));
    return true;
}

Spell* ObjectAt(const std::vector<uint16_t>& list, int n)
{
    if (n < 0 || n >= static_cast<int>(list.size()))
        return nullptr;
    return SpellObjects().At(list[static_cast<size_t>(n)]);
}

}  // namespace

bool SpellBook::AddSpell(int32_t id)
{
    return AddOnce(m_known, id);
}

bool SpellBook::AddRecentSpell(int32_t id)
{
    return AddOnce(m_recent, id);
}

void SpellBook::Merge(const std::vector<uint16_t>& ids)
{
    for (uint16_t id : ids)
        AddSpell(id);
}

bool SpellBook::Knows(int32_t id) const
{
    // The search compares the truncated id, so 65536 would match a known spell 0; IsSpellId then
    // refuses it.
    return std::find(m_known.begin(), m_known.end(), static_cast<uint16_t>(id)) != m_known.end() && IsSpellId(id);
}

Spell* SpellBook::SpellAt(int n) const
{
    return ObjectAt(m_known, n);
}

Spell* SpellBook::RecentSpellAt(int n) const
{
    return ObjectAt(m_recent, n);
}
