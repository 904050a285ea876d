/*
 * Models a castle's defences during a battle, from what the castle has built down to the codes on
 * the movement grid. Of reads the buildings, the constructor turns them into elements whose kinds
 * and cells come from SiegeElementPlaces, and blows then change each element's state. Grid marking
 * and target choice read that state, so a change shows on a grid only when it is marked again.
 */
#include "game/combat/rules/Siege.h"

#include <algorithm>
#include <cstdint>

#include "game/combat/rules/BattleGeometry.h"
#include "game/combat/rules/BattleRandom.h"
#include "game/model/castles/Building.h"
#include "game/model/castles/Castle.h"

namespace {

void Put(ByteGrid& map, Point cell, uint8_t code)
{
    // The main tower's cell lies off the grid, so its mark is dropped here.
    if (map.Contains(cell.x, cell.y))
        map.At(cell.x, cell.y) = code;
}

bool Built(const Castle& castle, int32_t building)
{
    const Building* b = castle.Buildings().FindById(building);
    return b != nullptr && b->IsBuilt();
}

}  // namespace

int32_t SiegeElement::TakeDamage(int32_t damage)
{
    // Every blow counts in full, even on rubble; only the word's own range bounds the sum.
    m_hitPoints = static_cast<int32_t>(std::clamp<int64_t>(int64_t{m_hitPoints} - damage, INT32_MIN, INT32_MAX));
    // Zero counts as destroyed: 100 points less 60 leaves a damaged 40, and another 40 destroys
    // it. An armed tower loses its open state here, but TurretStands goes by the turret flag and
    // still counts it.
    m_state = m_hitPoints <= 0 ? ElementDestroyed : ElementDamaged;
    return m_state;
}

TowerElement::TowerElement(int index, int32_t hitPoints, bool turret) : SiegeElement(index, hitPoints), m_turret(turret)
{
    if (turret)
        SetState(ElementOpen);
}

void TowerElement::MarkGrid(ByteGrid& map, bool /*castleSide*/) const
{
    // Even a destroyed tower's rubble blocks its cell; the main tower has none on the grid.
    Put(map, Cell(), CellBlocked);
}

void WallElement::MarkGrid(ByteGrid& map, bool /*castleSide*/) const
{
    if (!Destroyed())
        Put(map, Cell(), CellBlocked);
}

void GateElement::MarkGrid(ByteGrid& map, bool castleSide) const
{
    // Castle stacks find the gate passable in every state; for the attacker it is shut until it is
    // open or destroyed.
    const bool closed = !castleSide && (State() == ElementIntact || State() == ElementDamaged);
    const uint8_t code = closed ? CellBlocked : CellGate;
    const Point c = Cell();
    // The gate is three cells wide: 6 to 8 on row 5.
    Put(map, {c.x - 1, c.y}, code);
    Put(map, c, code);
    Put(map, {c.x + 1, c.y}, code);
}

void GateElement::AddStack(BattleUnit& stack)
{
    if (std::find(m_stacks.begin(), m_stacks.end(), &stack) == m_stacks.end())
        m_stacks.push_back(&stack);
    if (State() != ElementOpen && !Destroyed())
        SetState(ElementOpen);
}

void GateElement::RemoveStack(const BattleUnit& stack)
{
    std::erase(m_stacks, &stack);
    // The state check keeps a destroyed gate destroyed when its last stack leaves.
    if (m_stacks.empty() && State() == ElementOpen)
        SetState(ElementIntact);
}

SiegeWorks SiegeWorks::Of(const Castle& castle)
{
    SiegeWorks works;
    works.fortified = Built(castle, BuildingFortifications);
    works.moat = Built(castle, BuildingMoat);
    works.rightTurret = Built(castle, BuildingRightTurret);
    works.mainTurret = Built(castle, BuildingMainTurret);
    works.leftTurret = Built(castle, BuildingLeftTurret);
    return works;
}

Siege::Siege(const SiegeWorks& works) : m_moat(works.moat)
{
    const int32_t hitPoints = works.fortified ? 200 : 100;
    for (int i = 0; i < SiegeElementCount; ++i) {
        std::unique_ptr<SiegeElement>& element = m_elements[static_cast<size_t>(i)];
        switch (SiegeElementPlaces[static_cast<size_t>(i)].kind) {
        case SiegeElementKind::Tower: {
            const bool turret = (i == RightTowerIndex && works.rightTurret) ||
                (i == MainTowerIndex && works.mainTurret) || (i == LeftTowerIndex && works.leftTurret);
            element = std::make_unique<TowerElement>(i, hitPoints, turret);
            break;
        }
        case SiegeElementKind::Wall:
            element = std::make_unique<WallElement>(i, hitPoints);
            break;
        case SiegeElementKind::Gate:
            element = std::make_unique<GateElement>(i, hitPoints);
            break;
        }
    }
}

GateElement& Siege::Gate()
{
    // The cast holds because the places table has a gate at this index and the constructor builds
    // by kind.
    return static_cast<GateElement&>(Element(GateElementIndex));
}

const GateElement& Siege::Gate() const
{
    return static_cast<const GateElement&>(Element(GateElementIndex));
}

void Siege::MarkGrid(ByteGrid& map, bool castleSide) const
{
    // The moat goes first because cell (7, 5) is in both lists, and there the gate's code must
    // replace the moat's.
    if (m_moat)
        for (Point cell : MoatCells)
            Put(map, cell, CellMoat);
    for (const auto& element : m_elements)
        element->MarkGrid(map, castleSide);
}

bool Siege::TurretStands(int tower) const
{
    const SiegeElement& element = Element(tower);
    return element.Kind() == SiegeElementKind::Tower && static_cast<const TowerElement&>(element).HasTurret() &&
        !element.Destroyed();
}

int Siege::PickCatapultTarget(int given, int keepChance) const
{
    // A given index outside the elements, such as -1, uses up no random draw; a kept one is
    // returned whatever its state.
    if (given >= 0 && given < SiegeElementCount && keepChance >= CombatDice().Random(100))
        return given;
    std::vector<int> candidates;
    for (int wall : WallElements)
        if (!Element(wall).Destroyed())
            candidates.push_back(wall);
    // Only with every wall down does the aim move on, to the gate and then to towers whose turret
    // still stands.
    if (candidates.empty()) {
        if (!Gate().Destroyed())
            return GateElementIndex;
        for (int tower : TurretTowers)
            if (TurretStands(tower))
                candidates.push_back(tower);
        if (candidates.empty())
            return -1;
    }
    return candidates[static_cast<size_t>(CombatDice().Random(static_cast<int>(candidates.size())))];
}

bool Siege::HasStandingWall() const
{
    return std::any_of(WallElements.begin(), WallElements.end(),
                       [this](int wall) { return !Element(wall).Destroyed(); });
}

bool Siege::AnyStanding() const
{
    // These are the walls, gate and turrets PickCatapultTarget falls back on, so true means that
    // fallback finds a target.
    if (HasStandingWall() || !Gate().Destroyed())
        return true;
    return std::any_of(TurretTowers.begin(), TurretTowers.end(), [this](int tower) { return TurretStands(tower); });
}
