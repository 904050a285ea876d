#pragma once
// SpellBookDialog: the hero's spell book opened to cast: the hero's class, name, level and mana over the
// spell book panel, with "Cast" (enabled exactly while the selected spell is affordable) and "Cancel".
// Opened from the adventure map (adventure spells) or the battle screen (combat spells, and a sixth tab
// of the spells cast recently). It only chooses: after 2 the caller reads SelectedSpell and casts.

#include "vuvoz/ui/FramedDialog.h"

class Hero;
class SpellBookPanel;

class SpellBookDialog : public FramedDialog {
public:
    static constexpr int32_t FromAdventureMap = 1;
    static constexpr int32_t FromBattle = 2;
    static constexpr int32_t PanelId = 500;
    static constexpr int32_t CastId = 2;
    static constexpr int32_t CancelId = 1;

    SpellBookDialog(ViewDispatcher* owner, Hero& hero, int32_t context);

    Size GetContentSize() override { return Size{280, 199}; }
    void OnCreate() override;
    void DrawBody(const Rect& bodyRect) override;
    bool OnKeyDown(int32_t key) override;
    void OnCommand(View* sender, int32_t code, int32_t value) override;

    bool CanCastSelected() const;
    int32_t SelectedSpell() const;
    SpellBookPanel* Panel() const { return m_panel; }

private:
    Hero& m_hero;
    int32_t m_context;
    SpellBookPanel* m_panel = nullptr;  // children
    View* m_cast = nullptr;
};
