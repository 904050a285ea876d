#include "game/model/world/UltimateArtifact.h"

#include "game/model/world/Passability.h"
#include "game/model/world/World.h"

#include <algorithm>

namespace {

// Enough for any map with a fair share of clear ground; past it, the scan below decides.
constexpr int MaxDraws = 4096;
constexpr uint8_t AnyWhereHalfSize = 255;

struct Area {
    int64_t x;
    int64_t y;
    int64_t w;
    int64_t h;
};

// A draw of 0 to bound - 1: the generator's raw value (a bound of 32767) can reach the bound itself.
int64_t Draw(World& world, int64_t bound)
{
    return std::min<int64_t>(world.Random().Random(static_cast<int>(bound)), bound - 1);
}

}  // namespace

int PlaceUltimateArtifact(World& world)
{
    if (world.ultimateFound != 0)
        return 0;
    const bool hasCell = !(world.ultimateCell == NoUltimateCell);
    if (world.ultimateSearchHalfSize == 0 && hasCell)
        return 1;
    if (world.ultimateSearchHalfSize == 0)
        world.ultimateSearchHalfSize = AnyWhereHalfSize;
    const int64_t h = world.ultimateSearchHalfSize;

    Area area{8, 8, int64_t{world.Width()} - 15, int64_t{world.Height()} - 15};
    // A map of 15 cells or fewer on a side has no room inside the margin: the whole side is used.
    if (area.w <= 0) {
        area.x = 0;
        area.w = world.Width();
    }
    if (area.h <= 0) {
        area.y = 0;
        area.h = world.Height();
    }
    if (hasCell) {
        const int64_t left = std::max<int64_t>(area.x, world.ultimateCell.x);
        const int64_t top = std::max<int64_t>(area.y, world.ultimateCell.y);
        const int64_t right = std::min<int64_t>(area.x + area.w, int64_t{world.ultimateCell.x} + 2 * h + 1);
        const int64_t bottom = std::min<int64_t>(area.y + area.h, int64_t{world.ultimateCell.y} + 2 * h + 1);
        if (right > left && bottom > top)
            area = Area{left, top, right - left, bottom - top};
    }
    if (area.w <= 0 || area.h <= 0 || area.w > INT32_MAX || area.h > INT32_MAX) {
        world.ultimateCell = NoUltimateCell;
        return 0;
    }

    for (int draw = 0; draw < MaxDraws; ++draw) {
        const int64_t x = area.x + Draw(world, area.w);
        const int64_t y = area.y + Draw(world, area.h);
        world.ultimateCell = MapPoint{static_cast<int32_t>(x), static_cast<int32_t>(y)};
        if (IsClearGround(world, world.ultimateCell))
            return 1;
    }
    for (int64_t y = area.y; y < area.y + area.h; ++y) {
        for (int64_t x = area.x; x < area.x + area.w; ++x) {
            const MapPoint cell{static_cast<int32_t>(x), static_cast<int32_t>(y)};
            if (IsClearGround(world, cell)) {
                world.ultimateCell = cell;
                return 1;
            }
        }
    }
    world.ultimateCell = NoUltimateCell;
    return 0;
}
