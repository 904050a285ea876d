#pragma once

// The World's and the players' lists own their objects; taking one out hands its ownership to the caller.

#include <cstddef>
#include <memory>
#include <vector>

// Takes the entry at the index out of the list, the rest keeping their order. The rest move up by a
// release and a reset each: a move assignment would also test, and read back, the pointer it replaces,
// which halves the speed over the thousands of entries of a map's item list.
template <class T>
std::unique_ptr<T> ReleaseAt(std::vector<std::unique_ptr<T>>& list, std::size_t index)
{
    std::unique_ptr<T> released = std::move(list[index]);
    for (std::size_t i = index; i + 1 < list.size(); ++i)
        list[i].reset(list[i + 1].release());
    list.pop_back();
    return released;
}

// Takes the object out of the list and answers it; null, with the list unchanged, when it is not there.
template <class T, class U>
std::unique_ptr<T> ReleaseFrom(std::vector<std::unique_ptr<T>>& list, U* object)
{
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == object)
            return ReleaseAt(list, i);
    return nullptr;
}

// As ReleaseFrom, for a long list that is kept in the order of its objects' serial numbers (objects are
// numbered as they are made, and mostly added as made): the object is found by halving the list, and by
// the whole search when it is not where that order puts it.
template <class T, class U>
std::unique_ptr<T> ReleaseFromSerialOrder(std::vector<std::unique_ptr<T>>& list, U* object)
{
    if (!object)
        return nullptr;
    const auto serial = object->Serial();
    std::size_t low = 0;
    std::size_t high = list.size();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (list[middle]->Serial() < serial)
            low = middle + 1;
        else
            high = middle;
    }
    if (low < list.size() && list[low].get() == object)
        return ReleaseAt(list, low);
    return ReleaseFrom(list, object);
}
