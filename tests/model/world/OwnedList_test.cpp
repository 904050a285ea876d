#include "game/model/world/OwnedList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

struct Numbered {
    uint32_t serial;
    uint32_t Serial() const { return serial; }
};

std::vector<uint32_t> Serials(const std::vector<std::unique_ptr<Numbered>>& list)
{
    std::vector<uint32_t> serials;
    for (const auto& entry : list)
        serials.push_back(entry->serial);
    return serials;
}

}  // namespace

// Found by halving where the list keeps serial order, by the whole search where it does not; the rest keep
// their order, and an object not in the list leaves it as it was.
TEST(OwnedList, ReleaseFromSerialOrderFindsTheObjectWhateverTheOrder)
{
    struct Case {
        std::vector<uint32_t> serials;
        size_t taken;
        std::vector<uint32_t> left;
    };
    const Case cases[] = {
        {{1, 3, 5, 7, 9}, 0, {3, 5, 7, 9}},
        {{1, 3, 5, 7, 9}, 2, {1, 3, 7, 9}},
        {{1, 3, 5, 7, 9}, 4, {1, 3, 5, 7}},
        {{9, 1, 7, 3, 5}, 0, {1, 7, 3, 5}},  // out of order: not where halving looks
        {{9, 1, 7, 3, 5}, 4, {9, 1, 7, 3}},
        {{4, 4, 4}, 1, {4, 4}},  // equal serials: the object itself is taken
        {{2}, 0, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::unique_ptr<Numbered>> list;
        for (uint32_t serial : c.serials)
            list.push_back(std::make_unique<Numbered>(Numbered{serial}));
        Numbered* object = list[c.taken].get();
        const std::unique_ptr<Numbered> taken = ReleaseFromSerialOrder(list, object);
        EXPECT_EQ(taken.get(), object);
        EXPECT_EQ(Serials(list), c.left);
    }
    std::vector<std::unique_ptr<Numbered>> list;
    list.push_back(std::make_unique<Numbered>(Numbered{1}));
    Numbered stranger{1};
    EXPECT_EQ(ReleaseFromSerialOrder(list, &stranger), nullptr);
    EXPECT_EQ(ReleaseFromSerialOrder(list, static_cast<Numbered*>(nullptr)), nullptr);
    EXPECT_EQ(list.size(), 1u);
}
