#pragma once
// SpellBookPanel: a hero's spells by school: the spell list with its scroll bar and school tabs on the
// left, the selected spell's name, level, marks, cost and description on the right with its icon as a
// button that explains the spell. The owner sets the kind mask (bit 0 adventure, bit 1 combat spells)
// and then builds the list (RebuildList); every list notice (code 9 selection, 10 a second tap on the
// selected row) goes on to the owner's listener after the panel has followed it. The hero's last tab is
// remembered in the hero on every tab choice.

#include "vuvoz/ui/CommandListener.h"
#include "vuvoz/ui/View.h"

class Hero;
class IconTabBar;
class Spell;
class SpellButton;
class SpellList;

class SpellBookPanel : public View {
public:
    static constexpr int32_t ScrollBarOffset = 1;
    static constexpr int32_t TabBarOffset = 10;
    static constexpr int32_t SpellButtonOffset = 20;

    SpellBookPanel(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, int32_t id, Hero* hero,
                   bool sixthTab);

    void SetHero(Hero* hero);
    void SetKindMask(int32_t mask) { m_kindMask = mask; }
    int32_t KindMask() const { return m_kindMask; }
    void RebuildList();
    void SelectPrev();
    void SelectNext();

    int32_t SelectedSpell() const { return m_selectedSpell; }
    Hero* GetHero() const { return m_hero; }
    SpellList* List() const { return m_list; }
    IconTabBar* Tabs() const { return m_tabs; }
    SpellButton* Button() const { return m_button; }

    void Draw() override;

private:
    class InnerListener : public CommandListener {
    public:
        explicit InnerListener(SpellBookPanel& panel) : m_panel(panel) { }
        void OnCommand(View* sender, int32_t code, int32_t value) override
        {
            m_panel.OnChildCommand(sender, code, value);
        }

    private:
        SpellBookPanel& m_panel;
    };

    void OnChildCommand(View* sender, int32_t code, int32_t value);
    // The hero's remembered tab, tab 0 for the recent tab of a five-tab book.
    int32_t RememberedTab() const;
    void DrawSpellDetails(Surface& surface, Rect content);

    InnerListener m_inner{*this};
    SpellList* m_list = nullptr;  // children
    SpellButton* m_button = nullptr;
    IconTabBar* m_tabs = nullptr;
    int32_t m_kindMask = 0;
    int32_t m_selectedSpell = -1;
    Hero* m_hero;
    CommandListener* m_outer;
    int32_t m_tabCount;
};

// The spell object of an id from the installed object database; null without one or for a bad id.
const Spell* SpellObject(int32_t spell);
