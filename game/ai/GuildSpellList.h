#pragma once

// The spells a castle's built mage guilds offer, guild by guild in building order.

#include <cstdint>
#include <vector>

class Castle;
class MageGuildBuilding;
class Player;

class GuildSpellList {
public:
    explicit GuildSpellList(const Castle& castle);
    // Empties the list, then appends the spells of each guild in turn.
    void CollectSpells(std::vector<uint16_t>& spells) const;

private:
    Player* m_owner;
    const Castle* m_castle;
    std::vector<const MageGuildBuilding*> m_guilds;
};
