#pragma once

// The spell objects in id order, one per spell, built whole when the table is made (the object database
// holds one). Light on purpose: whoever includes the database does not see the spell classes.

#include <cstdint>
#include <memory>
#include <vector>

class AdventureSpell;
class Spell;

class SpellObjectTable {
public:
    SpellObjectTable();
    // A table with no spell objects until Build: for a database that holds a file's lists only for the
    // time of the read.
    struct Unbuilt { };
    explicit SpellObjectTable(Unbuilt);
    ~SpellObjectTable();
    SpellObjectTable(const SpellObjectTable&) = delete;
    SpellObjectTable& operator=(const SpellObjectTable&) = delete;
    // A database moved whole takes its spells along; the source is left empty.
    SpellObjectTable(SpellObjectTable&& other) noexcept;
    SpellObjectTable& operator=(SpellObjectTable&& other) noexcept;

    // Rebuilds the table: CreateSpell of every id, in order.
    void Build();
    int Count() const { return static_cast<int>(m_spells.size()); }
    // Null for an id outside the table.
    Spell* At(int32_t id) const;
    AdventureSpell* AdventureAt(int32_t id) const;

private:
    std::vector<std::unique_ptr<Spell>> m_spells;
};

// The installed database's spell objects; a table of its own when no database is installed.
const SpellObjectTable& SpellObjects();
