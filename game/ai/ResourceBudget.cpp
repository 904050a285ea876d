/*
 * Keeps a turn's spending wishes and settles them together. Reserving adds to a running total,
 * which availability queries hold back from the live stock; the update then walks the wishes by
 * priority, lets each claimant spend, and empties the book. Claimants must stay alive until then,
 * because only their pointers are kept.
 */
#include "game/ai/ResourceBudget.h"

#include <algorithm>

namespace {

void Subtract(ResourceSet& from, const ResourceSet& amount)
{
    for (int k = 0; k < ResourceKindCount; ++k)
        from[k] = static_cast<int32_t>(std::clamp<int64_t>(int64_t{from[k]} - amount[k], INT32_MIN, INT32_MAX));
}

}  // namespace

bool ResourceBudget::Available(const ResourceSet& request, ResourceSet& available) const
{
    for (int k = 0; k < ResourceKindCount; ++k) {
        // With 10 in stock, 7 reserved and 5 requested, 3 are available and the answer is false.
        // Over-reserved kinds count as zero.
        const int64_t free = std::max<int64_t>(0, int64_t{(*m_stock)[k]} - m_reserved[k]);
        available[k] = static_cast<int32_t>(std::min<int64_t>(request[k], free));
    }
    return available == request;
}

void ResourceBudget::Reserve(const ResourceSet& cost, int32_t priority, BudgetClaimant* owner, int32_t kind)
{
    for (int k = 0; k < ResourceKindCount; ++k)
        m_reserved[k] =
            static_cast<int32_t>(std::clamp<int64_t>(int64_t{m_reserved[k]} + cost[k], INT32_MIN, INT32_MAX));
    m_reservations.Insert(Reservation{priority, cost, owner, kind}, priority);
}

void ResourceBudget::Update()
{
    ResourceSet running = *m_stock;
    for (uint32_t i = 0; i < m_reservations.Size(); ++i) {
        const Reservation& reservation = m_reservations.ValueAt(i);
        // The claimant gets a copy it may change; what it leaves there is what is subtracted.
        ResourceSet cost = reservation.cost;
        if (cost == ResourceSet{}) {
            // The owner fills in what it spent.
            if (reservation.owner && reservation.owner->OnBudgetPhase(cost, reservation.kind))
                Subtract(running, cost);
        } else if (running.AffordableCount(cost) == 0) {
            // An unaffordable wish still holds its share, so lower priorities cannot spend it.
            Subtract(running, cost);
        } else if (reservation.owner && reservation.owner->OnBudgetPhase(cost, reservation.kind)) {
            // A claimant that declines takes nothing, so its share stays open to later
            // reservations.
            Subtract(running, cost);
        }
    }
    Clear();
}

void ResourceBudget::Clear()
{
    m_reserved.Clear();
    m_reservations.Clear();
}
