/*
 * Copies the amounts into a plain array in resource kind order, the form in which
 * FormatResourceList receives them.
 */
#include "game/screens/castle/CastlePage.h"

#include "game/media/DrawingRoutines.h"
#include "game/model/armies/ResourceSet.h"

String FormatResourceSet(const ResourceSet& amounts)
{
    int32_t list[ResourceKindCount];
    for (int kind = 0; kind < ResourceKindCount; ++kind)
        list[kind] = amounts[kind];
    return FormatResourceList(list);
}
