#pragma once
// The marketplace's exchange: what a resource is worth, and how many units of one resource a trade of
// another gives or costs. The rate level is the number of the owner's castles with a Marketplace (at
// most 9): each one more makes what is given worth more.

#include <array>
#include <cstdint>

#include "game/model/armies/ResourceSet.h"

// In ResourceKind order: gold, ore, wood, mercury, gems, crystal, sulfur.
inline constexpr std::array<int32_t, ResourceKindCount> MarketValues = {1, 250, 250, 500, 500, 500, 500};
inline constexpr int32_t MarketRateLevelCap = 9;

// One unit of trade: pay units given, gain units received.
struct MarketRate {
    int32_t gain = 1;
    int32_t pay = 1;
    bool operator==(const MarketRate&) const = default;
};

// x worth given against y worth received: the larger over the smaller, the price rounded up.
constexpr MarketRate MarketRateOf(int32_t x, int32_t y)
{
    if (x <= 0 || y <= 0)
        return MarketRate{};
    if (y < x)
        return MarketRate{x / y, 1};
    if (x < y)
        return MarketRate{1, static_cast<int32_t>((int64_t{x} + y - 1) / x)};
    return MarketRate{};
}

// Giving resource `give` for resource `get` at the rate level (held to 0-9).
constexpr MarketRate MarketTradeRate(int give, int get, int32_t level)
{
    if (give < 0 || give >= ResourceKindCount || get < 0 || get >= ResourceKindCount)
        return MarketRate{};
    const int32_t l = level < 0 ? 0 : level > MarketRateLevelCap ? MarketRateLevelCap : level;
    return MarketRateOf(MarketValues[static_cast<size_t>(give)] * (l + 1), MarketValues[static_cast<size_t>(get)] * 20);
}
