/*
 * Gathers a castle's built mage guilds once, at construction, and reads their offered spells
 * afresh on every collection. A guild finished later joins only when a new list is made.
 */
#include "game/ai/GuildSpellList.h"

#include "game/model/castles/BuildingKinds.h"
#include "game/model/castles/Castle.h"

GuildSpellList::GuildSpellList(const Castle& castle) : m_owner(castle.OwnerPlayer()), m_castle(&castle)
{
    const BuildingList& buildings = castle.Buildings();
    for (int i = 0; i < buildings.Count(); ++i)
        if (const MageGuildBuilding* guild = QueryAs<MageGuildBuilding>(buildings.At(i)); guild && guild->IsBuilt())
            m_guilds.push_back(guild);
}

void GuildSpellList::CollectSpells(std::vector<uint16_t>& spells) const
{
    spells.clear();
    // A spell offered by two guilds is listed twice.
    for (const MageGuildBuilding* guild : m_guilds)
        spells.insert(spells.end(), guild->OfferedSpells().begin(), guild->OfferedSpells().end());
}
