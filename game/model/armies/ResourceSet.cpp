#include "game/model/armies/ResourceSet.h"

int ResourceSet::AffordableCount(const ResourceSet& price) const
{
    int result = 0;
    bool haveCandidate = false;
    for (int k = 0; k < ResourceKindCount; ++k) {
        // A resource the price does not ask for cannot refuse it, whatever the stock holds of it: a
        // running stock that has gone below zero still pays for what needs none of it.
        if (price[k] == 0)
            continue;
        if ((*this)[k] < price[k])
            return 0;
        const int candidate = (*this)[k] / price[k];
        if (!haveCandidate || candidate < result) {
            result = candidate;
            haveCandidate = true;
        }
    }
    return result;
}
