#pragma once

// One creature stack on the battlefield: the creatures of one army slot of a side (or a stack summoned
// during the battle). It keeps its copy of the side's combat figures, its position, facing and state,
// its count, losses and the top creature's hit points, its spell effects, and its own movement-cost and
// cell maps with the targets the reach computation found. It computes damage, strikes and shoots, takes
// damage and deaths, rolls morale and luck, and writes its survivors back when the battle ends.
//
// The figures spells read and change are the SpellTargetState part (one copy): damageMode is the
// blessing (-1 cursed, +1 blessed) and retaliationFactor the divisor of a disabled stack's retaliation
// (0: it does not retaliate).

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "game/combat/rules/BattleGeometry.h"
#include "game/media/SpriteId.h"
#include "game/model/armies/CreatureRecord.h"
#include "game/model/armies/CreatureTable.h"
#include "game/model/spells/CombatSpellBattle.h"
#include "vuvoz/base/Grid.h"

class BattleArmy;
class BattleLog;
class CombatParticipant;
class Siege;

enum BattleUnitState : int32_t {
    UnitIdle = 0,
    UnitMoving = 1,
    UnitRotating = 2,
    UnitMelee = 3,
    UnitShooting = 4,
    UnitReceivingDamage = 5,
    UnitCasting = 6,
    UnitDying = 7,
    UnitGone = StackDestroyed,
};

enum class MoraleResult : int32_t {
    Normal = 0,
    Frozen = 1,
    ActsAgain = 2,
};

enum class LuckResult : int32_t {
    None = 0,
    Bad = 1,
    Good = 2,
};

// Attack flags: a shot, and a further target of a death cloud that uses no shot.
inline constexpr uint32_t AttackRanged = 1;
inline constexpr uint32_t AttackUsesNoShot = 2;

// What the flood found for one cell and facing: the steps to it and how it was entered (bit 0 the
// facing, bits 1-2 the back-step index); NotReached in both when the flood never got there.
struct CostCell {
    uint8_t cost = 255;
    uint8_t arrival = 255;
};
inline constexpr uint8_t NotReached = 255;

// An enemy cell and the attack sectors (bit s for sector s) usable against it.
struct SectorTarget {
    uint16_t sectors = 0;
    Point cell;
};

struct ShotTarget {
    int32_t divisor = 1;
    Point cell;
};

// One entry of the flood's queue: a cell (its index in the cell map), its cost and how it was entered.
struct alignas(4) FloodEntry {
    uint8_t cell = 0;
    uint8_t cost = 0;
    uint8_t arrival = 0;
};

class BattleUnit final : public SpellTarget {
public:
    BattleUnit(const CreatureStack& slot, int32_t armySlot, CombatParticipant& participant, BattleLog& log,
               CombatSpellBattle& battle, int32_t moraleModifier);

    // ---- SpellTarget.
    CombatSpellBattle& Battle() override { return *m_battle; }
    bool CanRestore() const override;
    void Heal(int32_t hitPoints) override;
    int32_t Resurrect(int32_t hitPoints) override;
    int32_t TakeDamage(int32_t& damage) override;

    // ---- Figures.
    const CreatureRecord& Record() const { return CreatureTable[static_cast<size_t>(creature)]; }
    CombatParticipant& Participant() const { return *m_participant; }
    BattleLog& Log() const { return *m_log; }
    int32_t AttackSkill() const;
    int32_t DefenseSkill() const;
    int32_t Speed() const { return std::max<int32_t>(1, Clamp32(int64_t{stats[StatSpeedBonus]} + Record().speed)); }
    int32_t Morale() const;
    int32_t Luck() const;
    int32_t DamageLow() const;
    int32_t DamageHigh() const;
    int32_t FullHitPoints() const;  // one creature
    int32_t TotalHitPoints() const;
    int32_t HitPointsLost() const;
    bool CanRetaliate() const;
    bool IsGone() const { return state == UnitGone; }
    bool Flies() const { return Record().flies != 0; }
    bool Has(CreatureAbility ability) const { return Record().Has(ability); }
    int32_t Size() const { return m_size; }
    int32_t Facing() const { return m_facing; }
    int32_t InitialCount() const { return m_initialCount; }
    int32_t ArmySlot() const { return m_armySlot; }
    int32_t Losses() const { return m_losses; }
    int32_t Shots() const { return m_shots; }
    bool Waited() const { return m_waited; }
    bool InMoat() const { return m_inMoat; }
    int32_t DefendBonus() const { return m_defendBonus; }
    int32_t Retaliations() const { return m_retaliations; }
    void CountRetaliation() { ++m_retaliations; }
    MoraleResult GetMoraleResult() const { return m_moraleResult; }
    void SetMoraleResult(MoraleResult result) { m_moraleResult = result; }

    // ---- Position.
    Point Cell() const { return cell; }
    Point TailCell() const { return m_size == 1 ? cell : Point{cell.x + TailOffset(m_facing), cell.y}; }
    bool Covers(Point at) const { return at == cell || (m_size == 2 && at == TailCell()); }
    bool CanReach(int32_t x, int32_t y) const
    {
        return InBattleField(x, y) && ((m_cellMap.At(x, y) & CellReachable) != 0 || Covers({x, y}));
    }
    void SetCell(Point at);
    void TurnAround();
    void SetState(int32_t newState) { state = newState; }
    // Where the stack stands to attack the target cell from the sector, and its facing there.
    void AttackPosition(Point target, int sector, Point& out, int32_t& outFacing) const;

