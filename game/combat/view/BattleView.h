#pragma once
// The battle screen (game view 2), returning to the adventure map. It paints the battlefield (the terrain
// drawn once per battle, the turn-order strip, the optional grid with the acting stack's reach, the
// targets, every stack, obstacle and fortification in depth order, floating texts, the hint line and the
// pen cursor) and turns the pen, the Help Mode key and the toolbar into the acting stack's moves,
// strikes, shots, spells and the side's commands. The battle itself advances in its driver, which the
// view reaches through BattleViewDriver: each tick, after each command, and for a retreat or surrender.

#include <cstdint>
#include <list>
#include <optional>
#include <vector>

#include "game/combat/rules/BattleUnit.h"
#include "game/model/program/GameView.h"
#include "vuvoz/base/String.h"
#include "vuvoz/gfx/Surface.h"

class Battle;
class BattleBar;
class BattleToolbar;
class BattleViewDriver;
class CombatSpell;
class Hero;

// An obstacle on the field: its kind (an index into the database's obstacle kinds) and its cell.
struct BattleViewObstacle {
    int32_t kind = 0;
    Point cell;
};

// A short text rising over a cell and fading in its second second.
struct BattleFloatingText {
    static constexpr int32_t Lifetime = 2 << 16;  // 16.16 seconds
    int32_t remaining = Lifetime;
    String text;
    int32_t fade = 255;
    Point cell;
};

enum BattleTapMode : int32_t {
    TapMoveAndStrike = 0,
    TapShoot = 1,
    TapLook = 2,
};

class BattleView : public GameView {
public:
    explicit BattleView(ViewDispatcher* owner);
    ~BattleView() override;

    // ---- The driver's side.
    // Keeps the driver, shows the heroes and draws the background once.
    void Bind(BattleViewDriver& driver, int32_t terrain, std::vector<BattleViewObstacle> obstacles);
    // Round 1 has begun: the battle's start sound.
    void OnStarted();
    void AddLogLine(const String& text);
    BattleFloatingText& ShowFloatingText(const String& text, Point cell);
    // The toolbar's state word, whether the player's input is taken, and the tap mode the turn starts in.
    void SetTurnState(uint32_t toolbarState, bool inputEnabled, int32_t tapMode);
    bool AutoCombatOpen() const { return m_autoBar != nullptr; }
    void Redraw() { Invalidate(); }

    // ---- GameView.
    bool Update(int32_t elapsed) override;
    void Draw() override;
    void OnPenDown(Point point) override;
    void OnPenMove(Point point) override;
    void OnPenUp(Point point) override;
    bool OnKeyDown(int32_t key) override;
    bool OnKeyUp(int32_t key) override;
    void OnCommand(View* sender, int32_t code, int32_t value) override;

    // ---- Commands.
    bool BeginSpellTarget(const CombatSpell& spell);
    void CastAtCell(Point cell);
    void StartAutoCombat();
    void CloseBar();

    // ---- What the screen shows.
    // The driver's battle (null before Bind).
    Battle* GetBattle() const;
    BattleToolbar* Toolbar() const { return m_toolbar; }
    BattleBar* SpellBar() const { return m_spellBar; }
    BattleBar* AutoBar() const { return m_autoBar; }
    int32_t TapMode() const { return m_tapMode; }
    int32_t Terrain() const { return m_terrain; }
    Point PenCell() const { return m_penCell; }
    const String& Hint() const { return m_hint; }
    const std::vector<String>& Log() const { return m_log; }
    const std::list<BattleFloatingText>& FloatingTexts() const { return m_floating; }
    const std::vector<BattleViewObstacle>& Obstacles() const { return m_obstacles; }
    const std::optional<SectorTarget>& MeleeTarget() const { return m_meleeTarget; }
    int32_t AttackSector() const { return m_sector; }
    const std::optional<ShotTarget>& PenShotTarget() const { return m_shotTarget; }
    const std::vector<Point>& SpellCells() const { return m_spellCells; }
    bool InputEnabled() const { return m_inputEnabled; }
    bool HelpKeyHeld() const { return m_helpKeyHeld; }
    bool InfoOpen() const { return m_infoOpen; }
    const Surface& Background() const { return m_background; }
    // The depth keys of the field's sprites in drawing order, as the last paint sorted them: for tests.
    struct DrawnItem {
        int32_t key;
        int32_t kind;  // 0 fortification, 1 stack, 2 obstacle
        int32_t index;
        bool operator==(const DrawnItem&) const = default;
    };
    const std::vector<DrawnItem>& LastDrawOrder() const { return m_lastDrawOrder; }

private:
    BattleUnit* CurrentStack() const;
    const CombatParticipant* CurrentSide() const;
    bool HumanInput() const;
    int32_t SpellLevel(const CombatSpell& spell) const;
    int32_t SpellShape(const CombatSpell& spell) const;
    void SetSpellHint();
    void ShowMessage(int32_t textId, const Hero* hero);
    void CloseSpellBar();
    void OpenInfo(const BattleUnit& stack);
    void CloseInfo();
    void SetDamageHint(int32_t textId, const BattleUnit& target, bool ranged, int32_t divisor);
    void UpdateShotTarget();
    void HeroCommand(int32_t side);
    void SpellBookCommand();
    void SystemMenuCommand();
    bool ReadyForTaps() const;

    void DrawBackground();
    void DrawTurnStrip(Surface& surface);
    void DrawGrid(Surface& surface, bool human);
    void DrawTargets(Surface& surface);
    void DrawField(Surface& surface, bool human);
    void DrawFloatingTexts(Surface& surface);
    void DrawHint(Surface& surface);
    void DrawCursor(Surface& surface);

    BattleViewDriver* m_driver = nullptr;
    BattleBar* m_spellBar = nullptr;  // children
    BattleToolbar* m_toolbar = nullptr;
    BattleBar* m_autoBar = nullptr;
    int32_t m_tapMode = TapMoveAndStrike;
    int32_t m_terrain = 0;
    Point m_penPoint = InvalidPoint;
    Point m_penCell = InvalidPoint;
    Surface m_background;
    Surface m_turnBox;
    bool m_helpKeyHeld = false;
    bool m_inputEnabled = false;
    bool m_eventsRunning = false;
    String m_hint;
    std::vector<BattleViewObstacle> m_obstacles;
    std::list<BattleFloatingText> m_floating;
    std::vector<String> m_log;
    bool m_infoOpen = false;
    std::optional<SectorTarget> m_meleeTarget;
    int32_t m_sector = -1;
    std::optional<ShotTarget> m_shotTarget;
    std::vector<Point> m_spellCells;
    const CombatSpell* m_spell = nullptr;
    std::vector<DrawnItem> m_lastDrawOrder;
};
