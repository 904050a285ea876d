/*
 * Shows a hero's spells as a tabbed list beside the details of the selected one. The children
 * report through the inner listener to OnChildCommand: a tab choice is stored in the hero and
 * refills the list, a list notice updates m_selectedSpell and the spell button before it travels
 * on to the outer listener, and a click on the button opens the explanation. The details are drawn
 * from m_selectedSpell, so they follow the last list notice. The constructor does not fill the
 * list; that waits for RebuildList, which needs the kind mask first.
 */
#include "game/dialogs/armies/SpellBookPanel.h"

#include <algorithm>

#include "game/dialogs/info/SpellInfoDialog.h"
#include "game/media/DrawingRoutines.h"
#include "game/media/TextComposer.h"
#include "game/media/UiText.h"
#include "game/media/UiTextIds.h"
#include "game/model/files/GameObjectDatabase.h"
#include "game/model/heroes/Hero.h"
#include "game/model/program/GameServices.h"
#include "game/model/spells/CombatSpell.h"
#include "game/model/spells/Spell.h"
#include "game/model/spells/SpellTable.h"
#include "game/widgets/GameScrollBar.h"
#include "game/widgets/IconTabBar.h"
#include "game/widgets/SpellButton.h"
#include "game/widgets/SpellList.h"
#include "vuvoz/gfx/Line.h"
#include "vuvoz/gfx/Shade.h"

namespace {

constexpr SpriteId TabIcons[6] = {UiSprite::AllSchoolsTab,       UiSprite::SchoolMarkKnown,
                                  UiSprite::SchoolMarkKnown + 1, UiSprite::SchoolMarkKnown + 2,
                                  UiSprite::SchoolMarkKnown + 3, UiSprite::RecentSpellsTab};
constexpr int32_t NoSpellText = 177;
constexpr int32_t NoManaText = 171;
constexpr uint16_t WarningColour = 0xFB00;
constexpr uint16_t DescriptionColour = 0xFFE0;

}  // namespace

const Spell* SpellObject(int32_t spell)
{
    const GameObjectDatabase* database = Services().database;
    return database != nullptr ? database->spellObjects.At(spell) : nullptr;
}

SpellBookPanel::SpellBookPanel(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, int32_t id,
                               Hero* hero, bool sixthTab)
    : View(owner, rect, ViewKindPlain, id, ViewVisibleEnabled),
      m_hero(hero),
      m_outer(listener),
      m_tabCount(sixthTab ? 6 : 5)
{
    const int32_t w = rect.w, h = rect.h, n = m_tabCount;
    // The left part takes half the width, or 140 if that is more, and is cut down to a multiple of
    // the tab count so that the tabs share it evenly: a width of 270 gives 5 * 28 = 140 for five
    // tabs and 6 * 23 = 138 for six.
    const int32_t d = n * (std::max(w / 2, 140) / n);
    m_list = AddNewChild<SpellList>(owner, &m_inner, Rect{0, 0, d - 16, h - 16}, id);
    m_list->SetHero(hero);
    auto* bar = AddNewChild<GameScrollBar>(owner, nullptr, Rect{d - 15, 0, 15, h - 16}, id + ScrollBarOffset, 0);
    m_list->AttachScrollBar(bar);
    m_tabs = AddNewChild<IconTabBar>(owner, &m_inner, Rect{0, h - 15, d, 15}, n, id + TabBarOffset);
    // With five tabs the loop stops short of the last icon, the one for recent spells.
    for (int32_t i = 0; i < n; ++i)
        m_tabs->AddIcon(TabIcons[i]);
    m_tabs->SetSelected(RememberedTab());
    // The button is centred in the space beside the list: with a width of 270 and d at 140 its
    // left edge is 145 + 62 - 30 = 177.
    m_button = AddNewChild<SpellButton>(owner, &m_inner, Rect{d + 5 + (w - d - 5) / 2 - 30, 30, 61, 36},
                                        id + SpellButtonOffset);
}

int32_t SpellBookPanel::RememberedTab() const
{
    const int32_t tab = m_hero != nullptr ? m_hero->SpellBookTab() : 0;
    // A hero whose remembered tab is 5 gets tab 0 in a five-tab book; the fallback is not stored
    // in the hero here.
    return tab >= m_tabCount ? 0 : tab;
}

void SpellBookPanel::SetHero(Hero* hero)
{
    // The order matters: RememberedTab reads the new m_hero, and RebuildList fills by the tab just
    // selected.
    m_hero = hero;
    m_list->SetHero(hero);
    m_tabs->SetSelected(RememberedTab());
    RebuildList();
}

void SpellBookPanel::RebuildList()
{
    m_list->Fill(m_kindMask, m_tabs->Selected());
}

void SpellBookPanel::SelectPrev()
{
    m_list->SelectPrev(true);
}

