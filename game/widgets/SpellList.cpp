/*
 * Builds and paints a filtered list of spell ids taken from a hero. Fill collects the ids into
 * m_spells, and the row count, SpellAt and the drawing then read that vector, so a row number
 * holds only until the next Fill or SetHero. Names, costs and colours are looked up again at each
 * draw.
 */
#include "game/widgets/SpellList.h"

#include <algorithm>

#include "game/media/DrawingRoutines.h"
#include "game/media/SpriteManager.h"
#include "game/media/TextComposer.h"
#include "game/media/UiText.h"
#include "game/media/UiTextIds.h"
#include "game/model/heroes/Hero.h"
#include "game/model/spells/Spell.h"
#include "game/model/spells/SpellTable.h"
#include "vuvoz/gfx/Line.h"
#include "vuvoz/gfx/Shade.h"

namespace {

// The schools each of tabs 0-4 admits, as bits 1 << school.
constexpr int32_t TabSchools[5] = {15, 1, 2, 4, 8};
constexpr uint16_t SchoolColours[4] = {0x95F8, 0x8F4D, 0xE4F3, 0x84BF};

bool AdmittedKind(int32_t spell, int32_t kindMask)
{
    // The use is a bit position: a spell with use 1 passes a mask of 2 or 3 but not 1.
    return (kindMask & (1 << SpellInfoOf(spell).use)) != 0;
}

}  // namespace

uint16_t SchoolColour(int32_t school)
{
    return school >= 0 && school < 4 ? SchoolColours[school] : 0xFFFF;
}

SpellList::SpellList(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, int32_t id)
    : ListBox(owner, listener, rect, id)
{ }

void SpellList::SetHero(Hero* hero)
{
    m_hero = hero;
    // This empties the rows without a Reset, so a Fill has to follow before the new hero's spells
    // are listed.
    m_spells.clear();
}

void SpellList::Fill(int32_t kindMask, int32_t tab)
{
    std::vector<uint16_t> chosen;
    if (m_hero != nullptr) {
        const bool recent = tab == RecentTab;
        const std::vector<uint16_t>& source = recent ? m_hero->RecentSpells() : m_hero->KnownSpells();
        const int32_t schools = recent ? 15 : TabSchools[std::clamp(tab, 0, 4)];
        for (uint16_t spell : source) {
            // The id is bounded first because the tests after it look it up in the spell table.
            if (spell >= SpellTableSize || !AdmittedKind(spell, kindMask))
                continue;
            // Tab 3 has the mask 4, which is 1 << 2, so it keeps school 2; the recent tab skips
            // this test.
            if (recent || (schools & (1 << SpellInfoOf(spell).school)) != 0)
                chosen.push_back(spell);
        }
        std::stable_sort(chosen.begin(), chosen.end(),
                         [](uint16_t a, uint16_t b) { return SpellInfoOf(a).level < SpellInfoOf(b).level; });
    }
    m_spells = std::move(chosen);
    // Comes after the new list is in place, since ItemCount reads m_spells and the reset selects a
    // row.
    Reset();
}

int32_t SpellList::SpellAt(int32_t row) const
{
    return row >= 0 && row < ItemCount() ? m_spells[static_cast<size_t>(row)] : -1;
}

void SpellList::DrawBackground(const Rect& rect)
{
    if (Surface* surface = BackBuffer())
        DrawListBackground(*surface, rect);
}

void SpellList::DrawItem(int32_t index, bool selected, const Rect& rect)
{
    Surface* surface = BackBuffer();
    const int32_t spell = SpellAt(index);
    if (surface == nullptr || spell < 0)
        return;
    if (selected)
        DrawSelectedRow(*surface, rect);
    Rect r = rect;
    r.Deflate(2);
    if (m_hero == nullptr)
        return;
    const SpellInfo& info = SpellInfoOf(spell);
    const int32_t cost = GetSpellManaCost(spell, m_hero);
    // A cost equal to the points is affordable: 10 points pay for a cost of 10, while 9 draw the
    // text at alpha 128.
    const bool affordable = m_hero->SpellPoints() >= cost;
    const TextStyle style{0, SchoolColour(info.school), 0, TextDecoration::DropShadow,
                          static_cast<uint8_t>(affordable ? 255 : 128)};
    TheSpriteManager.Draw(UiSprite::SchoolMarkKnown + info.school, *surface, r.x, r.y);
    String text = UiTextString(UiTextId::SpellNames + spell);
    text.AppendFormat(u" (%d)", cost);
    const Rect textRect{r.x + 12, r.y, r.w - 12, r.h};
    TheTextComposer.Draw(style, *surface, textRect.Origin(), text, textRect, AlignLeft, Point{});
}
