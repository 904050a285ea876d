#pragma once

// A castle's fortifications in a battle: seven towers, four walls and the gate along the right half of
// the field, and the moat when it is built. They block movement and weaken the attacker's shots, carry
// up to three turrets, and are what the catapult and the earthquake destroy. The gate lets the castle's
// own stacks through and stands open while one of them is in it.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/combat/rules/SiegeLayout.h"
#include "vuvoz/base/Grid.h"

class BattleUnit;
class Castle;

enum SiegeElementState : int32_t {
    ElementIntact = 0,
    ElementOpen = 1,  // the gate with a stack in it; a tower's turret armed
    ElementDamaged = 2,
    ElementDestroyed = 3,
};

class SiegeElement {
public:
    SiegeElement(int index, int32_t hitPoints) : m_hitPoints(hitPoints), m_index(index) { }
    virtual ~SiegeElement() = default;

    virtual void MarkGrid(ByteGrid& map, bool castleSide) const = 0;
    virtual bool LetsShotsThrough() const = 0;
    int32_t TakeDamage(int32_t damage);

    int Index() const { return m_index; }
    Point Cell() const { return SiegeElementPlaces[static_cast<size_t>(m_index)].cell; }
    SiegeElementKind Kind() const { return SiegeElementPlaces[static_cast<size_t>(m_index)].kind; }
    int32_t HitPoints() const { return m_hitPoints; }
    int32_t State() const { return m_state; }
    void SetState(int32_t state) { m_state = state; }
    bool Destroyed() const { return m_state == ElementDestroyed; }
    bool Hit() const { return m_hit; }
    void SetHit(bool hit) { m_hit = hit; }

private:
    int32_t m_hitPoints;
    int m_index;
    int32_t m_state = ElementIntact;
    bool m_hit = false;
};

class TowerElement final : public SiegeElement {
public:
    TowerElement(int index, int32_t hitPoints, bool turret);
    void MarkGrid(ByteGrid& map, bool castleSide) const override;
    bool LetsShotsThrough() const override { return false; }
    bool HasTurret() const { return m_turret; }

private:
    bool m_turret;
};

class WallElement final : public SiegeElement {
public:
    using SiegeElement::SiegeElement;
    void MarkGrid(ByteGrid& map, bool castleSide) const override;
    bool LetsShotsThrough() const override { return Destroyed(); }
};

class GateElement final : public SiegeElement {
public:
    using SiegeElement::SiegeElement;
    void MarkGrid(ByteGrid& map, bool castleSide) const override;
    bool LetsShotsThrough() const override { return State() == ElementOpen || Destroyed(); }
    void AddStack(BattleUnit& stack);
    void RemoveStack(const BattleUnit& stack);
    const std::vector<BattleUnit*>& Stacks() const { return m_stacks; }

private:
    std::vector<BattleUnit*> m_stacks;
};

// What the castle has built of its defences.
struct SiegeWorks {
    bool fortified = false;
    bool moat = false;
    bool rightTurret = false;
    bool mainTurret = false;
    bool leftTurret = false;

    static SiegeWorks Of(const Castle& castle);
};

class Siege {
public:
    explicit Siege(const SiegeWorks& works);

    void MarkGrid(ByteGrid& map, bool castleSide) const;
    // The element the catapult aims at: the given one kept when the keep chance wins its draw, else a
    // standing wall, the gate, an armed tower, or -1.
    int PickCatapultTarget(int given, int keepChance) const;
    bool HasStandingWall() const;
    bool AnyStanding() const;
    bool HasMoat() const { return m_moat; }
    // A tower that carries a turret and still stands.
    bool TurretStands(int tower) const;

    SiegeElement& Element(int index) { return *m_elements[static_cast<size_t>(index)]; }
    const SiegeElement& Element(int index) const { return *m_elements[static_cast<size_t>(index)]; }
    GateElement& Gate();
    const GateElement& Gate() const;

private:
    std::array<std::unique_ptr<SiegeElement>, SiegeElementCount> m_elements;
    bool m_moat;
};