void SpellBookPanel::SelectNext()
{
    m_list->SelectNext(true);
}

void SpellBookPanel::OnChildCommand(View* sender, int32_t code, int32_t value)
{
    const int32_t id = Id();
    if (sender == m_list && (code == NotifySelectionChanged || code == NotifyItemActivated)) {
        m_selectedSpell = m_list->SpellAt(m_list->Selection());
        // A negative id means no spell is selected, which leaves the button empty and disabled.
        const Spell* spell = m_selectedSpell >= 0 ? SpellObject(m_selectedSpell) : nullptr;
        m_button->SetSpell(spell);
        m_button->SetEnabled(spell != nullptr);
        m_button->Invalidate();
        Invalidate();
        // The owner is told last, since it may read SelectedSpell back while handling the notice;
        // the sender it sees is the list, which carries the panel's id.
        if (m_outer != nullptr)
            m_outer->OnCommand(m_list, code, value);
        return;
    }
    if (sender != nullptr && sender->Id() == id + TabBarOffset) {
        if (m_hero != nullptr)
            m_hero->SetSpellBookTab(m_tabs->Selected());
        RebuildList();
        return;
    }
    if (sender == m_button && code == NotifyClick && m_selectedSpell >= 0) {
        // Without a hero the explanation opens at school level 0 and with colour -1.
        const int32_t row = m_hero != nullptr ? GetSpellSchoolLevel(m_selectedSpell, m_hero) : 0;
        const int32_t colour = m_hero != nullptr ? m_hero->OwnerColour() : -1;
        SpellInfoDialog dialog(Owner(), m_selectedSpell, row, colour);
        dialog.DoModal();
    }
}

void SpellBookPanel::Draw()
{
    Surface* surface = BackBuffer();
    if (surface == nullptr)
        return;
    const Rect panel = AbsoluteRect();
    Rect listRect = m_list->AbsoluteRect();
    FrameRect(*surface, listRect.Inflate(1), 0, 255);
    const Rect& list = m_list->GetRect();
    const int32_t a = list.x + list.w + 4;
    // The details box starts one pixel above the panel, level with the frame drawn around the
    // list, and ends one pixel below it.
    Rect info{panel.x + a, panel.y - 1, panel.w + 1 - a, panel.h + 2};
    DarkenRect75(*surface, info);
    FrameRect(*surface, info, 0, 255);
    DrawSpellDetails(*surface, info.Deflate(3));
}

void SpellBookPanel::DrawSpellDetails(Surface& surface, Rect content)
{
    if (m_selectedSpell < 0) {
        TheTextComposer.DrawWrapped(TextStyle{0, WarningColour, 0, TextDecoration::DropShadow}, surface,
                                    UiTextString(NoSpellText), content);
        return;
    }
    const SpellInfo& info = SpellInfoOf(m_selectedSpell);
    const uint16_t colour = SchoolColour(info.school);
    TheTextComposer.DrawCentredRow(TextStyle{1, colour, 0, TextDecoration::DropShadow}, surface,
                                   UiTextString(UiTextId::SpellNames + m_selectedSpell), content, 13);
    const TextStyle small{0, colour, 0, TextDecoration::DropShadow};
    String level = UiTextString(UiTextId::Level);
    // Levels are stored from 0 and shown from 1.
    level.AppendFormat(u": %d", info.level + 1);
    TheTextComposer.DrawCentredRow(small, surface, level, content, 56);
    DrawSpellLevelMarks(surface, content, info.school,
                        m_hero != nullptr ? GetSpellSchoolLevel(m_selectedSpell, m_hero) : 0);
    // content is a copy, so moving its top down shifts the cost and the texts after it without
    // touching the caller's rectangle.
    content.y += 12;
    content.h -= 12;
    const int32_t cost = GetSpellManaCost(m_selectedSpell, m_hero);
    String costLine = UiTextString(UiTextId::Cost);
    costLine.AppendFormat(u" %d", cost);
    TheTextComposer.DrawCentredRow(small, surface, costLine, content, 20);
    // With too few points the warning takes the place of the description; points equal to the cost
    // still get the description.
    if (m_hero != nullptr && m_hero->SpellPoints() < cost) {
        TheTextComposer.DrawWrapped(TextStyle{0, WarningColour, 0, TextDecoration::DropShadow}, surface,
                                    UiTextString(NoManaText), content);
        return;
    }
    // Only a combat spell has a description to show; for any other kind the details end with the
    // cost.
    if (const auto* combat = QueryAs<CombatSpell>(SpellObject(m_selectedSpell))) {
        String description;
        combat->Describe(description, m_hero);
        TheTextComposer.DrawWrapped(TextStyle{0, DescriptionColour, 0, TextDecoration::DropShadow}, surface,
                                    description, content);
    }
}
