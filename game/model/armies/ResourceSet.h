#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

// The seven resources in stock, price, income and reward order.
enum ResourceKind : int {
    Gold = 0,
    Ore = 1,
    Wood = 2,
    Mercury = 3,
    Gems = 4,
    Crystal = 5,
    Sulfur = 6,
};

inline constexpr int ResourceKindCount = 7;

// Seven amounts indexed by ResourceKind: a kingdom's stock, a price, a daily income or a reward.
struct ResourceSet {
    std::array<int32_t, ResourceKindCount> amounts{};

    int32_t& operator[](int kind) { return amounts[static_cast<std::size_t>(kind)]; }
    int32_t operator[](int kind) const { return amounts[static_cast<std::size_t>(kind)]; }
    bool operator==(const ResourceSet&) const = default;

    void Clear() { amounts.fill(0); }

    // How many times `price` fits into this stock: 0 as soon as one resource the price asks for falls
    // short, and 0 for a price of all zeros (nothing limits it, so nothing is counted). Resources the price
    // does not ask for are not looked at, so a stock below zero in one of them refuses nothing.
    int AffordableCount(const ResourceSet& price) const;
};
