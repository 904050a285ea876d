/*
 * Lays out and runs the strip of buttons on the battle screen, and draws the title bar that can
 * lie in its place. BattleToolbar creates its children once, at fixed columns from the tables
 * below, and the buttons report to the listener by id. SetState is the one place that enables or
 * disables them; it looks at the heroes in the hero buttons, so SetHeroes runs it again with the
 * stored flags. BattleBar keeps a text id and a spell, and draws the title on a panel beside its
 * Cancel button.
 */
#include "game/combat/view/BattleToolbar.h"

#include "game/media/DrawingRoutines.h"
#include "game/media/SpriteManager.h"
#include "game/media/TextComposer.h"
#include "game/media/TextStylePreset.h"
#include "game/media/UiText.h"
#include "game/media/UiTextIds.h"
#include "game/widgets/BackgroundPanel.h"
#include "game/widgets/HeroButton.h"
#include "game/widgets/IconButton.h"
#include "game/widgets/IconTabBar.h"
#include "game/widgets/TextButton.h"
#include "vuvoz/gfx/Fill.h"

namespace {

struct ToolbarButton {
    int32_t x;
    int32_t width;
    SpriteId sprite;
    int32_t id;
};

constexpr ToolbarButton Buttons[] = {
    {121, 25, UiSprite::EndTurn, BattleWait},
    {146, 25, UiSprite::Defend, BattleDefend},
    {178, 24, UiSprite::BattleSpellBook, BattleSpellBook},
    {202, 24, UiSprite::AutoCombat, BattleAutoCombat},
    {233, 24, UiSprite::CombatLog, BattleCombatLog},
    {257, 24, UiSprite::MenuButton, BattleSystemMenu},
};
// Left edge and width. One bare column, showing Draw's fill, lies between a group of buttons and
// the separator after it: Defend covers 146 to 170, and the separator starts at 172.
constexpr int32_t Separators[][2] = {{33, 5}, {115, 5}, {172, 5}, {227, 5}, {282, 5}};
// In cell order; modeBits in SetState must keep the same order.
constexpr SpriteId TapModeIcons[] = {UiSprite::TapMove, UiSprite::TapShoot, UiSprite::TapLook};

}  // namespace

BattleToolbar::BattleToolbar(ViewDispatcher* owner, CommandListener* listener, const Rect& rect)
    : View(owner, rect, ViewKindPlain, 0, ViewVisibleEnabled)
{
    m_attacker = AddNewChild<HeroButton>(owner, listener, Rect{0, 1, 32, 20}, BattleAttackerHero);
    for (const auto& separator : Separators)
        AddNewChild<BackgroundPanel>(owner, Rect{separator[0], 1, separator[1], 20});
    m_tapModes = AddNewChild<IconTabBar>(owner, listener, Rect{39, 1, 75, 20}, 3, BattleTapModes);
    for (SpriteId icon : TapModeIcons)
        m_tapModes->AddIcon(icon);
    m_tapModes->SetSelected(0);
    for (const ToolbarButton& button : Buttons)
        AddNewChild<IconButton>(owner, listener, Rect{button.x, 1, button.width, 20}, button.sprite, button.id,
                                ViewVisibleEnabled);
    m_defender = AddNewChild<HeroButton>(owner, listener, Rect{288, 1, 32, 20}, BattleDefenderHero);
}

void BattleToolbar::Draw()
{
    if (Surface* surface = BackBuffer())
        FillRect(*surface, AbsoluteRect(), 0x0000, 255);
}

void BattleToolbar::SetHeroes(Hero* attacker, Hero* defender)
{
    m_attacker->SetHero(attacker);
    m_defender->SetHero(defender);
    SetState(m_state);
}

void BattleToolbar::SetState(uint32_t flags)
{
    m_state = flags;
    const bool blocked = (flags & (ToolbarComputerActs | ToolbarEventsRun)) != 0;
    // Flags 0x44 enable Wait and the move cell but not the spell book; adding 0x01 turns every
    // child off. Children with no case of their own, such as Defend, need only an unblocked bar.
    for (size_t i = 0; i < ChildCount(); ++i) {
        View* child = Child(i);
        bool enabled = !blocked;
        if (child->Id() == BattleWait)
            enabled = enabled && (flags & ToolbarWait) != 0;
        else if (child->Id() == BattleSpellBook)
            enabled = enabled && (flags & ToolbarSpellBook) != 0;
        else if (child == m_attacker || child == m_defender)
            enabled = enabled && static_cast<HeroButton*>(child)->GetHero() != nullptr;
        child->SetEnabled(enabled);
    }
    const uint32_t modeBits[] = {ToolbarMoveMode, ToolbarShootMode, ToolbarLookMode};
    for (int32_t cell = 0; cell < 3; ++cell)
        m_tapModes->SetCellEnabled(cell, !blocked && (flags & modeBits[cell]) != 0);
    Invalidate();
}

// ---- BattleBar.

BattleBar::BattleBar(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, int32_t titleText,
                     const CombatSpell* spell)
    : View(owner, rect, ViewKindPlain, 0, ViewVisibleEnabled), m_titleText(titleText), m_spell(spell)
{
    AddNewChild<TextButton>(owner, listener, Rect{rect.w - 50, 1, 50, 20}, UiTextId::Cancel, BattleBarCancel,
                            ViewVisibleEnabled);
}

void BattleBar::Draw()
{
    Surface* surface = BackBuffer();
    if (surface == nullptr)
        return;
    const Rect r = AbsoluteRect();
    FillRect(*surface, r, 0x0000, 255);
    // The button takes the last 50 columns and one more stays bare: in a bar 320 wide the panel is
    // 269 wide, columns 0 to 268, and the button starts at 270.
    const Rect panel{r.x, r.y + 1, r.w - 51, r.h - 1};
    TheSpriteManager.TileRect(UiSprite::Background, *surface, panel);
    DrawBevel(*surface, panel, 0);
    TheTextComposer.Draw(TextStylePreset::Title, *surface, panel.Origin(), UiTextString(m_titleText), panel, AlignNone,
                         Point{});
}
