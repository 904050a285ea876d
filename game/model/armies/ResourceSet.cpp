#include "game/model/armies/ResourceSet.h"

int ResourceSet::AffordableCount(const ResourceSet& price) const
{
    int result = 0;
    bool haveCandidate = false;
    for (int k = 0; k < ResourceKindCount; ++k) {
        if ((*this)[k] < price[k])
            return 0;
        if (price[k] == 0)
            continue;
        const int candidate = (*this)[k] / price[k];
        if (!haveCandidate || candidate < result) {
            result = candidate;
            haveCandidate = true;
        }
    }
    return result;
}
