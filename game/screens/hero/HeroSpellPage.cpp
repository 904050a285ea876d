#include "game/screens/hero/HeroSpellPage.h"

#include "game/dialogs/armies/SpellBookPanel.h"

HeroSpellPage::HeroSpellPage(ViewDispatcher* owner) : HeroScreenPage(owner)
{
    const Rect rect{5, 8, PageRect.w - 10, PageRect.h - 16};
    m_panel = AddNewChild<SpellBookPanel>(owner, nullptr, rect, PanelId, nullptr, false);
    m_panel->SetKindMask(AllSpellKinds);
    m_panel->RebuildList();
}

void HeroSpellPage::SetHero()
{
    m_panel->SetHero(GetHero());
}

// The book only shows spells here: nothing is cast from the hero screen.
void HeroSpellPage::OnCommand(View* /*sender*/, int32_t /*code*/, int32_t /*value*/)
{ }
