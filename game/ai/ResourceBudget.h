#pragma once

// A computer kingdom spends once per turn, at its end. During the turn its castle plans reserve what they
// want, each wish with a priority (1 first); the heroes ask what is left over for optional purchases; at
// the end the reservations are served in priority order (equal priorities in the order they were made)
// against a running copy of the stock.

#include "game/model/armies/ResourceSet.h"
#include "vuvoz/base/SortedArray.h"

#include <cstdint>

enum ReservationKind : int32_t {
    ReserveBuilding = 0,
    ReserveGarrison = 1,
};

// Who made a reservation (a castle's plan): the budget asks it to spend what it reserved, and knows
// nothing more of it.
class BudgetClaimant {
public:
    // The budget serves one of the claimant's reservations; true when it is served (its cost, as the
    // claimant leaves it, is taken from the running stock).
    virtual bool OnBudgetPhase(ResourceSet& cost, int32_t kind) = 0;

protected:
    ~BudgetClaimant() = default;
};

class ResourceBudget {
public:
    struct Reservation {
        int32_t priority;
        ResourceSet cost;
        BudgetClaimant* owner;
        int32_t kind;
    };

    // Reads the stock in place: the player's own seven amounts.
    explicit ResourceBudget(ResourceSet& stock) : m_stock(&stock) { }

    // What of the request the stock holds beyond every reservation; true when that is all of it.
    bool Available(const ResourceSet& request, ResourceSet& available) const;
    void Reserve(const ResourceSet& cost, int32_t priority, BudgetClaimant* owner, int32_t kind);
    // Serves every reservation and forgets them.
    void Update();
    // Forgets every reservation unserved (their plans are gone).
    void Clear();

    const ResourceSet& Reserved() const { return m_reserved; }
    const SortedArray<Reservation>& Reservations() const { return m_reservations; }

private:
    SortedArray<Reservation> m_reservations;
    ResourceSet m_reserved;
    ResourceSet* m_stock;
};