    // ---- Combat.
    int32_t DistanceBonusPercent(const BattleUnit& target) const;
    int32_t Damage(const BattleUnit& target, int32_t roll, bool ranged, int32_t shotDivisor,
                   int32_t extraPercent) const;
    void Attack(BattleUnit& target, uint32_t flags, int32_t shotDivisor, int32_t extraPercent, LuckResult luck);
    int32_t KillHalf(int32_t& hitPoints);
    int32_t RestorableCount(int32_t hitPoints) const;
    void StartRound();
    LuckResult RollLuck();
    void Defend();
    void MarkWaited() { m_waited = true; }
    // -1 no effect with a benefit kind, 1 only beneficial ones, 2 only harmful ones, 0 both.
    int EffectBalance() const;
    // A value weighed by what the stack can do: more for an active shooter and a flyer, a quarter for a
    // stack that is gone or disabled.
    int32_t AdjustedValue(int32_t value) const;

    // ---- Maps and targets.
    // The field as a side's stacks see it: the battle grid's cell codes and the siege works, the gate
    // open for the castle's side.
    static void FieldCellMap(ByteGrid& map, const ByteGrid& grid, const Siege* siege, bool castleSide);
    // The cells of every standing stack of both sides but `except`: friends, then enemies.
    static void MarkStacks(ByteGrid& map, const BattleArmy& own, const BattleArmy& enemy, const BattleUnit* except);
    void InitCellMap(const ByteGrid& grid, const Siege* siege);
    // The map at the start of a turn: the field, every other standing stack marked, the targets cleared.
    void UpdateCellMap(const ByteGrid& grid, const BattleArmy& own, const BattleArmy& enemy, const Siege* siege);
    // The same map from the side's field with every standing stack marked, made once a turn for all the
    // side's stacks; the stack's own head and tail cells then show the codes given, what stands there
    // without it.
    void UpdateCellMap(const ByteGrid& marked, uint8_t headCode, uint8_t tailCode);
    uint8_t CellCode(Point at) const;  // CellBlocked outside the grid
    const ByteGrid& CellMap() const { return m_cellMap; }
    ByteGrid& CellMap() { return m_cellMap; }
    // Off the field: an unreached cell (a scratch copy for the writable form).
    CostCell& CostAt(Point at, int32_t facing)
    {
        return InBattleField(at) ? m_costMap[CostIndex(at, facing)] : OutsideCost();
    }
    const CostCell& CostAt(Point at, int32_t facing) const
    {
        static constexpr CostCell outside;
        return InBattleField(at) ? m_costMap[CostIndex(at, facing)] : outside;
    }
    void ClearCostMap();
    // The cost map itself for the flood, cell-facing (x, y, f) at CostIndex; every cell on the field.
    CostCell* CostCells() { return m_costMap.data(); }
    static size_t CostIndex(Point at, int32_t facing)
    {
        return static_cast<size_t>((at.y * BattleFieldWidth + at.x) * 2 + (facing & 1));
    }
    void AddMeleeTarget(Point at, uint16_t sectors) { m_meleeTargets.push_back({sectors, at}); }
    void AddApproachTarget(Point at, uint16_t sectors) { m_approachTargets.push_back({sectors, at}); }
    void AddShotTarget(Point at, int32_t divisor) { m_shotTargets.push_back({divisor, at}); }
    const std::vector<SectorTarget>& MeleeTargets() const { return m_meleeTargets; }
    const std::vector<SectorTarget>& ApproachTargets() const { return m_approachTargets; }
    const std::vector<ShotTarget>& ShotTargets() const { return m_shotTargets; }
    // Replaces a target the stack cannot reach this turn by the cell to move to now; false (nothing
    // changed) when there is none.
    bool ApproachCell(Point& target, int32_t& facing) const;
    std::vector<FloodEntry>& FloodQueue() { return m_floodQueue; }

    // ---- Texts.
    void LogHighMorale();
    void LogLowMorale();
    void LogGoodLuck();
    void LogBadLuck();
    void TakeTurretShot(const CombatParticipant& castleSide);
    void TakeMoatDamage(const CombatParticipant& castleSide);

    void WriteBack(Army& army);

private:
    void LogLine(const CombatParticipant& side, const String& text) const;
    void ClearTargets();
    void LogWithIcon(int textId, SpriteId sprite);
    bool ApproachCellFlyer(Point& target, int32_t& facing) const;

    CombatParticipant* m_participant;
    BattleLog* m_log;
    CombatSpellBattle* m_battle;
    int32_t m_size = 1;
    int32_t m_initialCount = 0;
    int32_t m_armySlot = -1;
    int32_t m_losses = 0;
    bool m_waited = false;
    int32_t m_defendBonus = 0;
    int32_t m_retaliations = 0;
    bool m_inMoat = false;
    MoraleResult m_moraleResult = MoraleResult::Normal;
    int32_t m_shots = 0;
    int32_t m_facing = FacingRight;
    static CostCell& OutsideCost();

    std::array<CostCell, BattleCellCount * 2> m_costMap{};
    ByteGrid m_cellMap;
    std::vector<SectorTarget> m_meleeTargets;
    std::vector<SectorTarget> m_approachTargets;
    std::vector<ShotTarget> m_shotTargets;
    std::vector<FloodEntry> m_floodQueue;
};

// The name texts of a stack's creature, as the log uses them.
String CreatureGroupName(CreatureId creature);
String CreatureTitleName(CreatureId creature);
// "#S0" and the side's colour mark-up.
String SideLogPrefix(const CombatParticipant& side);
