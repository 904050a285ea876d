#pragma once
// SpellList: the spell book's list: the spells a hero may choose under the book's kind mask and school
// tab, ordered by level (spells of one level keep the order of the hero's book), each row the school's
// mark, the name and the hero's cost, half transparent while the hero cannot pay it.

#include <cstdint>
#include <vector>

#include "vuvoz/ui/ListBox.h"

class Hero;

class SpellList : public ListBox {
public:
    static constexpr int32_t RecentTab = 5;

    SpellList(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, int32_t id);

    void SetHero(Hero* hero);
    Hero* GetHero() const { return m_hero; }
    // Kind mask bit 0 adventure spells, bit 1 combat spells; tab 0 all schools, 1-4 one school each,
    // 5 the hero's recently cast spells. The list is reset: the first row selected, code 9 sent.
    void Fill(int32_t kindMask, int32_t tab);
    // The spell id of a row, -1 outside the list.
    int32_t SpellAt(int32_t row) const;
    const std::vector<uint16_t>& Spells() const { return m_spells; }

    void DrawBackground(const Rect& rect) override;
    void DrawItem(int32_t index, bool selected, const Rect& rect) override;
    int32_t RowHeight() const override { return 15; }
    int32_t ItemCount() const override { return static_cast<int32_t>(m_spells.size()); }

private:
    std::vector<uint16_t> m_spells;
    Hero* m_hero = nullptr;
};

// The spell's colour by school: air, earth, fire, water.
uint16_t SchoolColour(int32_t school);
